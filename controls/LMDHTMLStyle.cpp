// The HTML parser's style stacks (see LMDHTMLStyle.h).
#include "controls/LMDHTMLStyle.h"

// The default is static because a reference is returned and must outlive the call. The count is
// tested, not the text, so a pushed empty size is answered as it stands.
const std::string& TLMDHTMLStyle::GetBaseFontSize() const {
    static const std::string kDefault = "10";
    return baseFontSize_.Count() == 0 ? kDefault : baseFontSize_.Top();
}

// (A document stamps every run of words: the texts are read off the stacks in place.)
void TLMDHTMLStyle::SetStyle(TLMDText* Piece) const {
    const vcl::TFontStyles style = GetFontStyle();
    // With no style in force the piece keeps the style it already has.
    if (!style.Empty()) Piece->Style = style;
    const std::string& size = GetFontSize();
    // With no font size in force and a base size of "12" on top, the piece gets "12"; with neither
    // pushed, "10".
    Piece->FontSize = size.empty() ? GetBaseFontSize() : size;
    const std::string& face = GetFontFace();
    if (!face.empty())
        Piece->FontName = face;
    else if (!GetBaseFontFace().empty())
        Piece->FontName = GetBaseFontFace();
    gdi::TColor color = GetFontColor();
    // clDefault also marks an empty stack, so a colour pushed as clDefault yields to the base
    // colour too.
    if (color == gdi::clDefault && GetBaseFontColor() != gdi::clDefault) color = GetBaseFontColor();
    Piece->Color = color;
    Piece->IsLink = GetLink() != 0;
    Piece->Link = GetHREF();
    Piece->TextStyle = GetTextStyle();
    Piece->LightColor = GetLightColor();
    Piece->LightDepth = GetLightDepth();
    Piece->ShadowColor = GetShadowColor();
    Piece->ShadowDepth = GetShadowDepth();
    Piece->Subscript = GetSubscriptStyle();
}

// Copies unconditionally, unlike SetStyle: an empty style or font name in Source overwrites the
// piece's own. An attribute added to SetStyle belongs here too.
void TLMDHTMLStyle::CopyStyle(const TLMDText& Source, TLMDText* Piece) {
    Piece->Style = Source.Style;
    Piece->FontSize = Source.FontSize;
    Piece->FontName = Source.FontName;
    Piece->Color = Source.Color;
    Piece->IsLink = Source.IsLink;
    Piece->Link = Source.Link;
    Piece->TextStyle = Source.TextStyle;
    Piece->LightColor = Source.LightColor;
    Piece->LightDepth = Source.LightDepth;
    Piece->ShadowColor = Source.ShadowColor;
    Piece->ShadowDepth = Source.ShadowDepth;
    Piece->Subscript = Source.Subscript;
}

// Ends the validity of text references obtained from the getters earlier.
void TLMDHTMLStyle::Clear() {
    fontFace_.Clear();
    fontSize_.Clear();
    baseFontSize_.Clear();
    baseFontFace_.Clear();
    baseFontColor_.Clear();
    fontColor_.Clear();
    fontStyle_.Clear();
    shadowColor_.Clear();
    shadowDepth_.Clear();
    lightColor_.Clear();
    lightDepth_.Clear();
    textStyle_.Clear();
    subscriptStyle_.Clear();
    link_.Clear();
    href_.Clear();
}
