// Small controls of the control-class tests (the standard controls come later): a top-level root, a container that
// paints itself, a graphic shape, and an edit-like control whose Text reports changes. They log what they hear
// (paints, entering and leaving with the mouse, focus, test messages) into Log() as "<what> <name>".
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctltest {

using namespace vcl;
using Lines = std::vector<std::string>;

Lines& Log();

// A message the test controls answer with their Answer value (and log).
inline constexpr UINT WM_TESTPING = wm::WM_APP + 1;

// A top-level root: a frameless popup (or, with Framed, a captioned sizable window) at screen coordinates. Hidden
// until shown, as a form is; its Paint draws a line across every even row in its font colour, so what it paints
// tells apart from what erasing (its colour) leaves.
class TTestRoot : public TCustomControl {
    VCL_CLASS(TTestRoot, TCustomControl)
public:
    explicit TTestRoot(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    bool Framed = false;
    bool Lines = false;

    void Changed(TObject* Sender);
    void Clicked(TObject* Sender);
    void DblClicked(TObject* Sender);
    void Dropped(TObject* Sender);
    void Entered(TObject* Sender);
    void Exited(TObject* Sender);
    void Resized(TObject* Sender);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    // As a form: Tab and Shift+Tab move the focus in tab order, the arrows among the focused control's siblings.
    void CMDialogKey(TMessage& Message);
};

// A container: erased with its colour, framed in its font colour when Framed is set, its caption written at its
// top-left corner; Inset narrows the room its aligned children share.
class TTestPanel : public TCustomControl {
    VCL_CLASS(TTestPanel, TCustomControl)
public:
    explicit TTestPanel(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    bool Framed = false;
    int Answer = 0;
    int Inset = 0;

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void TestPing(TMessage& Message);
};

// A graphic control: filled with its colour, or (Filled false) only framed in it; Opaque sets csOpaque.
class TTestShape : public TGraphicControl {
    VCL_CLASS(TTestShape, TGraphicControl)
public:
    explicit TTestShape(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    bool Filled = true;
    int Answer = 0;
    bool Opaque() const { return ControlStyle().Contains(csOpaque); }
    void SetOpaque(bool Value);
    // Changes the colour without announcing it (no invalidation), so a test decides how it is shown.
    void SetColorQuietly(TColor Value);

protected:
    void Paint() override;
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void TestPing(TMessage& Message);

private:
    TColor quietColor_ = gdi::clNone;
};

// An edit-like control: Text set from code (or by the window) fires OnChange through CM_TEXTCHANGED, as the
// framework's edits do. It takes no care of loading: whatever keeps OnChange quiet then is the framework's.
class TTestEdit : public TWinControl {
    VCL_CLASS(TTestEdit, TWinControl)
public:
    explicit TTestEdit(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TNotifyEvent OnChange;

protected:
    void CMTextChanged(TMessage& Message);
};

// A headless application with the test classes registered and the log cleared.
class ControlTest : public ::testing::Test {
protected:
    ControlTest();
    ~ControlTest() override;

    // Loads a description into a new root (owned by the test) and returns it.
    TTestRoot* Load(std::string_view description);
    template <class T> T* Find(const std::string& name) {
        auto* c = dynamic_cast<T*>(root_->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TTestRoot* root() const { return root_; }
    gdi::Bitmap* surface() { return app.surface(root_->Handle()); }

    wm::testing::HeadlessApp app;

private:
    TTestRoot* root_ = nullptr;
};

} // namespace ctltest
