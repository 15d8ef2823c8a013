// The rule editor of "Number Groups" (filter 20): TfrmRuleEditor's design (RuleEditor.h) with its own description
// (U_NumberList.form) and help text.
#pragma once

#include "tickets/RuleEditor.h"

class TfrmNuList : public TfrmRuleEditor {
    VCL_CLASS(TfrmNuList, TfrmRuleEditor)
public:
    explicit TfrmNuList(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder&) {}
};

// The editor of the last Edit click while it is open; nullptr otherwise.
extern TfrmNuList* frmNuList;
