// The demonstration form of the standard controls through the Qt backend: shown in a Qt window with the pixels the
// layer drew, worked with Qt's own mouse and keys, its combo box's list a popup of its own.
#include "QtFormSupport.h"

#include "StdControlsDemo.form.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"

namespace qt_test {
namespace {

using namespace vcl;

class QtStdControls : public QtFormTest {
protected:
    QtStdControls() {
        RegisterClasses<TForm, TEdit, TMemo, TComboBox, TButton, TCheckBox, TRadioButton, TListBox, TGroupBox, TLabel,
                        TPanel, TBevel, TSplitter, TImage, TSpeedButton, TBitBtn, TCheckListBox, TImageList>();
        form_ = New<TForm>(application);
        ReadComponentDescription(form_, StdControlsDemo_form, "StdControlsDemo.form");
    }
    template <class T> T* Find(const char* name) { return dynamic_cast<T*>(form_->FindComponent(name)); }

    TForm* form_ = nullptr;
};

TEST_F(QtStdControls, TheDemonstrationFormShowsAndWorksThroughQt) {
    form_->Show();
    ASSERT_TRUE(qt::WaitShown(form_->Handle()));
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(form_->Handle());
    gdi::testing::SaveTestPng(shown, "stdctrls_demo_qt");
    // The display shows what the layer drew in the client area.
    auto* edit = Find<TEdit>("NameEdit");
    const TPoint editAt = edit->ClientToScreen({0, 0});
    const TPoint clientAt = form_->ClientToScreen({0, 0});
    const gdi::Bitmap* surface = qt::Surface(form_->Handle());
    ASSERT_NE(surface, nullptr);
    TRect window;
    GetWindowRect(form_->Handle(), &window);
    const int sx = clientAt.X - window.Left, sy = clientAt.Y - window.Top;
    for (TPoint p : {TPoint{editAt.X - clientAt.X + 5, editAt.Y - clientAt.Y + 5}, TPoint{20, 20}, TPoint{300, 200}})
        EXPECT_EQ(shown.GetPixel(p.X, p.Y), surface->GetPixel(sx + p.X, sy + p.Y)) << p.X << "," << p.Y;

    // Qt's mouse and keys: into the edit field, then the combo box's list dropped down and an item chosen.
    qt::Click(edit->ClientToScreen({80, 5}));
    pump();
    qt::KeyClick(form_->Handle(), "X");
    pump();
    EXPECT_EQ(edit->Text(), "Edit fieldx");
    auto* combo = Find<TComboBox>("Combo2");
    qt::Click(combo->ClientToScreen({10, 5}));
    pump();
    ASSERT_TRUE(combo->DroppedDown());
    ASSERT_TRUE(qt::WaitShown(combo->ListHandle()));
    gdi::testing::SaveTestPng(qt::GrabWindow(combo->ListHandle()), "stdctrls_demo_qt_dropdown");
    TRect list;
    GetWindowRect(combo->ListHandle(), &list);
    const int itemHeight = static_cast<int>(SendMessage(combo->ListHandle(), LB_GETITEMHEIGHT, 0, 0));
    qt::Click({list.Left + 10, list.Top + 1 + 4 * itemHeight + 3});
    pump();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "May");
}

} // namespace
} // namespace qt_test
