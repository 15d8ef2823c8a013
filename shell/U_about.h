// The about box: the program's title, its picture, a notice, the version, the web and e-mail addresses (from the
// installation's "web.ini"; a click opens them) and "Ok(&Y)". Made at start and shown modally by the main window's
// About command; closing hides it for the next time. Ctrl+Y, whatever control has the focus, shows the contact box.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TfrmAbout : public vcl::TForm {
    VCL_CLASS(TfrmAbout, vcl::TForm)
public:
    // The address labels show what "web.ini" gives (the description's texts where it gives nothing).
    explicit TfrmAbout(vcl::TComponent* AOwner);
    ~TfrmAbout() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TImage* Image1 = nullptr;
    vcl::TLabel* Label1 = nullptr; // the title
    vcl::TLabel* Label2 = nullptr; // the notice
    vcl::TLabel* Label3 = nullptr; // the version
    vcl::TLabel* Label4 = nullptr; // "Web site:"
    vcl::TLabel* Label5 = nullptr; // the web address
    vcl::TLabel* Label6 = nullptr; // "E-mail:"
    vcl::TLabel* Label7 = nullptr; // the e-mail address
    vcl::TBitBtn* BitBtn1 = nullptr;

    // Opens the address the label shows; "mailto:" and the address for the e-mail label. Nothing shows when the
    // desktop cannot open it.
    void Label5Click(vcl::TObject* Sender);
    void Label7Click(vcl::TObject* Sender);
    void BitBtn1Click(vcl::TObject* Sender);
    // Ctrl+Y (other modifiers not looked at): the contact box, modally.
    void FormKeyDown(vcl::TObject* Sender, uint16_t& Key, vcl::TShiftState Shift);
};

extern TfrmAbout* frmAbout;
