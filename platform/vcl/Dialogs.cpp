// The file dialogs as components (Dialogs.h).
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Forms.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Input.h"

#include <vector>

namespace vcl {

namespace {

// The dialog flags of the options the window layer's dialogs know.
wm::DWORD Dialogs_FlagsOf(TOpenOptions options) {
    struct Pair {
        TOpenOption option;
        wm::DWORD flag;
    };
    // Options without a pair here, such as ofShowHelp or ofNoValidate, can be set and stored but
    // have no effect on the dialog shown.
    static constexpr Pair kFlags[] = {
        {ofReadOnly, wm::OFN_READONLY},
        {ofOverwritePrompt, wm::OFN_OVERWRITEPROMPT},
        {ofHideReadOnly, wm::OFN_HIDEREADONLY},
        {ofNoChangeDir, wm::OFN_NOCHANGEDIR},
        {ofAllowMultiSelect, wm::OFN_ALLOWMULTISELECT},
        {ofPathMustExist, wm::OFN_PATHMUSTEXIST},
        {ofFileMustExist, wm::OFN_FILEMUSTEXIST},
        {ofCreatePrompt, wm::OFN_CREATEPROMPT},
        {ofNoReadOnlyReturn, wm::OFN_NOREADONLYRETURN},
        {ofNoTestFileCreate, wm::OFN_NOTESTFILECREATE},
        {ofEnableSizing, wm::OFN_ENABLESIZING},
    };
    wm::DWORD flags = 0;
    for (const Pair& p : kFlags)
        if (options.Contains(p.option)) flags |= p.flag;
    return flags;
}

} // namespace

// The defaults repeat the initialisers in the class declaration. Change both together, or a new
// dialog no longer starts with the values described as its defaults.
void TCommonDialog::DescribeClass(TClassBuilder& p) {
    p.Prop("Ctl3D", &TCommonDialog::Ctl3D).Default(true);
    p.Prop("HelpContext", &TCommonDialog::HelpContext).Default(0);
    p.Prop("OnClose", &TCommonDialog::OnClose);
    p.Prop("OnShow", &TCommonDialog::OnShow);
}

// ---- TOpenDialog ----------------------------------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<rtl::TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::DescribeClass(TClassBuilder& p) {
    p.Prop("DefaultExt", &TOpenDialog::DefaultExt);
    p.Prop("FileName", &TOpenDialog::FileName);
    p.Prop("Filter", &TOpenDialog::Filter);
    p.Prop("FilterIndex", &TOpenDialog::FilterIndex).Default(1);
    p.Prop("InitialDir", &TOpenDialog::InitialDir);
    // The same set initialises Options in the class declaration; the two must stay equal.
    p.Prop("Options", &TOpenDialog::Options).Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
    p.Prop("Title", &TOpenDialog::Title);
}

bool TOpenDialog::Execute() {
    return DoExecute(false, false);
}

// Execute of each dialog class comes here with its own pair of switches. The properties are copied
// into the window layer's record, the dialog runs, and the results are copied back only when the
// user accepted.
bool TOpenDialog::DoExecute(bool save, bool picture) {
    wm::FileDialog d;
    d.Owner = wm::GetActiveWindow();
    d.Title = Title;
    d.Filter = Filter;
    d.FilterIndex = FilterIndex;
    d.InitialDir = InitialDir;
    d.DefaultExt = DefaultExt;
    d.Flags = Dialogs_FlagsOf(Options);
    d.FileName = FileName;
    d.Picture = picture;
    // The record is already filled, so an OnShow handler that changes Title or Filter affects the
    // next Execute, not this one. DoClose runs after a cancelled dialog as well as an accepted
    // one.
    DoShow();
    const bool accepted = save ? wm::GetSaveFileName(d) : wm::GetOpenFileName(d);
    DoClose();
    // A cancelled dialog leaves FileName, FilterIndex and the list of files as the last accepted
    // Execute left them.
    if (!accepted) return false;
    FileName = d.FileName;
    FilterIndex = d.FilterIndex;
    files_->Clear();
    for (const std::string& f : d.Files) files_->Add(f);
    // When the window layer reports only FileName, the list still gets that one name, so callers
    // can read Files() after a single choice too.
    if (d.Files.empty() && !d.FileName.empty()) files_->Add(d.FileName);
    return true;
}

bool TSaveDialog::Execute() {
    return DoExecute(true, false);
}

// ---- picture dialogs ------------------------------------------------------------------------------------------------

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) {
    // Descriptions and patterns alternate between the bars, and patterns of one entry are parted
    // by semicolons. The first entry covers all the kinds, and FilterIndex starts at 1, so it is
    // the one shown at first.
    Filter = "All (*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico|Bitmaps (*.bmp)|*.bmp|"
             "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Icons (*.ico)|*.ico";
}

bool TOpenPictureDialog::Execute() {
    return DoExecute(false, true);
}

bool TSavePictureDialog::Execute() {
    return DoExecute(true, true);
}

// ---- messages -------------------------------------------------------------------------------------------------------

void ShowMessage(const std::string& Msg) {
    // Without an application object the box is shown directly, owned by the active window.
    if (Application) {
        Application->MessageBox(Msg, "", wm::MB_OK);
        return;
    }
    wm::MessageBox(wm::GetActiveWindow(), Msg.c_str(), "", wm::MB_OK);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    (void)HelpCtx;
    struct Kind {
        const char* title;
        wm::UINT icon;
    };
    // Indexed by TMsgDlgType, so the rows must keep the order of that enumeration. The null title
    // belongs to mtCustom and is replaced by the application's title, or by an empty one when
    // there is no application.
    static constexpr Kind kKinds[] = {{"Warning", wm::MB_ICONWARNING},
                                      {"Error", wm::MB_ICONERROR},
                                      {"Information", wm::MB_ICONINFORMATION},
                                      {"Confirm", wm::MB_ICONQUESTION},
                                      {nullptr, 0}};
    // The answers in the order of TMsgDlgBtn.
    static constexpr int kAnswers[] = {wm::IDYES,   wm::IDNO,     wm::IDOK,  wm::IDCANCEL,  wm::IDABORT,
                                       wm::IDRETRY, wm::IDIGNORE, wm::IDALL, wm::IDNOTOALL, wm::IDYESTOALL};
    std::vector<int> answers;
    // The loop runs through the enumeration, not the order in which the caller named the buttons:
    // a set of mbOK and mbNo gives IDNO, then IDOK. The button's number is also the index into
    // kAnswers.
    for (int b = mbYes; b <= mbYesToAll; ++b)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(b))) answers.push_back(kAnswers[b]);
    // OK wins over Yes when both are offered. A set with neither, such as mbRetry and mbCancel,
    // passes 0, which names no button and leaves the choice to the box.
    const int defaultAnswer = Buttons.Contains(mbOK) ? wm::IDOK : Buttons.Contains(mbYes) ? wm::IDYES : 0;
    const Kind& kind = kKinds[DlgType];
    const std::string title = kind.title ? kind.title : Application ? Application->Title() : std::string();
    wm::HWND owner = wm::GetActiveWindow();
    // With no active window the main form owns the box, but only if its window already exists.
    if (!owner && Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
        owner = Application->MainForm()->Handle();
    return wm::QuestionBox(owner, Msg.c_str(), title.c_str(), kind.icon, answers, defaultAnswer);
}

} // namespace vcl
