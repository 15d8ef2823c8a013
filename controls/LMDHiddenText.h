// Markup that a document keeps without showing it (comments, heads, scripts, unknown tags): the markup parsers add
// it so that a writer gives it back unchanged. It measures 0 x 0 and draws nothing.
#pragma once

#include "controls/LMDText.h"

class TLMDHiddenText : public TLMDBaseText {
    VCL_CLASS(TLMDHiddenText, TLMDBaseText)
    LMD_TEXT_NODE(TLMDHiddenText)
public:
    explicit TLMDHiddenText(TLMDParsedTextList* AParent, std::string_view AText = {})
        : TLMDBaseText(AParent), Text(AText) {}
    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    void CalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { Width = Height = 0; }
    void Render(vcl::TCanvas*, const gdi::TRect&, const gdi::TPoint&, vcl::TFont*, gdi::TColor, bool, bool,
                bool) override {}
    // The markup, unchanged, through the writer's Write.
    void Store(TLMDWriter* Writer) override;
    // A page's head may hold many pieces (a link or a meta tag each): they push nothing down.
    bool IsHiddenMarkup() const override { return true; }
    std::string Text;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;
};
