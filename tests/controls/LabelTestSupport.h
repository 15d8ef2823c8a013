// What the label tests share: a headless form with one label named "L" and the colours of their pictures.
#pragma once

#include "LibraryControlsTestSupport.h"

#include <string>

namespace bases_test {

inline const gdi::testing::Legend kLabelLegend{{gdi::clBtnFace, '.'}, {gdi::clBlack, '#'},
                                               {gdi::clWhite, 'w'},   {gdi::clGray, 's'},
                                               {gdi::clRed, 'r'},     {static_cast<gdi::TColor>(0x7F7FFF), 'p'}};
// (the last: half way from red to white)

class LabelTest : public LibraryControlsTest {
protected:
    TLMDLabel* ShowLabel(const std::string& Lines) {
        Show(LabelForm("TLMDLabel", Lines));
        return Find<TLMDLabel>("L");
    }
};

} // namespace bases_test
