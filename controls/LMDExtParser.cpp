// The extended parser base and its load-time passes (see LMDExtParser.h).
#include "controls/LMDExtParser.h"

#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using ExtParser_TokenPtr = std::unique_ptr<TLMDToken>;

// Tokens on their way through a pass over the band; the list frees the ones it still holds when it goes.
struct ExtParser_Tokens {
    ExtParser_Tokens() = default;
    ExtParser_Tokens(const ExtParser_Tokens&) = delete;
    ExtParser_Tokens& operator=(const ExtParser_Tokens&) = delete;
    ~ExtParser_Tokens() {
        for (TLMDToken* t : Items) delete t;
    }
    std::vector<TLMDToken*> Items;
};

bool ExtParser_IsTagNamed(const TLMDToken* Token, std::string_view Name) {
    return Token && Token->TokenType == ttTAG && rtl::SameText(static_cast<const TLMDTagToken*>(Token)->Text, Name);
}

// Space, and every control character below it: what Trim takes off both ends of a text.
bool ExtParser_IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The joined text of a run, trimmed, into Text; one space kept on a side that had one.
void ExtParser_JoinedRunText(const std::string& Joined, std::string& Text, bool& Keep) {
    const bool lead = !Joined.empty() && Joined.front() == ' ';
    const bool trail = !Joined.empty() && Joined.back() == ' ';
    size_t b = 0, e = Joined.size();
    while (b < e && ExtParser_IsTrimmed(Joined[b])) ++b;
    while (e > b && ExtParser_IsTrimmed(Joined[e - 1])) --e;
    Keep = true;
    if (b == e) {
        Keep = lead;
        Text.assign(1, ' ');
        return;
    }
    Text.clear();
    Text.reserve(e - b + 2);
    if (lead) Text += ' ';
    Text.append(Joined, b, e - b);
    if (trail) Text += ' ';
}

} // namespace

TLMDExtParser::TLMDExtParser(TLMDLexClass LexClass) : TLMDParser(LexClass), band_(new TLMDTokenBand) {}

TLMDExtParser::~TLMDExtParser() {
    band_->Clear();
    delete band_;
}

std::string TLMDExtParser::TokenText() const {
    const TLMDToken* t = Token();
    if (t && (t->TokenType == ttTEXT || t->TokenType == ttTAG)) return static_cast<const TLMDTextToken*>(t)->Text;
    return {};
}

TLMDTagToken* TLMDExtParser::TokenAsTag() const {
    return TokenIsTag() ? static_cast<TLMDTagToken*>(Token()) : nullptr;
}

bool TLMDExtParser::Tag(std::string_view Name) const {
    return ExtParser_IsTagNamed(Token(), Name);
}

void TLMDExtParser::AddTag(const std::string& Name) {
    auto* tag = new TLMDTagToken(Name);
    tag->Implied = true;
    band_->Insert(tag);
}

void TLMDExtParser::RemoveTag() {
    delete band_->Remove();
}

void TLMDExtParser::LoadFromStream(rtl::TStream& Stream) {
    band_->Clear();
    std::unique_ptr<TLMDToken> pending; // the token that ended a text run, handled next
    std::string joined;                 // a run's texts joined, one buffer for every run
    // The passes below change only REPEAT blocks and "/BASEFONT" tags: a band without them is left as it is.
    bool repeats = false, baseFontEnds = false;
    for (;;) {
        std::unique_ptr<TLMDToken> token =
            pending ? std::move(pending) : std::unique_ptr<TLMDToken>(Lex()->GetToken(Stream));
        if (token->TokenType == ttEOF) {
            band_->Add(token.release());
            break;
        }
        if (token->TokenType == ttTEXT) {
            // The run's first token carries the joined text into the band.
            auto* text = static_cast<TLMDTextToken*>(token.get());
            joined.assign(text->Text);
            pending.reset(Lex()->AppendTextRun(Stream, joined));
            bool keep = false;
            ExtParser_JoinedRunText(joined, text->Text, keep);
            if (keep) band_->Add(token.release());
        } else if (token->TokenType == ttTAG) {
            auto* tag = static_cast<TLMDTagToken*>(token.get());
            if (IsVariable(tag->Text)) {
                band_->Add(new TLMDTextToken(tag->Text));
            } else {
                repeats = repeats || ExtParser_IsTagNamed(tag, "REPEAT");
                baseFontEnds = baseFontEnds || ExtParser_IsTagNamed(tag, "/BASEFONT");
                const bool close = tag->Closed && TakesContent(tag->Text);
                band_->Add(token.release());
                if (close) band_->Add(new TLMDTagToken("/" + tag->Text));
            }
        }
        // bad tokens and anything else are dropped
    }
    if (repeats) TranslateRepeat();
    if (baseFontEnds) TranslateBaseFont();
    band_->First();
    band_->Prev();
}

bool TLMDExtParser::TakesContent(std::string_view) const {
    return true;
}

void TLMDExtParser::ApplyVariables(TLMDToken* Token) {
    if (!Token) return;
    if (Token->TokenType == ttTEXT) {
        auto* text = static_cast<TLMDTextToken*>(Token);
        if (IsVariable(text->Text)) text->Text = GetVariable(this, text->Text, FOnGetVariable);
    } else if (Token->TokenType == ttTAG) {
        auto* tag = static_cast<TLMDTagToken*>(Token);
        // Most tags hold no variable: they are passed after one look at their lines (a value follows the first "=";
        // a line without one is read as a value as a whole).
        bool any = false;
        for (int i = 0; i < tag->Attributes.Count() && !any; ++i) {
            const std::string line = tag->Attributes.Get(i);
            const size_t eq = line.find('=');
            any = IsVariable(std::string_view(line).substr(eq == std::string::npos ? 0 : eq + 1));
        }
        if (!any) return;
        std::vector<std::string> names;
        for (int i = 0; i < tag->Attributes.Count(); ++i) names.push_back(tag->Attributes.Names(i));
        for (const std::string& name : names) {
            const std::string value = tag->Attributes.Values(name);
            if (!IsVariable(value)) continue;
            const int position = tag->GetPosition(name);
            tag->Attributes.SetValue(name, GetVariable(this, value, FOnGetVariable));
            tag->SetPosition(name, position);
        }
    }
}

