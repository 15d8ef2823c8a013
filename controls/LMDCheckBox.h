// TLMDCheckBox: the library's check box as forms place it; it publishes TLMDCustomCheckBox and adds nothing. The
// program finds its check boxes by this exact class name.
#pragma once

#include "controls/LMDCustomCheckBox.h"

class TLMDCheckBox : public TLMDCustomCheckBox {
    VCL_CLASS(TLMDCheckBox, TLMDCustomCheckBox)
public:
    using TLMDCustomCheckBox::TLMDCustomCheckBox;
    static void DescribeClass(vcl::TClassBuilder& p);
};
