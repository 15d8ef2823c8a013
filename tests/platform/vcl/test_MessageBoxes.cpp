// The program's message boxes through each way it shows them (the window layer's MessageBox owned by a window or by
// none, the application's, ShowMessage), answered from the script: the text and title as given (full-width characters
// included), the buttons and icon asked, the answer returned.
#include "FormTestSupport.h"

#include "platform/vcl/Dialogs.h"
#include "platform/wm/Dialogs.h"

namespace formtest {
namespace {

// Table test: each row holds a call that shows a box, the scripted answer, and the caption, text
// and type the backend should have recorded. A new way of showing a box needs only a new row.
TEST_F(FormTest, TheProgramsMessageBoxesReachTheBackendAsAskedAndAnswer) {
    TTestForm* owner = TTestForm::Make(application, "object Editor: TTestForm\nend\n");
    owner->Show();
    // Has to come before the loop, because the ShowMessage row passes no caption and expects this
    // title in its place.
    application->SetTitle("Morvenna");
    struct Case {
        const char* what;
        // Runs in the loop, not while the table is built, so the answer can be scripted first. The
        // lambdas that capture do so by reference, so owner must live until the loop ends.
        std::function<int()> show;
        int answer;
        const char* caption;
        const char* text;
        wm::UINT type;
    } cases[] = {
        {"replace, owned by the editor",
         [&] {
             return wm::MessageBox(owner->Handle(), "The file has exist, replace? ", "Replace?",
                                   wm::MB_YESNO | wm::MB_ICONWARNING);
         },
         wm::IDNO, "Replace?", "The file has exist, replace? ", wm::MB_YESNO | wm::MB_ICONWARNING},
        {"grid export, no owner, full-width colon and question mark",
         [] {
             return wm::MessageBox(nullptr, "File：/tmp/a.txtExists Replace ？", "Tip!",
                                   wm::MB_YESNO | wm::MB_ICONWARNING);
         },
         wm::IDYES, "Tip!", "File：/tmp/a.txtExists Replace ？", wm::MB_YESNO | wm::MB_ICONWARNING},
        {"the application's, information icon",
         [&] {
             return application->MessageBox("Some numbers is empty, Please input in it!", "Empty!",
                                            wm::MB_OK | wm::MB_ICONINFORMATION);
         },
         wm::IDOK, "Empty!", "Some numbers is empty, Please input in it!", wm::MB_OK | wm::MB_ICONINFORMATION},
        {"error icon",
         [&] {
             return application->MessageBox("You have no install printer, please install the printer!", "Error!",
                                            wm::MB_OK | wm::MB_ICONERROR);
         },
         wm::IDOK, "Error!", "You have no install printer, please install the printer!", wm::MB_OK | wm::MB_ICONERROR},
        {"ShowMessage: the title, one OK button, no icon",
         [] {
             // ShowMessage hands back no answer, so the lambda returns IDOK itself; this row
             // really rests on the caption, text and type checks below.
             ShowMessage("The Tickets is empty,Can't set default value!");
             return wm::IDOK;
         },
         wm::IDOK, "Morvenna", "The Tickets is empty,Can't set default value!", wm::MB_OK},
    };
    for (const Case& c : cases) {
        // The answer must be queued before c.show(), since the box is answered from the script
        // inside that call.
        app.backend().ExpectMessageBox(c.answer);
        EXPECT_EQ(c.show(), c.answer) << c.what;
        // The last record is the box this row has just shown.
        const auto& shown = app.backend().Shown().back();
        EXPECT_EQ(shown.Caption, c.caption) << c.what;
        EXPECT_EQ(shown.Text, c.text) << c.what;
        EXPECT_EQ(shown.Type, c.type) << c.what;
    }
    Free(owner);
}

TEST_F(FormTest, MessageDlgShowsItsButtonsInTheFrameworksOrderUnderTheTitleAndIconOfItsKind) {
    TTestForm* owner = TTestForm::Make(application, "object Editor: TTestForm\nend\n");
    owner->Show();
    application->SetTitle("Morvenna");
    struct Case {
        TMsgDlgType type;
        // A set, so the order written in a row carries no meaning: {mbAll, mbNo, mbYes} must still
        // appear as Yes, No, All.
        TMsgDlgButtons buttons;
        const char* caption;
        wm::UINT icon;
        std::vector<int> answers; // as the box shows them
        // In each row this is the first of the answers, such as IDNO for No, NoToAll, YesToAll.
        int defaultAnswer;
    };
    const Case cases[] = {
        {mtError, {mbAll, mbNo, mbYes}, "Error", wm::MB_ICONERROR, {wm::IDYES, wm::IDNO, wm::IDALL}, wm::IDYES},
        {mtConfirmation,
         {mbYes, mbNo, mbCancel, mbAll},
         "Confirm",
         wm::MB_ICONQUESTION,
         {wm::IDYES, wm::IDNO, wm::IDCANCEL, wm::IDALL},
         wm::IDYES},
        {mtWarning, {mbCancel, mbOK}, "Warning", wm::MB_ICONWARNING, {wm::IDOK, wm::IDCANCEL}, wm::IDOK},
        {mtInformation,
         {mbAbort, mbRetry, mbIgnore},
         "Information",
         wm::MB_ICONINFORMATION,
         {wm::IDABORT, wm::IDRETRY, wm::IDIGNORE},
         wm::IDABORT},
        {mtCustom, {mbYesToAll, mbNoToAll, mbNo}, "Morvenna", 0, {wm::IDNO, wm::IDNOTOALL, wm::IDYESTOALL}, wm::IDNO},
    };
    for (const Case& c : cases) {
        // Each answer comes back as the modal result of the same number.
        for (int answer : c.answers) {
            // One box is shown per answer, so the first row shows three, and the look of the box
            // is checked again each time.
            app.backend().ExpectMessageBox(answer);
            EXPECT_EQ(MessageDlg("Ignore error?", c.type, c.buttons), answer) << c.caption;
            const auto& shown = app.backend().Shown().back();
            EXPECT_EQ(shown.Caption, c.caption);
            EXPECT_EQ(shown.Text, "Ignore error?");
            // The type must equal the icon alone, 0 for mtCustom; the buttons are recorded in
            // Answers instead.
            EXPECT_EQ(shown.Type, c.icon) << c.caption;
            EXPECT_EQ(shown.Answers, c.answers) << c.caption;
            EXPECT_EQ(shown.DefaultAnswer, c.defaultAnswer) << c.caption;
        }
    }
    // The loop compares with the window layer's numbers; these lines tie the mr constants to them,
    // so a caller may test a MessageDlg result against mrAll.
    EXPECT_EQ(mrAll, wm::IDALL);
    EXPECT_EQ(mrNoToAll, wm::IDNOTOALL);
    EXPECT_EQ(mrYesToAll, wm::IDYESTOALL);
    Free(owner);
}

} // namespace
} // namespace formtest