// A REPEAT tag is taken out of the band together with its matching "/REPEAT" (inner pairs counted, so they belong
// to the body; without a match the body runs to the end of the band). The body stays in place once and is followed
// by COUNT - 1 copies; before each copy, the first one included, the repeat callback hears the pass number, and then
// the variables of that copy's own level are applied (inner blocks wait for their own expansion, which follows in
// document order because the scan goes on at the first token of the expansion).
void TLMDExtParser::TranslateRepeat() {
    std::vector<TLMDToken*>& tokens = band_->Tokens();
    const size_t budget = std::max<size_t>(MinRepeatBudget, tokens.size() * RepeatBudgetPerToken);
    // pending holds the tokens still to scan, the next one last. Tokens move between the lists as plain pointers
    // (each list frees what it still holds when it goes, so a callback that raises leaves the band empty and loses
    // nothing): a hostile document moves hundreds of thousands of them.
    ExtParser_Tokens pending;
    pending.Items.reserve(tokens.size());
    pending.Items.assign(tokens.rbegin(), tokens.rend());
    tokens.clear();
    ExtParser_Tokens out;
    out.Items.reserve(pending.Items.size());
    size_t added = 0;
    // A REPEAT without its end takes the rest of the band as its body, so a document full of them would have the rest
    // scanned again for each one; past this much scanning the remaining REPEAT tags are dropped and their blocks stay
    // as they stand.
    const size_t scanBudget = budget * RepeatScanPerBudget;
    size_t scanned = 0;

    auto applyAtLevel = [this](std::vector<TLMDToken*>& copy) {
        int depth = 0;
        for (TLMDToken* t : copy) {
            if (ExtParser_IsTagNamed(t, "REPEAT"))
                ++depth;
            else if (ExtParser_IsTagNamed(t, "/REPEAT"))
                --depth;
            if (depth == 0) ApplyVariables(t);
        }
    };

    while (!pending.Items.empty()) {
        if (!ExtParser_IsTagNamed(pending.Items.back(), "REPEAT")) {
            out.Items.push_back(pending.Items.back());
            pending.Items.pop_back();
            continue;
        }
        ExtParser_TokenPtr token(pending.Items.back());
        pending.Items.pop_back();
        if (scanned > scanBudget) continue;
        auto* tag = static_cast<TLMDTagToken*>(token.get());
        std::string countText = tag->Attributes.Values("COUNT");
        if (IsVariable(countText)) countText = GetVariable(this, countText, FOnGetVariable);
        int count = 1;
        if (!rtl::TryStrToInt(countText, count) || count < 1) count = 1;
        token.reset();

        ExtParser_Tokens body;
        int depth = 0;
        while (!pending.Items.empty()) {
            TLMDToken* t = pending.Items.back();
            ++scanned;
            if (ExtParser_IsTagNamed(t, "REPEAT")) {
                ++depth;
            } else if (ExtParser_IsTagNamed(t, "/REPEAT")) {
                if (depth == 0) { // the matching end, taken out
                    pending.Items.pop_back();
                    delete t;
                    break;
                }
                --depth;
            }
            body.Items.push_back(t);
            pending.Items.pop_back();
        }

        const size_t extra = body.Items.size() * static_cast<size_t>(count - 1);
        if (count > 1 && (extra / static_cast<size_t>(count - 1) != body.Items.size() || added + extra > budget))
            count = 1;
        else
            added += extra;

        ExtParser_Tokens scratch;
        if (count > 1) {
            scratch.Items.reserve(body.Items.size());
            for (TLMDToken* t : body.Items) scratch.Items.push_back(t->Clone());
        }
        ExtParser_Tokens expanded;
        FOnRepeat(this, 0);
        applyAtLevel(body.Items);
        expanded.Items.swap(body.Items);
        for (int k = 1; k < count; ++k) {
            FOnRepeat(this, k);
            ExtParser_Tokens copy;
            if (k == count - 1) {
                // the last copy takes the untouched tokens themselves
                copy.Items.swap(scratch.Items);
            } else {
                copy.Items.reserve(scratch.Items.size());
                for (TLMDToken* t : scratch.Items) copy.Items.push_back(t->Clone());
            }
            applyAtLevel(copy.Items);
            expanded.Items.insert(expanded.Items.end(), copy.Items.begin(), copy.Items.end());
            copy.Items.clear();
        }
        pending.Items.insert(pending.Items.end(), expanded.Items.rbegin(), expanded.Items.rend());
        expanded.Items.clear();
    }
    tokens.insert(tokens.end(), out.Items.begin(), out.Items.end());
    out.Items.clear();
    // The end of the input stays the band's last token even when a body without its end copied it.
    if (tokens.empty() || tokens.back()->TokenType != ttEOF) tokens.push_back(new TLMDEofToken);
}

void TLMDExtParser::TranslateBaseFont() {
    for (TLMDToken* t : band_->Tokens()) {
        if (!ExtParser_IsTagNamed(t, "/BASEFONT")) continue;
        auto* tag = static_cast<TLMDTagToken*>(t);
        tag->Text = "CLOSEBASEFONT";
        tag->Attributes.Clear();
    }
}
