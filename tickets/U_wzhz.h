// The rule editor of "Sum (Specify Position )" (filter 22): TfrmRuleEditor's design (RuleEditor.h) with its own
// description (U_wzhz.form) and help text.
#pragma once

#include "tickets/RuleEditor.h"

class TfrmWzhz : public TfrmRuleEditor {
    VCL_CLASS(TfrmWzhz, TfrmRuleEditor)
public:
    explicit TfrmWzhz(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder&) {}
};

// The editor of the last Edit click while it is open; nullptr otherwise.
extern TfrmWzhz* frmWzhz;
