// What the tests of the library's control bases, panels, scroll box and page control share: a headless window layer
// with the framework's application object, a form that loads a description given to it and logs its handlers
// ("<what> <name>" into Log()), test classes that publish the library's panel bases (which publish nothing
// themselves), a graphic control that logs its paints, a face controller that answers with settings objects a test
// sets, and a theme library a test can pretend is there.
#pragma once

#include "controls/LMDBevel.h"
#include "controls/LMDCustomBevelPanel.h"
#include "controls/LMDCustomPanelFill.h"
#include "controls/LMDCustomParentPanel.h"
#include "controls/LMDFaceController.h"
#include "controls/LMDGraphicControl.h"
#include "controls/LMDImageList.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDScrollBox.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/wm/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bases_test {

using namespace vcl;
using Lines = std::vector<std::string>;

Lines& Log();

// A drag handler's line of the log: what, the control, the point and the other control ("drop P 20,20 from L").
std::string DragLine(const char* What, TObject* Sender, int X, int Y, const char* Word, TObject* Other);
// "drag-enter", "drag-leave" or "drag-move".
const char* DragStateWord(TDragState State);

// A form made from a description; its published handlers log what they hear.
class TBasesForm : public TForm {
    VCL_CLASS(TBasesForm, TForm)
public:
    explicit TBasesForm(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);
    static TBasesForm* Make(std::string_view Description);

    void SheetShow(TObject* Sender);
    void SheetHide(TObject* Sender);
    void Entered(TObject* Sender);
    void Exited(TObject* Sender);
    void AfterEnter(TObject* Sender);
    void AfterExit(TObject* Sender);
    void Moved(TObject* Sender);
    void Scrolled(TObject* Sender);
    void Painted(TObject* Sender);
    // A drag: "drag-enter" / "drag-move" / "drag-leave" (accepted), "drop", "start-drag" and "end-drag", followed by
    // the point and the other control ("drop P 20,20 from L").
    void DraggedOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void DroppedOn(TObject* Sender, TObject* Source, int X, int Y);
    void DragStarted(TObject* Sender, TDragObject*& DragObject);
    void DragEnded(TObject* Sender, TObject* Target, int X, int Y);
};

// The panel bases, published for descriptions as the library's concrete panels publish them.
class TTestBevelPanel : public TLMDCustomBevelPanel {
    VCL_CLASS(TTestBevelPanel, TLMDCustomBevelPanel)
public:
    using TLMDCustomBevelPanel::TLMDCustomBevelPanel;
    static void DescribeClass(TClassBuilder& p);
};
class TTestParentPanel : public TLMDCustomParentPanel {
    VCL_CLASS(TTestParentPanel, TLMDCustomParentPanel)
public:
    using TLMDCustomParentPanel::TLMDCustomParentPanel;
    static void DescribeClass(TClassBuilder& p);
};
class TTestFillPanel : public TLMDCustomPanelFill {
    VCL_CLASS(TTestFillPanel, TLMDCustomPanelFill)
public:
    using TLMDCustomPanelFill::TLMDCustomPanelFill;
    static void DescribeClass(TClassBuilder& p);
    using TLMDCustomPanelFill::Canvas;
};

// A graphic control with a bevel that logs "paint <name>" each time it paints (after the bevel), and its bounds
// changes as "bounds <name> pos", "bounds <name> size" or "bounds <name> pos size".
class TTestGraphic : public TLMDGraphicControl {
    VCL_CLASS(TTestGraphic, TLMDGraphicControl)
public:
    using TLMDGraphicControl::TLMDGraphicControl;
    static void DescribeClass(TClassBuilder& p);
    // Not empty: it has something of its own to paint.
    bool Content = false;
    bool GetEmpty() override { return !Content; }
    using TLMDGraphicControl::CheckOptimized;

protected:
    void Paint() override;
    void BoundsChange(TLMDBoundsChangeStates State) override;
};

// Answers with the settings objects the test gives it (nullptr: none), and with the control's own values otherwise.
class TFakeFaceController : public TLMDFaceController {
    VCL_CLASS(TFakeFaceController, TLMDFaceController)
public:
    using TLMDFaceController::TLMDFaceController;
    TLMDBevel* Bevel = nullptr;
    TFont* Font = nullptr;
    TLMDFillObject* Fill = nullptr;
    TLMD3DCaption* Font3D = nullptr;
    TLMDBitmapEffectObject* BackFX = nullptr;
    TLMDBevel* GetBevel(TControl*) override { return Bevel; }
    TFont* GetFont(TControl*) override { return Font; }
    TLMDFillObject* GetFillObject(TControl*) override { return Fill; }
    TLMD3DCaption* GetFont3D(TControl*) override { return Font3D; }
    TLMDBitmapEffectObject* GetBackFX(TControl*) override { return BackFX; }
};

