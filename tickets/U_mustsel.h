// The rule editor of "Must Contain Numbers" (filter 21): TfrmRuleEditor's design (RuleEditor.h) with its own
// description (U_mustsel.form) and help text.
#pragma once

#include "tickets/RuleEditor.h"

class TfrmMustsel : public TfrmRuleEditor {
    VCL_CLASS(TfrmMustsel, TfrmRuleEditor)
public:
    explicit TfrmMustsel(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder&) {}
};

// The editor of the last Edit click while it is open; nullptr otherwise.
extern TfrmMustsel* frmMustsel;
