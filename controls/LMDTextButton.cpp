// The text button (LMDTextButton.h).
#include "controls/LMDTextButton.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyph.h"

using namespace vcl;

TLMDTextButton::TLMDTextButton(TComponent* AOwner)
    : TLMDCustomButton(AOwner), textSettings_(New<TLMDTextObject>(this, this)) {
    textSettings_->OnChange = [this](TObject* Sender) { DoTxtChange(Sender); };
    textSettings_->OnGetVariable = [this](TObject* Sender, const std::string& Name) {
        return DoGetVariable(Sender, Name);
    };
}

TLMDTextButton::~TLMDTextButton() {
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
    DoTxtChange(nullptr);
}

std::string TLMDTextButton::DoGetVariable(TObject*, const std::string& aVarName) {
    return OnGetVariable ? OnGetVariable(this, aVarName) : std::string();
}

void TLMDTextButton::DoTxtChange(TObject*) {
    if (IsLoading()) return;
    textSettings_->Parse(GetText() + "\n");
}

void TLMDTextButton::CMTextChanged(TMessage& Message) {
    DoTxtChange(nullptr);
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

void TLMDTextButton::DrawCaptionAndGlyph(TCanvas* Canvas, const gdi::TRect& R, unsigned) {
    TFont font;
    font.Assign(Font());
    if (!Enabled()) font.SetColor(gdi::clGray);
    TBitmap glyph;
    gdi::TRect glyphRect{0, 0, 0, 0};
    if (!Glyph()->Empty()) {
        GlyphObject()->GetStateBitmap(GetState(), &glyph);
        glyphRect = {0, 0, glyph.Width(), glyph.Height()};
    }
    TLMDDrawTextStyles flags{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    textSettings_->Render(Canvas, FontFX(), &font, R, glyph.Canvas(), glyphRect, Color(), glyph.TransparentColor(),
                          ButtonLayout(), false, wordWrap_, true, flags);
}
