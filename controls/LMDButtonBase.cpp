// The routines of the button vocabulary (LMDButtonBase.h).
#include "controls/LMDButtonBase.h"

#include "platform/gdi/Resources.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streaming.h"

#include "lmd_glyph_kinds.bmp.h" // generated from data/pictures/lmd_glyph_kinds.bmp

#include <string_view>

namespace {

// The strip of the glyph kinds becomes the library's bitmap resource when a button first asks for one.
void ButtonBase_RegisterGlyphKinds() {
    static const bool registered = [] {
        gdi::RegisterBitmapResource(kLMDGlyphKindResource, [] {
            return gdi::Bitmap::ReadBmp(
                std::string_view(reinterpret_cast<const char*>(lmd_glyph_kinds_bmp), sizeof(lmd_glyph_kinds_bmp)));
        });
        return true;
    }();
    (void)registered;
}

} // namespace

extern const std::array<std::string, 3> TLMDNormalBtnStyleString = {"", "nbsWin31", "nbsWin40"};

void LMDButtonReadExtStyle(vcl::TReader* Reader, TLMDUserButtonStyle& Style, bool& XP) {
    const std::string ident = Reader->ReadIdent();
    // The themed looks of older forms are the plain looks with the XP switch on.
    if (ident == "ubsWinXP") {
        Style = ubsWin40;
        XP = true;
    } else if (ident == "ubsWinXPCombo") {
        Style = ubsCombo;
        XP = true;
    } else if (ident == "ubsWinXPTool") {
        Style = ubsExplorer;
        XP = true;
    } else if (const int value = EnumTypeInfo(static_cast<TLMDUserButtonStyle*>(nullptr)).ValueOf(ident); value >= 0)
        Style = static_cast<TLMDUserButtonStyle>(value);
}

bool LMDIsXPToolButton(TLMDUserButtonStyle Style) {
    switch (Style) {
    case ubsDelphi:
    case ubsDelphiFlat:
    case ubsFlat:
    case ubsNavigator:
    case ubsExplorer:
    case ubsExplorerColored:
    case ubsOffice:
    case ubsOfficeTransp: return true;
    default: return false;
    }
}

int LMDGetButtonBevel(TLMDUserButtonStyle Style, TLMDButtonState) {
    switch (Style) {
    case ubsWin31: return 3;
    case ubsWin40:
    case ubsDelphi:
    case ubsDelphiFlat:
    case ubsNavigator:
    case ubsIntegrated:
    case ubsWin40Ext: return 2;
    default: return 1;
    }
}

void LMDGetGlyphKind(vcl::TBitmap* Bitmap, TLMDGlyphKind Kind) {
    if (!Bitmap || Kind == gkCustom) return;
    ButtonBase_RegisterGlyphKinds();
    Bitmap->LoadFromResourceID(kLMDGlyphKindResource);
    // The strip's cells are in kind order from gkEllipsis: move the kind's cell to the left and cut the rest.
    if (Kind != gkEllipsis) {
        const int x = (Kind - 1) * kLMDGlyphKindWidth;
        Bitmap->Canvas()->CopyRect({0, 0, kLMDGlyphKindWidth, kLMDGlyphKindHeight}, Bitmap->Canvas(),
                                   {x, 0, x + kLMDGlyphKindWidth, kLMDGlyphKindHeight});
    }
    Bitmap->SetWidth(kLMDGlyphKindWidth);
}

TLMDButtonFaceIndex LMDMMReturnFaceIndex(int ListIndex, int ImageIndex) {
    return {ListIndex, ImageIndex};
}

void LMDMMInitFace(TLMDButtonFaceIndices& Faces) {
    Faces.fill({0, 0});
}

void LMDMMSynchronize(TLMDButtonFaceIndices& Faces, bool MouseOver) {
    Faces[bsDisabledUp] = Faces[bsUp];
    if (MouseOver)
        Faces[bsDragOver] = Faces[bsMouseOver];
    else {
        Faces[bsDragOver] = Faces[bsUp];
        Faces[bsMouseOver] = Faces[bsUp];
    }
    Faces[bsDefaultEd] = Faces[bsUp];
    Faces[bsOptionSet] = Faces[bsDown];
    Faces[bsDropDownOpen] = Faces[bsDown];
    Faces[bsDisabledDown] = Faces[bsDown];
}