// Pretends, while it lives, that the theme library is there and (with Active) a theme is active; the
// parent-background routine records the windows it was asked to draw for and answers Result.
class FakeThemes {
public:
    explicit FakeThemes(bool Active = true);
    ~FakeThemes();
    FakeThemes(const FakeThemes&) = delete;
    FakeThemes& operator=(const FakeThemes&) = delete;
    static std::vector<wm::HWND>& ParentBackgroundCalls();
    static int32_t& Result();

private:
    bool available_;
    bool (*active_)();
    int32_t (*parentBackground_)(wm::HWND, gdi::HDC, const gdi::TRect*);
};

// Registers the classes the tests' descriptions name.
void RegisterTestClasses();

// A control's window rectangle in the surface of its top-level window, and the pixels of a part of it (all of it when
// Rect is null) there as letters.
gdi::TRect WindowInSurface(TWinControl* Control);
// The pixels of an area of a surface, or of a part of it (Rect, in the area's own coordinates), as letters.
std::string AreaGrid(const gdi::Bitmap& Surface, const gdi::TRect& Area, const gdi::testing::Legend& Legend,
                     const gdi::TRect* Rect = nullptr);
std::string WindowGrid(const gdi::Bitmap& Surface, TWinControl* Control, const gdi::testing::Legend& Legend,
                       const gdi::TRect* Rect = nullptr);
// Saves an area of a surface as a test picture, each pixel Scale x Scale, for looking at.
void SaveAreaPng(const gdi::Bitmap& Surface, const gdi::TRect& Area, std::string_view Name, int Scale);

// A 2 x 2 image list picture: red, lime / blue, yellow, as the image list's first image.
TLMDImageList* MakeCheckerList(TComponent* Owner);

// What the fixtures that show one form of a description share: the headless window layer, input through its
// queue, the application with its title, the form and its surface. TForm::Make makes the form.
template <class TForm> class FormFixture : public ::testing::Test {
public:
    template <class T> T* Find(const std::string& name) {
        auto* c = dynamic_cast<T*>(form_->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TForm* form() const { return form_; }
    // The form's surface.
    gdi::Bitmap& surface() {
        gdi::Bitmap* s = app.surface(form_->Handle());
        EXPECT_NE(s, nullptr);
        return *s;
    }

    wm::testing::HeadlessApp app;
    wm::testing::InputInjector input{app};
    TApplication* application = nullptr;

protected:
    explicit FormFixture(const char* Title) : application(new TApplication(nullptr)) { application->SetTitle(Title); }
    ~FormFixture() override {
        Free(form_);
        Free(application);
    }
    // Makes the form from the description (freeing the last one), shows it and lets it paint.
    TForm* ShowForm(std::string_view Description) {
        Free(form_);
        form_ = TForm::Make(Description);
        form_->Show();
        app.pump();
        return form_;
    }
    // Makes the shown form the active window, as a user's click would, and lets that settle.
    void ActivateForm() {
        wm::SetActiveWindow(form_->Handle());
        app.pump();
    }

private:
    TForm* form_ = nullptr;
};

class BasesTest : public FormFixture<TBasesForm> {
protected:
    BasesTest();

    // Makes the form from the description, shows it and lets it paint.
    TBasesForm* Show(std::string_view Description) { return ShowForm(Description); }
    // A control's window rectangle in the form's surface.
    gdi::TRect InSurface(TWinControl* Control);
    gdi::TRect InSurface(TControl* Control);
    // The pixels of a rectangle of a control (its window rectangle when Rect is null) as letters.
    std::string Grid(TWinControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect = nullptr);
    // A client point of a control on the screen.
    wm::TPoint ScreenOf(TControl* Control, wm::TPoint Client);
};

// An image list of 8 x 8 holding one picture, an action list showing it, and an action of the list on image 0, all
// owned by Owner.
struct PicturedAction {
    TImageList* images;
    TActionList* actions;
    TAction* action;
};
inline PicturedAction MakePicturedAction(TComponent* Owner, TBitmap& Picture) {
    auto* images = new TImageList(Owner);
    images->SetWidth(8);
    images->SetHeight(8);
    images->Add(&Picture, nullptr);
    auto* actions = new TActionList(Owner);
    actions->SetImages(images);
    auto* action = new TAction(Owner);
    action->SetActionList(actions);
    action->SetImageIndex(0);
    return {images, actions, action};
}
// The same for an 8 x 8 picture of one colour; the action alone is answered.
inline TAction* MakeOneColourAction(TComponent* Owner, gdi::TColor Colour) {
    TBitmap picture(8, 8, pf24bit);
    picture.Canvas()->Brush()->SetColor(Colour);
    picture.Canvas()->FillRect({0, 0, 8, 8});
    return MakePicturedAction(Owner, picture).action;
}

} // namespace bases_test
