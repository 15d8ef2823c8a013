// The file dialogs as components (TOpenDialog, TSaveDialog and their picture variants): what a form describes
// (title, filter, initial folder, file name, default extension, options) and Execute, which shows the window layer's
// dialog (platform/wm/Dialogs.h) owned by the active window and, when the user accepts, takes what was chosen; and
// ShowMessage, the plain message.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Sets.h"
#include "platform/vcl/Classes.h"

#include <memory>
#include <string>

namespace vcl {

class TCommonDialog : public TComponent {
    VCL_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
    static void DescribeClass(TClassBuilder& p);

    bool Ctl3D = true;
    int HelpContext = 0;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

    // Shows the dialog; true when the user accepted it.
    virtual bool Execute() = 0;

protected:
    virtual void DoShow() { OnShow(this); }
    virtual void DoClose() { OnClose(this); }
};

VCL_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
         ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
         ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
         ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden)
using TOpenOptions = rtl::TSet<TOpenOption>;

class TOpenDialog : public TCommonDialog {
    VCL_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;
    static void DescribeClass(TClassBuilder& p);

    std::string Title;
    // Pairs of description and patterns: "Tickets file(*.Tck)|*.Tck".
    std::string Filter;
    // 1-based; after Execute the filter the user ended with.
    int FilterIndex = 1;
    std::string InitialDir;
    // Added to a name typed without an extension (empty: nothing is added).
    std::string DefaultExt;
    // In: the name proposed; after an accepted Execute: the file chosen (the first of several).
    std::string FileName;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
    // After an accepted Execute: every file chosen.
    rtl::TStrings* Files() const { return files_.get(); }

    bool Execute() override;

protected:
    // The window layer's dialog: open or save, and whether the file chosen is previewed as a picture.
    bool DoExecute(bool save, bool picture);

private:
    std::unique_ptr<rtl::TStringList> files_;
};

class TSaveDialog : public TOpenDialog {
    VCL_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
    bool Execute() override;
};

// The open dialog that previews the picture chosen; its filter offers the kinds of picture the program reads.
class TOpenPictureDialog : public TOpenDialog {
    VCL_CLASS(TOpenPictureDialog, TOpenDialog)
public:
    explicit TOpenPictureDialog(TComponent* AOwner);
    bool Execute() override;
};

class TSavePictureDialog : public TOpenPictureDialog {
    VCL_CLASS(TSavePictureDialog, TOpenPictureDialog)
public:
    explicit TSavePictureDialog(TComponent* AOwner) : TOpenPictureDialog(AOwner) {}
    bool Execute() override;
};

// A message box with one OK button and no icon, titled with the application's title, owned by the active form.
void ShowMessage(const std::string& Msg);

// The kinds of question box: each gives its title ("Warning", "Error", "Information", "Confirm"; the application's
// title for mtCustom) and its icon (none for mtCustom).
VCL_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)
// The standard answers; a box shows the buttons of a set in this order.
VCL_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll)
using TMsgDlgButtons = rtl::TSet<TMsgDlgBtn>;

// A question box owned by the active form (else the main form) offering the buttons of Buttons, and the answer
// chosen as a modal result (mrYes, mrAll ...). Enter chooses OK when offered, else Yes, else the first button; Esc
// chooses Cancel, else No, else OK (wm::QuestionBox). HelpCtx is kept for callers written against the framework;
// there is no help system.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);

} // namespace vcl
