// TLMDComboBox: the library's combo box as forms place it; it publishes TLMDCustomComboBox and adds nothing.
#pragma once

#include "controls/LMDCustomComboBox.h"

class TLMDComboBox : public TLMDCustomComboBox {
    VCL_CLASS(TLMDComboBox, TLMDCustomComboBox)
public:
    using TLMDCustomComboBox::TLMDCustomComboBox;
    static void DescribeClass(vcl::TClassBuilder& p);
};
