// The button vocabulary every button of the library shares: the face states and the looks of a button face, the
// built-in glyph kinds, where a drop-down arrow sits beside a caption, and a few routines over them: reading the
// older stored style properties, the bevel width of a face, the built-in glyphs, and the face indices of the
// multimedia buttons and the face controller. The face drawing (Lmdutils.h) and the button layout
// (LMDButtonLayout.h) use them; the per-state glyph images are in LMDGlyph.h.
#pragma once

#include "platform/vcl/System.h"

#include <array>
#include <cstdint>
#include <string>

namespace vcl {
class TBitmap;
class TReader;
} // namespace vcl

VCL_ENUM(TLMDButtonState, bsUp, bsDisabledUp, bsMouseOver, bsOptionSet, bsDown, bsDragOver, bsDropDownOpen,
         bsDisabledDown, bsDefaultEd)
VCL_ENUM(TLMDUserButtonStyle, ubsWin31, ubsWin40, ubsDelphi, ubsDelphiFlat, ubsFlat, ubsFlatUnColored, ubsNavigator,
         ubsExplorer, ubsExplorerColored, ubsIntegrated, ubsCombo, ubsOffice, ubsOfficeTransp, ubsWin40Ext)
// The older style property "Style", still accepted when a stored form is read.
VCL_ENUM(TLMDNormalButtonStyle, nbsAutoDetect, nbsWin31, nbsWin40)
// A built-in glyph instead of the user's bitmap (gkCustom).
VCL_ENUM(TLMDGlyphKind, gkCustom, gkEllipsis, gkFile, gkFolder, gkCalculator, gkCalender, gkSearch, gkColor, gkFont)
VCL_ENUM(TLMDArrowPosition, apRightText, apLeftText, apRightGlyph, apLeftGlyph)
// How the state images a glyph bitmap lacks are made: gsExplorer shows the glyph grey until the mouse is over it.
VCL_ENUM(TLMDGlyphStyle, gsStandard, gsExplorer)

inline constexpr int kLMDButtonStateCount = 9;

// The number of images side by side in a glyph bitmap (1 to 5 when stored).
using TLMDNumGlyphs = uint8_t;

// Which bitmap of a face image list (ListIndex) and which image in it (ImageIndex) a face state shows.
struct TLMDButtonFaceIndex {
    int32_t ListIndex = 0;
    int32_t ImageIndex = 0;
    friend bool operator==(const TLMDButtonFaceIndex&, const TLMDButtonFaceIndex&) = default;
};
using TLMDButtonFaceIndices = std::array<TLMDButtonFaceIndex, kLMDButtonStateCount>;

// The type of the ButtonFace property through which a design tool opens its face editor; it stores nothing.
class TLMDButtonFace : public vcl::TObject {
    VCL_CLASS(TLMDButtonFace, vcl::TObject)
};

// Indexed by TLMDNormalButtonStyle.
extern const std::array<std::string, 3> TLMDNormalBtnStyleString;

// Names of the stored (non-published) face properties of the multimedia buttons and the face controller.
inline constexpr const char* IDS_BUTTONFACE = "ButtonFace";
inline constexpr const char* IDS_BUTTONFACEINDICES = "ButtonFaceIndices";
inline constexpr const char* IDS_BUTTONFACEINDICESNEW = "ButtonFaceIndicesNew";
inline constexpr const char* IDS_BUTTONFACEINDICESNEW2 = "ButtonFaceIndicesNew2";
inline constexpr const char* IDS_BUTTONFACETRANSCOL = "ButtonFaceTransCol";
inline constexpr const char* IDS_BUTTONFACETRANSCOLNEW = "ButtonFaceTransColNew";
inline constexpr const char* IDS_TRANSPARENT = "Transparent";
inline constexpr const char* IDS_UNCOLORMAIN = "UnColorMain";

// The number of the built-in glyph strip: eight 13 x 14 cells, gkEllipsis to gkFont, 104 x 14 pixels.
inline constexpr int kLMDGlyphKindResource = 16546;
inline constexpr int kLMDGlyphKindWidth = 13;
inline constexpr int kLMDGlyphKindHeight = 14;

// Reads one identifier of an older stored "ExtStyle": the three themed names set the style and switch XP on, any
// other style name sets the style alone. A name that is no style leaves both as they were (the form still loads).
void LMDButtonReadExtStyle(vcl::TReader* Reader, TLMDUserButtonStyle& Style, bool& XP);
// The styles whose split halves and drop-down arrow are drawn as tool buttons are when themed.
bool LMDIsXPToolButton(TLMDUserButtonStyle Style);
// The bevel width of a face in pixels; the state does not change it.
int LMDGetButtonBevel(TLMDUserButtonStyle Style, TLMDButtonState State);
// Fills the bitmap with the built-in 13 x 14 glyph of the kind (nothing for a nil bitmap or gkCustom).
void LMDGetGlyphKind(vcl::TBitmap* Bitmap, TLMDGlyphKind Kind);

TLMDButtonFaceIndex LMDMMReturnFaceIndex(int ListIndex, int ImageIndex);
void LMDMMInitFace(TLMDButtonFaceIndices& Faces);
// Fills the states without a face of their own from bsUp, bsDown and, with MouseOver, bsMouseOver.
void LMDMMSynchronize(TLMDButtonFaceIndices& Faces, bool MouseOver);
