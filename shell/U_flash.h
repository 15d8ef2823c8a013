// The splash window: shown while the program starts, over the middle of the desktop without a frame. Two pictures
// fill it; the upper one takes the clicks and opens the maker's web site, the lower one (under it) would close the
// splash. Closing frees the window.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class Tfrmflash : public vcl::TForm {
    VCL_CLASS(Tfrmflash, vcl::TForm)
public:
    explicit Tfrmflash(vcl::TComponent* AOwner);
    ~Tfrmflash() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TImage* Image1 = nullptr; // lower picture
    vcl::TImage* Image2 = nullptr; // upper picture, hand cursor

    // Opens the maker's web site (AppDir's "web.ini"); nothing shows when it cannot be opened.
    void Image2Click(vcl::TObject* Sender);
    // Closes the splash.
    void Image1Click(vcl::TObject* Sender);
    // Every close frees the window.
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

extern Tfrmflash* frmflash;
