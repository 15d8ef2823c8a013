// The file dialogs as components, answered from the headless backend's script: what the dialog is asked (title,
// filter, folder, name, options, owner), what an accepted one gives back, and that a cancelled one changes nothing.
#include "ControlTestSupport.h"

#include "platform/vcl/Dialogs.h"
#include "platform/wm/Dialogs.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

using Kind = backend::NullBackend::DialogKind;

TEST_F(ControlTest, AnAcceptedSaveDialogGivesTheFileChosenAndTheDialogWasAskedAsDescribed) {
    RegisterClasses<TSaveDialog>();
    Load(R"(object Root: TTestRoot
  object SaveDialog: TSaveDialog
    Title = 'Tickets save as'
    Filter = 'Tickets file(*.Tck)|*.Tck'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]
  end
end
)");
    root()->Show();
    // The request's Owner is checked below against the root's handle, so the root has to be shown
    // and focused before Execute runs.
    root()->SetFocus();
    app.pump();
    auto* dialog = Find<TSaveDialog>("SaveDialog");
    dialog->InitialDir = "/games/Lotto649/";
    Lines events;
    dialog->OnShow = [&](TObject*) { events.push_back("show"); };
    dialog->OnClose = [&](TObject*) { events.push_back("close"); };
    // The answer is queued before Execute, because the headless backend has no user to wait for
    // and takes its reply from the script.
    app.backend().ExpectSaveFile("/games/Lotto649/mine.Tck");
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, "/games/Lotto649/mine.Tck");
    EXPECT_EQ(dialog->Files()->Count(), 1);
    EXPECT_EQ(events, (Lines{"show", "close"}));
    // This refers to the request of the first run only. After the second Execute the test calls
    // back() again instead of reusing the reference.
    const auto& shown = app.backend().Shown().back();
    EXPECT_EQ(shown.Kind, Kind::SaveFile);
    EXPECT_EQ(shown.Caption, "Tickets save as");
    EXPECT_EQ(shown.File.Filter, "Tickets file(*.Tck)|*.Tck");
    EXPECT_EQ(shown.File.InitialDir, "/games/Lotto649/");
    EXPECT_EQ(shown.File.DefaultExt, "");
    EXPECT_EQ(shown.File.Owner, root()->Handle()) << "owned by the active window";
    // Only one bit is tested because the description also sets ofHideReadOnly and ofEnableSizing,
    // so the flags are not expected to equal this one value.
    EXPECT_TRUE(shown.File.Flags & wm::OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(shown.File.Picture);

    // Cancelled: false, and the name stays.
    app.backend().ExpectSaveFile("");
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, "/games/Lotto649/mine.Tck");
    EXPECT_EQ(app.backend().Shown().back().File.FileName, "/games/Lotto649/mine.Tck") << "proposed the last name";
}

TEST_F(ControlTest, OpenDialogsAndPictureDialogsAskTheirKindOfDialog) {
    TOpenDialog open(nullptr);
    open.Title = "Load tickets";
    open.Filter = "Tickets file(*.Tck)|*.Tck";
    open.Options = {ofAllowMultiSelect, ofFileMustExist};
    // With two files chosen, FileName takes the first and Files keeps both in order, so Strings(1)
    // is the second.
    app.backend().ExpectOpenFile({"/a.Tck", "/b.Tck"});
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/a.Tck");
    ASSERT_EQ(open.Files()->Count(), 2);
    EXPECT_EQ(open.Files()->Strings(1), "/b.Tck");
    EXPECT_EQ(app.backend().Shown().back().Kind, Kind::OpenFile);
    // Here the whole value is compared: assigning Options replaces the earlier set, so exactly the
    // two options given may turn into flags.
    EXPECT_EQ(app.backend().Shown().back().File.Flags, wm::OFN_ALLOWMULTISELECT | wm::OFN_FILEMUSTEXIST);
    // An empty list is the scripted cancel. FileName and Files must keep the result of the
    // previous run, hence the count of 2 afterwards.
    app.backend().ExpectOpenFile({});
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.Files()->Count(), 2) << "a cancelled dialog changes nothing";

    // A picture dialog asks for the same kind as a plain save dialog. What tells them apart in the
    // request is File.Picture, which the first test expects to be false.
    TSavePictureDialog picture(nullptr);
    EXPECT_NE(picture.Filter.find("*.bmp"), std::string::npos) << "offers the picture kinds by default";
    picture.Filter = "Bitmaps (*.bmp)|*.bmp";
    app.backend().ExpectSaveFile("/graph.bmp");
    ASSERT_TRUE(picture.Execute());
    EXPECT_EQ(picture.FileName, "/graph.bmp");
    EXPECT_EQ(app.backend().Shown().back().Kind, Kind::SaveFile);
    EXPECT_TRUE(app.backend().Shown().back().File.Picture);
}

} // namespace
} // namespace ctltest
