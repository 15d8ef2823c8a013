// The text button (LMDTextButton.h).
#include "controls/LMDTextButton.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyph.h"
#include "controls/LMDPlainTextParser.h"
#include "controls/LMDText.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

// The bytes of the UTF-8 character that starts at S[I] (1 for a stray continuation byte).
size_t TextButton_CharLength(std::string_view S, size_t I) {
    // The lead byte gives the length: 0xC3 yields 2, 0xE2 yields 3, and anything below 0xC0 counts
    // as one byte.
    const auto lead = static_cast<unsigned char>(S[I]);
    const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, S.size() - I);
}

// A piece like Source (its attributes) holding Text, underlined when Key.
TLMDText* TextButton_PieceLike(const TLMDText& Source, std::string Text, bool Key) {
    auto* piece = static_cast<TLMDText*>(Source.Clone());
    piece->Text = std::move(Text);
    if (Key) piece->Style = piece->Style + fsUnderline;
    return piece;
}

// Access-key marking in the pieces of a plain-text caption, as the framework draws it in a caption: "&x" becomes x
// in a piece of its own, underlined, and "&&" an ampersand. A piece is split only where it holds a marked key, so
// the words stay the pieces the line breaks between.
void TextButton_MarkAccessKeys(TLMDParsedTextList* Document) {
    // Only text items directly inside a paragraph list are looked at; other items are passed over.
    // This must run once per parse: a second pass over "a&b", made from "a&&b", would take the
    // remaining ampersand for a key mark and underline b.
    for (int p = 0; p < Document->GetCount(); ++p) {
        auto* paragraph = dynamic_cast<TLMDParsedTextList*>(Document->GetSubItem(p));
        if (!paragraph) continue;
        for (int k = 0; k < paragraph->GetCount(); ++k) {
            auto* text = dynamic_cast<TLMDText*>(paragraph->GetSubItem(k));
            if (!text || text->Text.find('&') == std::string::npos) continue;
            const std::string s = text->Text;
            std::vector<TLMDText*> pieces;
            std::string run;
            for (size_t i = 0; i < s.size(); ++i) {
                // An ampersand at the very end has nothing to mark and stays as an ordinary
                // character.
                if (s[i] != '&' || i + 1 == s.size()) {
                    run += s[i];
                } else if (s[i + 1] == '&') {
                    run += '&';
                    ++i;
                } else {
                    // The text before the key becomes a piece of its own, and run is left empty
                    // for what follows. "S&ave" thus gives "S", an underlined "a" and "ve".
                    if (!run.empty()) pieces.push_back(TextButton_PieceLike(*text, std::exchange(run, {}), false));
                    const size_t n = TextButton_CharLength(s, i + 1);
                    pieces.push_back(TextButton_PieceLike(*text, s.substr(i + 1, n), true));
                    // Moves to the last byte of the key character; the loop's own increment then
                    // steps past it.
                    i += n;
                }
            }
            if (!run.empty() || pieces.empty()) pieces.push_back(TextButton_PieceLike(*text, run, false));
            // The existing item takes over the first piece's text and style, so that piece is
            // deleted and only the others are inserted after it. This has to wait until all pieces
            // are cloned, since a leading key underlines the item itself.
            text->Text = pieces.front()->Text;
            text->Style = pieces.front()->Style;
            delete pieces.front();
            for (size_t n = 1; n < pieces.size(); ++n) paragraph->InsertSubItem(k + static_cast<int>(n), pieces[n]);
            // Steps over the inserted pieces, so that an ampersand produced from "&&" is not read
            // again as a mark.
            k += static_cast<int>(pieces.size()) - 1;
        }
    }
}

} // namespace

TLMDTextButton::TLMDTextButton(TComponent* AOwner)
    : TLMDCustomButton(AOwner), textSettings_(New<TLMDTextObject>(this, this)) {
    // A change in the text object leads back to DoTxtChange, which parses the caption anew.
    textSettings_->OnChange = [this](TObject* Sender) { DoTxtChange(Sender); };
    textSettings_->OnGetVariable = [this](TObject* Sender, const std::string& Name) {
        return DoGetVariable(Sender, Name);
    };
}

TLMDTextButton::~TLMDTextButton() {
    // The text object is still alive during this body and its handler captures this, so it is
    // detached before the members are destroyed.
    textSettings_->OnChange = nullptr;
}

void TLMDTextButton::DescribeClass(TClassBuilder& p) {
    p.Message(CM_TEXTCHANGED, &TLMDTextButton::CMTextChanged);
    p.Prop("TextSettings", &TLMDTextButton::TextSettings, &TLMDTextButton::SetTextSettings);
    p.Prop("OnGetVariable", &TLMDTextButton::OnGetVariable);
    Publish(p, {"DropDownMenu"});
}

void TLMDTextButton::SetTextSettings(TLMDTextObject* Value) {
    textSettings_->Assign(Value);
}

void TLMDTextButton::Loaded() {
    TLMDCustomButton::Loaded();
    // DoTxtChange returns early while the button is loading, so the caption is parsed here, after
    // the inherited call.
    DoTxtChange(nullptr);
}

std::string TLMDTextButton::DoGetVariable(TObject*, const std::string& aVarName) {
    // The handler receives the button as sender, not the text object; without a handler a variable
    // yields an empty string.
    return OnGetVariable ? OnGetVariable(this, aVarName) : std::string();
}

void TLMDTextButton::DoTxtChange(TObject*) {
    if (IsLoading()) return;
    textSettings_->Parse(GetText() + "\n");
    // With another parser the ampersands are left as that parser put them into the document.
    if (textSettings_->Document() && dynamic_cast<TLMDPlainTextParser*>(textSettings_->Parser()))
        TextButton_MarkAccessKeys(textSettings_->Document());
}

void TLMDTextButton::CMTextChanged(TMessage& Message) {
    // The document is rebuilt before the inherited handling and the repaint, because drawing
    // renders the parsed document and not the caption string.
    DoTxtChange(nullptr);
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

void TLMDTextButton::DrawCaptionAndGlyph(TCanvas* Canvas, const gdi::TRect& R, unsigned) {
    // Works on a copy, so the gray of a disabled button does not alter the button's own font.
    TFont font;
    font.Assign(Font());
    if (!Enabled()) font.SetColor(gdi::clGray);
    TBitmap glyph;
    gdi::TRect glyphRect{0, 0, 0, 0};
    // Without a glyph, the empty bitmap and a zero-sized rectangle go to Render.
    if (!Glyph()->Empty()) {
        GlyphObject()->GetStateBitmap(GetState(), &glyph);
        glyphRect = {0, 0, glyph.Width(), glyph.Height()};
    }
    TLMDDrawTextStyles flags{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    textSettings_->Render(Canvas, FontFX(), &font, R, glyph.Canvas(), glyphRect, Color(), glyph.TransparentColor(),
                          ButtonLayout(), false, wordWrap_, true, flags);
}
