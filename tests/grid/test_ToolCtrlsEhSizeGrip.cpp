// The size grip of the drop-downs on the headless window layer: pinned to its corner, moved to another corner when
// the drop-down opens elsewhere, shaped as a triangle, painted as ridges, and resizing its parent by a drag that
// moves only the edges meeting at its corner and stops at the work area.
#include "GridTestSupport.h"

#include "grid/ToolCtrlsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Region.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SizeGripTest : public gridtest::GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        injector.emplace(*app);
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBorderStyle(vcl::bsNone);
        form->SetAutoScroll(false); // a grip left outside a shrinking form must not bring scroll bars
        form->SetBounds(200, 150, 200, 120);
        grip = new TSizeGripEh(form);
        grip->SetParent(form);
        grip->OnParentResized = [this](vcl::TObject*) { ++resizedNotes; };
        form->Show();
        app->pump();
    }
    void TearDown() override {
        vcl::Free(form);
        GridTest::TearDown();
    }
    gdi::TRect WorkArea() {
        gdi::TRect work{};
        wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }
    gdi::TRect FormRect() {
        return {form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()};
    }
    // Presses on the grip near its corner (inside the triangle) and moves the pointer by (DX, DY) on the screen.
    void Drag(int DX, int DY) {
        const bool right = grip->Position() == sgpTopRight || grip->Position() == sgpBottomRight;
        const bool top = grip->Position() == sgpTopLeft || grip->Position() == sgpTopRight;
        const gdi::TPoint start = grip->ClientToScreen({right ? grip->Width() - 3 : 2, top ? 2 : grip->Height() - 3});
        injector->moveTo(start);
        injector->press();
        injector->moveTo({start.X + DX, start.Y + DY});
        injector->release();
        app->pump();
    }
    // Where the grip sits in the form's client area.
    gdi::TPoint GripPlace() { return {grip->Left(), grip->Top()}; }
    gdi::TPoint Corner(TSizeGripPostion Position) {
        const bool right = Position == sgpTopRight || Position == sgpBottomRight;
        const bool top = Position == sgpTopLeft || Position == sgpTopRight;
        return {right ? form->ClientWidth() - grip->Width() : 0, top ? 0 : form->ClientHeight() - grip->Height()};
    }

    std::optional<wm::testing::InputInjector> injector;
    vcl::TForm* form = nullptr;
    TSizeGripEh* grip = nullptr;
    int resizedNotes = 0;
};

