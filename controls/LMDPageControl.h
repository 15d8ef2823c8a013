// The library's page control and tab sheet: the framework's, with one difference: a tab sheet erases its
// background through the theme (the parent's background) when the application's themes are on, which never happens
// on this platform; otherwise it erases as the framework's sheet does, in its colour. The program's windows hold 3
// page controls with 19 sheets between them, whose OnShow handlers fill the pages.
#pragma once

#include "platform/vcl/PageControl.h"

class TLMDPageControl : public vcl::TPageControl {
    VCL_CLASS(TLMDPageControl, vcl::TPageControl)
public:
    explicit TLMDPageControl(vcl::TComponent* AOwner);
};

class TLMDTabSheet : public vcl::TTabSheet {
    VCL_CLASS(TLMDTabSheet, vcl::TTabSheet)
public:
    explicit TLMDTabSheet(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

protected:
    void WMEraseBkgnd(vcl::TMessage& Message);
    void WMThemeChanged(vcl::TMessage& Message);
};
