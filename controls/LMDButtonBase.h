// The button vocabulary every button of the library shares: the face states and the looks of a button face, and
// where a drop-down arrow sits beside a caption. The face drawing (Lmdutils.h) and the button layout
// (LMDButtonLayout.h) use them; the buttons themselves come later.
#pragma once

#include "platform/vcl/System.h"

VCL_ENUM(TLMDButtonState, bsUp, bsDisabledUp, bsMouseOver, bsOptionSet, bsDown, bsDragOver, bsDropDownOpen,
         bsDisabledDown, bsDefaultEd)
VCL_ENUM(TLMDUserButtonStyle, ubsWin31, ubsWin40, ubsDelphi, ubsDelphiFlat, ubsFlat, ubsFlatUnColored, ubsNavigator,
         ubsExplorer, ubsExplorerColored, ubsIntegrated, ubsCombo, ubsOffice, ubsOfficeTransp, ubsWin40Ext)
VCL_ENUM(TLMDArrowPosition, apRightText, apLeftText, apRightGlyph, apLeftGlyph)