TEST_F(SizeGripTest, SitsInItsCornerAndChangesCornerByTheTable) {
    EXPECT_EQ(grip->Position(), sgpBottomRight);
    EXPECT_EQ(grip->Width(), gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
    EXPECT_EQ(grip->Height(), gdi::GetSystemMetrics(gdi::SM_CYVSCROLL));
    EXPECT_EQ(GripPlace(), Corner(sgpBottomRight));
    EXPECT_EQ(grip->Cursor(), vcl::crSizeNWSE);

    struct Case {
        TSizeGripPostion From;
        TSizeGripChangePosition Change;
        TSizeGripPostion To;
    } cases[] = {
        {sgpTopRight, sgcpToLeft, sgpTopLeft},
        {sgpBottomRight, sgcpToLeft, sgpBottomLeft},
        {sgpTopLeft, sgcpToRight, sgpTopRight},
        {sgpBottomLeft, sgcpToRight, sgpBottomRight},
        {sgpBottomRight, sgcpToTop, sgpTopRight},
        {sgpBottomLeft, sgcpToTop, sgpTopLeft},
        {sgpTopRight, sgcpToBottom, sgpBottomRight},
        {sgpTopLeft, sgcpToBottom, sgpBottomLeft},
        // Already on that side: no change.
        {sgpTopLeft, sgcpToLeft, sgpTopLeft},
        {sgpBottomRight, sgcpToRight, sgpBottomRight},
        {sgpTopLeft, sgcpToTop, sgpTopLeft},
        {sgpBottomLeft, sgcpToBottom, sgpBottomLeft},
    };
    for (const Case& c : cases) {
        grip->SetPosition(c.From);
        grip->ChangePosition(c.Change);
        EXPECT_EQ(grip->Position(), c.To) << c.From << " " << c.Change;
        EXPECT_EQ(GripPlace(), Corner(c.To)) << c.From << " " << c.Change;
        const bool nwse = c.To == sgpTopLeft || c.To == sgpBottomRight;
        EXPECT_EQ(grip->Cursor(), nwse ? vcl::crSizeNWSE : vcl::crSizeNESW);
    }

    // Pinned: moved away by anyone else, it goes back to its corner.
    grip->SetPosition(sgpBottomRight);
    grip->SetBounds(3, 4, grip->Width(), grip->Height());
    EXPECT_EQ(GripPlace(), Corner(sgpBottomRight));
}

TEST_F(SizeGripTest, TheWindowIsATriangleTowardTheCornerOrTheWholeSquare) {
    const int w = grip->Width(), h = grip->Height();
    struct Case {
        TSizeGripPostion Position;
        gdi::TPoint Inside, Outside;
    } cases[] = {
        {sgpBottomRight, {w - 2, h - 2}, {1, 1}},
        {sgpBottomLeft, {1, h - 2}, {w - 2, 1}},
        {sgpTopLeft, {1, 1}, {w - 2, h - 2}},
        {sgpTopRight, {w - 2, 1}, {1, h - 2}},
    };
    for (const Case& c : cases) {
        grip->SetPosition(c.Position);
        gdi::HRGN region = gdi::CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(wm::GetWindowRgn(grip->Handle(), region), 0) << c.Position;
        EXPECT_TRUE(gdi::PtInRegion(region, c.Inside.X, c.Inside.Y)) << c.Position;
        EXPECT_FALSE(gdi::PtInRegion(region, c.Outside.X, c.Outside.Y)) << c.Position;
        gdi::DeleteObject(region);
    }
    grip->SetTriangleWindow(false);
    gdi::HRGN region = gdi::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(wm::GetWindowRgn(grip->Handle(), region), 0);
    gdi::DeleteObject(region);
}

TEST_F(SizeGripTest, RidgesRunParallelToTheLongSideInTheirColourOrder) {
    grip->SetTriangleWindow(false);
    grip->Repaint();
    app->pump();
    gdi::Bitmap* surface = app->surface(form->Handle());
    ASSERT_NE(surface, nullptr);
    const gdi::TPoint origin = grip->ClientToScreen({0, 0});
    const gdi::TPoint formOrigin = form->ClientToScreen({0, 0});
    const int x = origin.X - formOrigin.X + grip->Width() - 1, y0 = origin.Y - formOrigin.Y;
    // Along the right edge, line k crosses at y = k + 1: highlight, shadow, shadow, face, then again.
    const gdi::TColor order[] = {gdi::clBtnHighlight, gdi::clBtnShadow, gdi::clBtnShadow, gdi::clBtnFace,
                                 gdi::clBtnHighlight};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(surface->GetPixel(x, y0 + k + 1), gdi::ColorToRGB(order[k])) << k;
}

TEST_F(SizeGripTest, ADragMovesTheEdgesAtItsCornerOnly) {
    struct Case {
        TSizeGripPostion Position;
        int DX, DY;
    } cases[] = {
        {sgpBottomRight, 30, 20}, {sgpBottomLeft, -30, 20},   {sgpTopLeft, -30, -20},
        {sgpTopRight, 30, -20},   {sgpBottomRight, -40, -25}, // smaller works the same way
    };
    for (const Case& c : cases) {
        form->SetBounds(200, 150, 200, 120);
        grip->SetPosition(c.Position);
        resizedNotes = 0;
        const gdi::TRect before = FormRect();
        Drag(c.DX, c.DY);
        const gdi::TRect after = FormRect();
        const bool right = c.Position == sgpTopRight || c.Position == sgpBottomRight;
        const bool top = c.Position == sgpTopLeft || c.Position == sgpTopRight;
        if (right) {
            EXPECT_EQ(after.Left, before.Left) << c.Position;
            EXPECT_EQ(after.Right, before.Right + c.DX) << c.Position;
        } else {
            EXPECT_EQ(after.Right, before.Right) << c.Position;
            EXPECT_EQ(after.Left, before.Left + c.DX) << c.Position;
        }
        if (top) {
            EXPECT_EQ(after.Bottom, before.Bottom) << c.Position;
            EXPECT_EQ(after.Top, before.Top + c.DY) << c.Position;
        } else {
            EXPECT_EQ(after.Top, before.Top) << c.Position;
            EXPECT_EQ(after.Bottom, before.Bottom + c.DY) << c.Position;
        }
        EXPECT_EQ(resizedNotes, 1) << c.Position;
        EXPECT_EQ(GripPlace(), Corner(c.Position)) << c.Position;
    }
}

TEST_F(SizeGripTest, ADragStopsAtTheWorkArea) {
    const gdi::TRect work = WorkArea();
    // Right and bottom edges: a drag far beyond ends at the work area's edges.
    form->SetBounds(work.Right - 210, work.Bottom - 130, 200, 120);
    grip->SetPosition(sgpBottomRight);
    Drag(300, 300);
    EXPECT_EQ(FormRect().Right, work.Right);
    EXPECT_EQ(FormRect().Bottom, work.Bottom);
    // Left and top edges likewise, the right and bottom edges staying put.
    form->SetBounds(work.Left + 10, work.Top + 10, 200, 120);
    grip->SetPosition(sgpTopLeft);
    Drag(-300, -300);
    EXPECT_EQ(FormRect().Left, work.Left);
    EXPECT_EQ(FormRect().Top, work.Top);
    EXPECT_EQ(FormRect().Right, work.Left + 210);
    EXPECT_EQ(FormRect().Bottom, work.Top + 130);
    // Without a held button nothing is resized.
    resizedNotes = 0;
    const gdi::TRect before = FormRect();
    injector->moveTo(grip->ClientToScreen({2, 2}));
    injector->moveTo(grip->ClientToScreen({-40, -40}));
    EXPECT_EQ(FormRect(), before);
    EXPECT_EQ(resizedNotes, 0);
}

TEST_F(SizeGripTest, HidingTheWindowLeavesTheControlVisible) {
    EXPECT_TRUE(grip->GetVisible());
    grip->SetVisible(false);
    EXPECT_FALSE(grip->GetVisible());
    EXPECT_TRUE(grip->Visible());
    // Showing the parent again does not bring a hidden grip back.
    form->Hide();
    form->Show();
    app->pump();
    EXPECT_FALSE(grip->GetVisible());
    grip->SetVisible(true);
    EXPECT_TRUE(grip->GetVisible());
}

} // namespace
