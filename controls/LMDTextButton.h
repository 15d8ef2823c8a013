// TLMDTextButton: the library's push button whose caption is drawn through a text object (LMDTextObject.h): the
// caption is parsed (by the plain-text parser unless TextSettings names another) and the document is laid out with
// the state's glyph image and the drop-down arrow inside the face, wrapped to the face's width. A caption
// parsed as plain text marks its access key as the framework's captions do: "&x" draws x underlined (Alt and x
// click the button) and "&&" draws one ampersand.
//
// Not here: the push button itself (LMDCustomButton.h).
#pragma once

#include "controls/LMDCustomButton.h"
#include "controls/LMDTextObject.h"

class TLMDTextButton : public TLMDCustomButton {
    VCL_CLASS(TLMDTextButton, TLMDCustomButton)
public:
    explicit TLMDTextButton(vcl::TComponent* AOwner);
    ~TLMDTextButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDTextObject* TextSettings() const { return textSettings_.get(); }
    // Takes the parser class and the arrow switch of the given object.
    void SetTextSettings(TLMDTextObject* Value);
    void Loaded() override;

    // Asked for "~~NAME" variables of a caption whose parser knows them (the plain-text parser does not).
    TLMDGetVariableEvent OnGetVariable;

protected:
    virtual std::string DoGetVariable(vcl::TObject* Sender, const std::string& aVarName);
    // The caption and a line feed, parsed again (not while loading).
    void DoTxtChange(vcl::TObject* Sender);
    void DrawCaptionAndGlyph(vcl::TCanvas* Canvas, const gdi::TRect& R, unsigned Flags) override;
    void CMTextChanged(vcl::TMessage& Message);

private:
    vcl::TObjectPtr<TLMDTextObject> textSettings_;
    bool wordWrap_ = true;
};
