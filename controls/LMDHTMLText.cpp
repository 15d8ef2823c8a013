// The markup caption renderer (see LMDHTMLText.h).
#include "controls/LMDHTMLText.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

using namespace gdi;
using vcl::TCanvas;

namespace {

// The entities in the order they are tried: the five of plain HTML, then the Latin-1 characters U+00A1 to U+00FA.
constexpr std::array<const char*, 90> kHTMLText_Latin1Names{
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute"};

struct HTMLText_Entity {
    std::string name, text;
};

const std::vector<HTMLText_Entity>& HTMLText_Entities() {
    static const std::vector<HTMLText_Entity> table = [] {
        std::vector<HTMLText_Entity> t{{"nbsp", " "}, {"quot", "\""}, {"amp", "&"}, {"lt", "<"}, {"gt", ">"}};
        char32_t code = 0xA1;
        for (const char* name : kHTMLText_Latin1Names) {
            std::string utf8{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
            t.push_back({name, utf8});
            ++code;
        }
        return t;
    }();
    return table;
}

std::string HTMLText_DecodeEntities(std::string text) {
    for (const HTMLText_Entity& e : HTMLText_Entities()) {
        const std::string coded = "&" + e.name + ";";
        // Each replacement shortens the text, so this ends; a replacement may form the entity again.
        for (size_t at = text.find(coded); at != std::string::npos; at = text.find(coded))
            text.replace(at, coded.size(), e.text);
    }
    return text;
}

std::string HTMLText_Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool HTMLText_IsValueSkip(char c) {
    return c == ' ' || c == '#' || c == '\'' || c == ':' || c == '=' || c == '"';
}

// Where an attribute's value starts in the upper-cased tag, or npos.
size_t HTMLText_ValueStart(const std::string& tag, std::string_view name) {
    size_t at = tag.find(name);
    if (at == std::string::npos) return at;
    at += name.size();
    while (at < tag.size() && HTMLText_IsValueSkip(tag[at])) ++at;
    return at;
}

// A hexadecimal attribute value; nothing when it is missing or unreadable.
std::optional<int64_t> HTMLText_HexValue(const std::string& tag, std::string_view name) {
    size_t at = HTMLText_ValueStart(tag, name);
    if (at == std::string::npos) return std::nullopt;
    size_t end = at;
    while (end < tag.size() &&
           (std::isxdigit(static_cast<unsigned char>(tag[end])) || tag[end] == '+' || tag[end] == '-'))
        ++end;
    // Up to eight hexadecimal digits; a sign or anything longer cannot be read.
    const std::string digits = tag.substr(at, end - at);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    int64_t value = 0;
    for (char ch : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::toupper(ch) - 'A' + 10);
    }
    return value;
}

int HTMLText_Brightness(TColor c) {
    const COLORREF rgb = ColorToRGB(c);
    return (GetBValue(rgb) + 2 * GetRValue(rgb)) / 3;
}

class HTMLText_Renderer {
public:
    HTMLText_Renderer(TCanvas* canvas, std::string text, const TRect& r, unsigned state, bool measure)
        : c_(canvas), text_(std::move(text)), left_(r.Left), right_(r.Right), bottom_(r.Bottom), x_(r.Left), y_(r.Top),
          selected_(state & LMD_HTML_SELECTED), grayed_(state & LMD_HTML_GRAYED), measure_(measure) {}

    int Run() {
        Render(0);
        return lines_;
    }

private:
    struct Look {
        vcl::TObjectPtr<vcl::TFont> font{new vcl::TFont};
        TColor brushColor;
        vcl::TBrushStyle brushStyle;
    };

    Look Save() const {
        Look look;
        look.font->Assign(c_->Font());
        look.brushColor = c_->Brush()->Color();
        look.brushStyle = c_->Brush()->Style();
        return look;
    }
    void Restore(const Look& look) {
        c_->Font()->Assign(look.font.get());
        c_->Brush()->SetColor(look.brushColor);
        c_->Brush()->SetStyle(look.brushStyle);
    }

    int Width(std::string_view s) { return s.empty() ? 0 : c_->TextWidth(s); }
    int ZeroHeight() { return c_->TextHeight("0"); }
    void Draw(int x, int y, std::string_view s) {
        if (!measure_ && !s.empty()) c_->TextOut(x, y, s);
    }

    // Draws the pending line and places the pending word after it, wrapping or cutting it. True when the text was
    // cut off.
    bool Flush() {
        lineHeight_ = std::max(lineHeight_, ZeroHeight());
        Draw(x_, y_ + 1, line_);
        x_ += Width(line_);
        line_.clear();
        std::string word = std::move(word_);
        word_.clear();
        if (word.empty()) return false;
        const int w = Width(word);
        if (x_ + w > right_ || w > right_) {
            bool cut = false;
            if (bottom_ < y_ + 2 * c_->TextHeight(word) + 2 || w > right_) {
                // Cut between characters only, never inside one (a UTF-8 sequence is one character).
                size_t n = word.size();
                auto shorter = [&] {
                    do {
                        --n;
                    } while (n > 0 && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80);
                };
                while (n > 0 && x_ + Width(word.substr(0, n) + "...") > right_) shorter();
                Draw(x_, y_ + 1, word.substr(0, n) + "...");
                cut = true;
            }
            x_ = left_;
            y_ += lineHeight_;
            lineHeight_ = 0;
            if (cut) return true;
            ++lines_;
        }
        if (bottom_ - y_ >= c_->TextHeight(word)) Draw(x_, y_ + 1, word);
        x_ += w;
        return false;
    }

    // The tag's code: 1 style, 2 font, 3 line break, -1 closing style, -2 closing font, -100 anything else.
    int ApplyTag(const std::string& token) {
        const std::string tag = HTMLText_Upper(token.substr(1));
        vcl::TFont* font = c_->Font();
        auto addStyle = [&](vcl::TFontStyle s) {
            if (!measure_) font->SetStyle(font->Style() + s);
            return 1;
        };
        if (tag == "B>") return addStyle(vcl::fsBold);
        if (tag == "I>") return addStyle(vcl::fsItalic);
        if (tag == "S>") return addStyle(vcl::fsStrikeOut);
        if (tag == "U>") return addStyle(vcl::fsUnderline);
        if (tag == "/B>" || tag == "/I>" || tag == "/S>" || tag == "/U>") return -1;
        if (tag == "BR>" || tag == "P>") return 3;
        if (tag.starts_with("/FONT")) return -2;
        if (!tag.starts_with("FONT")) return -100;

        if (auto v = HTMLText_HexValue(tag, "COLOR"); v && !measure_)
            font->SetColor(static_cast<TColor>(RGB((*v >> 16) & 0xFF, (*v >> 8) & 0xFF, *v & 0xFF)));
        // Sizes are kept to what a caption can sensibly show, so that a stray value cannot ask for giant glyphs.
        if (auto v = HTMLText_HexValue(tag, "SIZE"))
            font->SetSize(static_cast<int>(std::clamp<int64_t>(5 * *v + 5, 1, 1000)));
        if (size_t at = HTMLText_ValueStart(tag, "FACE"); at != std::string::npos) {
            // The name as written (the tag's positions are the token's less its "<"); a quote ends it as the blank
            // does, so that a quoted name is not taken with its closing quote.
            const std::string original = token.substr(1);
            size_t end = at;
            while (end < original.size() && std::string_view(" ,.<>\"'").find(original[end]) == std::string_view::npos)
                ++end;
            if (end > at) font->SetName(original.substr(at, end - at));
        }
        if (auto v = HTMLText_HexValue(tag, "BACKGROUND"); v && !measure_) {
            const TColor b = static_cast<TColor>(*v);
            if (selected_) {
                if ((HTMLText_Brightness(c_->Brush()->Color()) >= 128) != (HTMLText_Brightness(b) >= 128))
                    font->SetColor(b);
            } else if (!grayed_) {
                c_->Brush()->SetColor(b);
            }
            if (grayed_ && ColorToRGB(c_->Brush()->Color()) != ColorToRGB(clHighlight)) font->SetColor(clBlue);
        }
        return 2;
    }

    // Renders tokens until the end of the text or the tag that closes this level. True when the text was cut off.
    bool Render(int level) {
        const Look entry = Save();
        bool cut = false;
        std::string token;
        for (int r; !cut && (r = LMDHTMLGetTag(text_, pos_, token)) != -1;) {
            if (r == 0) {
                for (char ch : token) {
                    word_ += ch;
                    if (ch != ' ') continue;
                    if (right_ >= x_ + Width(line_ + word_)) {
                        line_ += word_;
                        word_.clear();
                    } else if (Flush()) {
                        cut = true;
                        break;
                    }
                }
                continue;
            }
            // Text before the tag is drawn in the look it was written in.
            if (Flush()) {
                cut = true;
                break;
            }
            const Look beforeTag = Save();
            const int code = ApplyTag(token);
            if (code == 3) {
                x_ = left_;
                y_ += lineHeight_ != 0 ? lineHeight_ : ZeroHeight();
                lineHeight_ = 0;
            } else if (code == -level) {
                break;
            } else if (code < 0) {
                // A closing tag that closes nothing here, or an unknown tag, opens no level: a level of its own
                // would swallow the closing tag meant for the level around it, or end at the next opening tag and
                // take that tag's look away.
            } else {
                cut = Render(code);
                Restore(beforeTag);
            }
            if (x_ > right_ || y_ > bottom_) cut = true; // nothing more fits
        }
        if (!cut) cut = Flush();
        Restore(entry);
        return cut;
    }

    TCanvas* c_;
    std::string text_;
    int pos_ = 1;
    int left_, right_, bottom_;
    int x_, y_;
    int lineHeight_ = 0;
    int lines_ = 1;
    std::string line_, word_;
    bool selected_, grayed_, measure_;
};

} // namespace

int LMDHTMLGetTag(std::string_view Text, int& Pos, std::string& Token) {
    if (Pos < 1 || Pos > static_cast<int>(Text.size())) return -1;
    const size_t start = static_cast<size_t>(Pos - 1);
    if (Text[start] == '<') {
        size_t close = Text.find('>', start);
        size_t end = close == std::string_view::npos ? Text.size() : close + 1;
        Token = std::string(Text.substr(start, end - start));
        Pos = static_cast<int>(end) + 1;
        return 1;
    }
    size_t open = Text.find('<', start);
    size_t end = open == std::string_view::npos ? Text.size() : open;
    Token = std::string(Text.substr(start, end - start));
    Pos = static_cast<int>(end) + 1;
    return 0;
}

int LMDHTMLDrawText(TCanvas* Canvas, std::string_view Text, const TRect& R, unsigned State, bool MeasureOnly) {
    if (!Canvas) return 1;
    std::string text = HTMLText_DecodeEntities(std::string(Text));
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
    return HTMLText_Renderer(Canvas, std::move(text), R, State, MeasureOnly).Run();
}

std::string LMDColorToRGB(TColor Color) {
    const COLORREF c = ColorToRGB(Color);
    return rtl::IntToHex(GetRValue(c), 2) + rtl::IntToHex(GetGValue(c), 2) + rtl::IntToHex(GetBValue(c), 2);
}
