// The HTML parser: parsing, the conversions of attribute texts, character references, hidden markup and the
// exception handlers (see LMDHTMLParser.h). The document type is filled in LMDHTMLParser_DTD.cpp, the element
// actions are in LMDHTMLParser_Actions.cpp.
#include "controls/LMDHTMLParser.h"

#include "controls/LMDDTD.h"
#include "controls/LMDHTMLLex.h"
#include "controls/LMDHTMLStyle.h"
#include "controls/LMDHiddenText.h"
#include "controls/LMDText.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

namespace {

struct HTMLParser_Entity {
    const char* Name;
    unsigned Code; // the character's code point
};

// In the order in which references are replaced: "amp" before "lt" and "gt", so "&amp;lt;" ends as "<".
constexpr std::array<HTMLParser_Entity, 96> kHTMLParser_Entities{{
    {"nbsp", 32},    {"quot", 34},    {"amp", 38},     {"lt", 60},      {"gt", 62},      {"iexcl", 161},
    {"cent", 162},   {"pound", 163},  {"curren", 164}, {"yen", 165},    {"brvbar", 166}, {"sect", 167},
    {"uml", 168},    {"copy", 169},   {"ordf", 170},   {"laquo", 171},  {"not", 172},    {"shy", 173},
    {"reg", 174},    {"macr", 175},   {"deg", 176},    {"plusmn", 177}, {"sup2", 178},   {"sup3", 179},
    {"acute", 180},  {"micro", 181},  {"para", 182},   {"middot", 183}, {"cedil", 184},  {"sup1", 185},
    {"ordm", 186},   {"raquo", 187},  {"frac14", 188}, {"frac12", 189}, {"frac34", 190}, {"iquest", 191},
    {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194},  {"Atilde", 195}, {"Auml", 196},   {"Aring", 197},
    {"AElig", 198},  {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202},  {"Euml", 203},
    {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206},  {"Iuml", 207},   {"ETH", 208},    {"Ntilde", 209},
    {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},   {"times", 215},
    {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},  {"Uuml", 220},   {"Yacute", 221},
    {"THORN", 222},  {"szlig", 223},  {"agrave", 224}, {"aacute", 225}, {"acirc", 226},  {"atilde", 227},
    {"auml", 228},   {"aring", 229},  {"aelig", 230},  {"ccedil", 231}, {"egrave", 232}, {"eacute", 233},
    {"ecirc", 234},  {"euml", 235},   {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"iuml", 239},
    {"eth", 240},    {"ntilde", 241}, {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245},
    {"ouml", 246},   {"divide", 247}, {"oslash", 248}, {"ugrave", 249}, {"uacute", 250}, {"euro", 0x20AC},
}};

// The point sizes of the HTML font sizes 1 to 7.
constexpr std::array<const char*, 7> kHTMLParser_FontSizes{"10", "12", "14", "16", "18", "24", "28"};

// Every "&name;" replaced by the character, leftmost first, until none is left. A replacement can only make a new
// reference where its own character stands (only "&" can start one), so the output is built as a stack: each ";"
// looks back for the reference it closes.
std::string HTMLParser_ReplaceEntity(const std::string& Text, const HTMLParser_Entity& Entity) {
    const std::string ref = std::string("&") + Entity.Name + ";";
    if (Text.find(ref) == std::string::npos) return Text;
    const std::string replacement = rtl::Utf8Char(Entity.Code);
    std::string out;
    out.reserve(Text.size());
    size_t from = 0;
    for (size_t semi = Text.find(';'); semi != std::string::npos; semi = Text.find(';', semi + 1)) {
        out.append(Text, from, semi + 1 - from);
        from = semi + 1;
        if (out.size() >= ref.size() && out.compare(out.size() - ref.size(), ref.size(), ref) == 0) {
            out.resize(out.size() - ref.size());
            out += replacement;
            // "&" then "amp;" again: the "&" just made may start the next reference
        }
    }
    out.append(Text, from, std::string::npos);
    return out;
}

bool HTMLParser_IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HTMLParser_IsNameChar(char c) {
    return HTMLParser_IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The entities whose "&name;" stands in Text, one bit each in the table's order.
std::bitset<kHTMLParser_Entities.size()> HTMLParser_EntitiesIn(const std::string& Text) {
    std::bitset<kHTMLParser_Entities.size()> present;
    for (size_t at = Text.find('&'); at != std::string::npos; at = Text.find('&', at + 1)) {
        size_t end = at + 1;
        while (end < Text.size() && HTMLParser_IsNameChar(Text[end])) ++end;
        if (end == at + 1 || end == Text.size() || Text[end] != ';') continue;
        const std::string_view name(Text.data() + at + 1, end - at - 1);
        for (size_t i = 0; i < kHTMLParser_Entities.size(); ++i)
            if (name == kHTMLParser_Entities[i].Name) {
                present.set(i);
                break;
            }
    }
    return present;
}

char HTMLParser_Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool HTMLParser_IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool HTMLParser_IsComment(std::string_view Tag) {
    return Tag.starts_with("!--");
}

// The value of a digit of the base (10, or 16 after "x"), or -1.
int HTMLParser_DigitValue(char c, bool Hex) {
    if (HTMLParser_IsDigit(c)) return c - '0';
    if (Hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (Hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The characters that pages written on Windows mean by the codes 128 to 159, as the euro sign's own reference does:
// the code page's characters (0: one of its five undefined codes, which stands for itself).
constexpr std::array<uint16_t, 32> kHTMLParser_WindowsCodes{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The code of a numeric reference's digits ("65", or "41" after "x"); false when there are none or they name no
// character.
bool HTMLParser_ReferenceCode(std::string_view Digits, bool Hex, uint32_t& Code) {
    if (Digits.empty() || Digits.size() > 8) return false;
    uint32_t v = 0;
    for (char c : Digits) v = v * (Hex ? 16 : 10) + static_cast<uint32_t>(HTMLParser_DigitValue(c, Hex));
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    if (v >= 0x80 && v <= 0x9F && kHTMLParser_WindowsCodes[v - 0x80] != 0) v = kHTMLParser_WindowsCodes[v - 0x80];
    Code = v;
    return true;
}

} // namespace

// ---- registration --------------------------------------------------------------------------------------------------

namespace {
const bool kHTMLParser_Registered = [] {
    if (!FindParserClass("TLMDHTMLParser")) RegisterParser(ParserClassOf<TLMDHTMLParser>(), {"HTML", "HTM"}, false);
    return true;
}();
} // namespace

// ---- TLMDHTMLParser ------------------------------------------------------------------------------------------------

TLMDHTMLParser::TLMDHTMLParser()
    : TLMDExtParser(LexClassOf<TLMDHTMLLex>()), dtd_(std::make_unique<TLMDDTD>(this)),
      style_(std::make_unique<TLMDHTMLStyle>()) {
    (void)kHTMLParser_Registered;
    FillDTD();
    // Blanks between tags lay out the file: where the element being read admits no text they are passed.
    dtd_->IsLayout = TLMDParseFunc([this] {
        if (!TokenIsText()) return false;
        const std::string& text = static_cast<const TLMDTextToken*>(Token())->Text;
        return std::all_of(text.begin(), text.end(), HTMLParser_IsBlank);
    });
}

TLMDHTMLParser::~TLMDHTMLParser() = default;

TLMDLexClass TLMDHTMLParser::GetLexClass() const {
    return LexClassOf<TLMDHTMLLex>();
}

TLMDParsedTextList* TLMDHTMLParser::Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                                          const TLMDGetVariableEvent& OnGetVariable,
                                          const TLMDEmbdControlEvent& OnEmbdControl, const TLMDRepeatEvent& OnRepeat) {
    // The callbacks and the tokens belong to this parse only, also when a callback raises.
    struct Scope {
        TLMDHTMLParser* p;
        ~Scope() {
            p->Clear();
            p->FOnGraphicError = nullptr;
            p->FOnGetVariable = nullptr;
            p->FOnEmbdControl = nullptr;
            p->FOnRepeat = nullptr;
        }
    } scope{this};
    auto root = std::make_unique<TLMDParsedTextList>(nullptr);
    FOnGraphicError = OnGraphicError;
    FOnGetVariable = OnGetVariable;
    FOnEmbdControl = OnEmbdControl;
    FOnRepeat = OnRepeat;
    Clear();
    LoadFromStream(Stream);
    DropLayoutBlanks();
    style_->Clear();
    hiddenDepth_ = 0;
    bodyToken_ = bodyInserted_ = rowCell_ = nullptr;
    fontFaces_.clear();
    TLMDParsedTextList* container = root.get();
    // A document that does not match as a whole (an end tag the type requires left out, say) keeps what its
    // elements built: the reader sees the text rather than nothing.
    dtd_->Check("HTML_DOCUMENT", container);
    Clear();
    root->ApplyVariables(FOnGetVariable);
    return root.release();
}

bool TLMDHTMLParser::NamedIn(const TagNames& Names, std::string_view Tag) {
    if (Tag.size() >= Names.size()) return false;
    for (const std::string& name : Names[Tag.size()]) {
        size_t i = 0;
        while (i < Tag.size() && HTMLParser_Upper(Tag[i]) == name[i]) ++i;
        if (i == Tag.size()) return true;
    }
    return false;
}

void TLMDHTMLParser::AddName(TagNames& Names, const std::string& Name) {
    if (Names.size() <= Name.size()) Names.resize(Name.size() + 1);
    Names[Name.size()].push_back(Name);
}

bool TLMDHTMLParser::IsBlockTag(std::string_view Tag) {
    if (!Tag.empty() && Tag[0] == '/') Tag.remove_prefix(1);
    return NamedIn(blockTags_, Tag);
}

bool TLMDHTMLParser::TakesContent(std::string_view Tag) const {
    return NamedIn(contentTags_, Tag);
}

// A blank between the end of a paragraph and the start of a list, or between a cell's start tag and a paragraph's,
// lays out the file: as text it would make a paragraph of one blank. Comments between are looked through; a tag
// the document type does not know may stand inside text, so a blank beside one stays. (Where the element being read
// admits no text at all, the document type passes blanks itself, whatever stands beside them.)
void TLMDHTMLParser::DropLayoutBlanks() {
    std::vector<TLMDToken*>& tokens = Band()->Tokens();
    const auto isComment = [](const TLMDToken* t) {
        return t->TokenType == ttTAG && HTMLParser_IsComment(static_cast<const TLMDTagToken*>(t)->Text);
    };
    const auto isBlankText = [](const TLMDToken* t) {
        if (t->TokenType != ttTEXT) return false;
        const std::string& text = static_cast<const TLMDTextToken*>(t)->Text;
        return std::all_of(text.begin(), text.end(), HTMLParser_IsBlank);
    };
    const auto isBlock = [this](const TLMDToken* t) {
        return t->TokenType == ttTAG && IsBlockTag(static_cast<const TLMDTagToken*>(t)->Text);
    };
    bool afterBlock = false; // the last token before, comments left out, is a tag outside inline content
    // The run of comments and blanks that the current blank belongs to ends before runEnd; runBeforeBlock: at a
    // tag outside inline content.
    size_t runEnd = 0;
    bool runBeforeBlock = false;
    size_t kept = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        TLMDToken* t = tokens[i];
        if (afterBlock && isBlankText(t)) {
            if (i >= runEnd) {
                runEnd = i + 1;
                while (runEnd < tokens.size() && (isComment(tokens[runEnd]) || isBlankText(tokens[runEnd]))) ++runEnd;
                runBeforeBlock = runEnd < tokens.size() && isBlock(tokens[runEnd]);
            }
            if (runBeforeBlock) {
                delete t;
                continue;
            }
        }
        if (!isComment(t)) afterBlock = isBlock(t);
        tokens[kept++] = t;
    }
    tokens.resize(kept);
    Band()->First();
    Band()->Prev();
}

bool TLMDHTMLParser::TryStrToColor(std::string_view Text, gdi::TColor& Color) {
    Color = gdi::clDefault;
    if (Text.empty()) return true;
    if (Text[0] == '#') {
        std::string_view hex = Text.substr(1);
        if (hex.empty() || hex.size() > 8) return false;
        uint32_t v = 0;
        for (char c : hex) {
            int d;
            if (HTMLParser_IsDigit(c))
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        // Only the RGB bytes count: a longer number must not turn into a system colour or a marker.
        Color = static_cast<gdi::TColor>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
        return true;
    }
    int c = 0;
    if (vcl::IdentToColor("cl" + std::string(Text), c)) Color = c;
    return true;
}

gdi::TColor TLMDHTMLParser::StrToColor(std::string_view Text) {
    gdi::TColor c;
    TryStrToColor(Text, c);
    return c;
}

std::string TLMDHTMLParser::StrToFontSize(const std::string& Text) {
    std::string s = Text;
    if (IsVariable(s)) s = GetVariable(this, s, FOnGetVariable);
    char sign = 0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        sign = s[0];
        s.erase(0, 1);
        if (IsVariable(s)) s = GetVariable(this, s, FOnGetVariable);
    }
    int base = 1;
    const std::string baseText = style_->GetBaseFontSize();
    for (int i = 0; i < 7; ++i)
        if (baseText == kHTMLParser_FontSizes[static_cast<size_t>(i)]) {
            base = i + 1;
            break;
        }
    int n = 0;
    if (!rtl::TryStrToInt(s, n)) n = 0;
    int64_t size = sign == '+' ? int64_t{base} + n : sign == '-' ? int64_t{base} - n : n;
    size = std::clamp<int64_t>(size, 1, 7);
    return kHTMLParser_FontSizes[static_cast<size_t>(size - 1)];
}

std::string TLMDHTMLParser::ReplaceSpecialChars(std::string_view Text) {
    std::string text(Text);
    if (text.find('&') == std::string::npos) return text;
    // Only the passes of entities that stand in the text can change it. The "&" that a replaced "&amp;" leaves can
    // start a reference with what follows, so the text is looked at again after that pass; no other replacement
    // makes a new reference (its character is no name character, no ";" and no "&").
    std::bitset<kHTMLParser_Entities.size()> present = HTMLParser_EntitiesIn(text);
    for (size_t i = 0; i < kHTMLParser_Entities.size(); ++i) {
        if (!present[i]) continue;
        text = HTMLParser_ReplaceEntity(text, kHTMLParser_Entities[i]);
        if (kHTMLParser_Entities[i].Code == '&') present = HTMLParser_EntitiesIn(text);
    }
    // Numeric references: "&#", digits (hexadecimal after "x"), and the ";" that ends them when it follows. A
    // reference ends at the first character that is no digit, as pages written without the ";" expect ("&#43 49"
    // is "+ 49", and the text up to the next ";" stays). A reference that makes an "&" is read again with what
    // follows, as a rescan of the whole text would.
    if (text.find("&#") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "&#") != 0) {
            out += text[i++];
            continue;
        }
        size_t digits = i + 2;
        const bool hex = digits < text.size() && (text[digits] == 'x' || text[digits] == 'X');
        if (hex) ++digits;
        size_t stop = digits;
        while (stop < text.size() && HTMLParser_DigitValue(text[stop], hex) >= 0) ++stop;
        const size_t end = stop < text.size() && text[stop] == ';' ? stop + 1 : stop;
        uint32_t code = 0;
        const bool ok = HTMLParser_ReferenceCode(std::string_view(text).substr(digits, stop - digits), hex, code);
        if (ok && code == '&') {
            // its last character (a digit or the ";") becomes the "&"
            text[end - 1] = '&';
            i = end - 1;
            continue;
        }
        if (ok) out += rtl::Utf8Char(code);
        i = end;
    }
    return out;
}

bool TLMDHTMLParser::TryStrToLength(std::string_view Text, int& Value) {
    size_t i = 0;
    int64_t n = 0;
    while (i < Text.size() && HTMLParser_IsDigit(Text[i])) {
        n = n * 10 + (Text[i] - '0');
        if (n > 32767) return false;
        ++i;
    }
    const bool digits = i > 0;
    const char next = i < Text.size() ? Text[i] : 0;
    if (next == '%') {
        if (!digits) return false;
        Value = n == 0 ? -1 : static_cast<int>(std::max<int64_t>(-n, -100));
    } else if (next == '*') {
        if (!digits) return false;
        Value = static_cast<int>(-100 - n);
    } else if (digits && i == Text.size()) {
        Value = static_cast<int>(n);
    } else {
        Value = -100;
    }
    return true;
}

std::string TLMDHTMLParser::ParentAlign(const TLMDParsedTextList* Container) {
    if (auto* p = dynamic_cast<const TLMDParagraph*>(Container)) return p->AlignText();
    return {};
}

std::string TLMDHTMLParser::Attr(std::string_view Name, bool Resolve, bool ParserIsSender) {
    TLMDTagToken* tag = TokenAsTag();
    if (!tag) return {};
    std::string value = tag->Attributes.Values(Name);
    if (Resolve && IsVariable(value))
        value = GetVariable(ParserIsSender ? static_cast<vcl::TObject*>(this) : tag, value, FOnGetVariable);
    return value;
}

// ---- hidden markup, text and the exception handlers -----------------------------------------------------------------

void TLMDHTMLParser::StoreHiddenText(TLMDParsedTextList* Container) {
    if (!Container || !ValidToken()) return;
    std::string text;
    if (TokenIsTag()) {
        const TLMDTagToken* tag = TokenAsTag();
        text = "<" + tag->Text;
        for (int i = 0; i < tag->Attributes.Count(); ++i) text += " " + tag->Attributes.Get(i);
        text += " >";
    } else {
        text = TokenText();
    }
    Container->AddSubitem(new TLMDHiddenText(Container, text));
}

void TLMDHTMLParser::ChopAndNil(TLMDParsedTextList*& Container) {
    if (Container && Container->Parent) Container->Chop();
    Container = nullptr;
}

void TLMDHTMLParser::ExceptionHandler(TLMDParsedTextList*& aParsedText, TLMDEntryStage) {
    StoreHiddenText(aParsedText);
    NextToken();
}

void TLMDHTMLParser::Nothing(TLMDParsedTextList*&, TLMDEntryStage) {
    NextToken();
}

// A token at which an implied paragraph ends at once ("LI", "TD" or "TR" outside their containers) would have a "P"
// put in front of it again and again; the second time round it is kept as hidden markup and passed.
void TLMDHTMLParser::EH_BODY(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage) {
    if (!ValidToken()) return;
    const TLMDToken* current = Token();
    if (current == bodyInserted_) {
        // the inserted "P" could not start a paragraph: it goes, and the token after it is kept
        RemoveTag();
        bodyInserted_ = nullptr;
        ExceptionHandler(aParsedText, aStage);
        return;
    }
    if (current == bodyToken_) {
        ExceptionHandler(aParsedText, aStage);
        return;
    }
    bodyToken_ = current;
    AddTag("P");
    bodyInserted_ = Token();
}

void TLMDHTMLParser::EH_TBODY(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage) {
    if (!ValidToken()) return;
    const TLMDToken* current = Token();
    if (current != rowCell_ && (Tag("TD") || Tag("TH"))) {
        rowCell_ = current;
        AddTag("TR");
        return;
    }
    Nothing(aParsedText, aStage);
}

bool TLMDHTMLParser::IsPCDATA() {
    return TokenIsText();
}

void TLMDHTMLParser::ProcessPCDATA(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage) {
    if (aStage != esData || !aParsedText) return;
    if (hiddenDepth_ > 0) {
        StoreHiddenText(aParsedText);
        return;
    }
    // The token's own text (as TokenText reads it) unless a reference is to be replaced in it.
    const TLMDToken* token = Token();
    if (!token || (token->TokenType != ttTEXT && token->TokenType != ttTAG)) return;
    const std::string& raw = static_cast<const TLMDTextToken*>(token)->Text;
    const bool references = raw.find('&') != std::string::npos;
    const std::string replaced = references ? ReplaceSpecialChars(raw) : std::string();
    const std::string& text = references ? replaced : raw;
    // Every piece of one text has the same style: the first takes it from the stacks, the others from the first.
    const TLMDText* first = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i + 1;
        if (!HTMLParser_IsBlank(text[i]))
            while (j < text.size() && !HTMLParser_IsBlank(text[j])) ++j;
        auto* piece = new TLMDText(HTMLParser_IsBlank(text[i]) ? std::string(" ") : text.substr(i, j - i), aParsedText);
        aParsedText->AddSubitem(piece);
        if (first)
            TLMDHTMLStyle::CopyStyle(*first, piece);
        else
            style_->SetStyle(piece);
        first = piece;
        i = j;
    }
}
