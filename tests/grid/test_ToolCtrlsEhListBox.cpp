// The drop-down list box on the headless window layer: the least size a window-manager change leaves it, whole rows,
// incremental search (with letters beyond ASCII, the two-second pause, the 32-character limit), the wheel that
// scrolls one row a turn, the image of each item before its text, and its frame, its current item's focus rectangle
// and its images right to left, with PNGs of them.
#include "GridTestSupport.h"

#include "grid/ToolCtrlsEh.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ImgList.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PopupListboxTest : public gridtest::GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        list = new TPopupListboxEh(form);
        list->SetParent(form);
        list->Font()->SetName(gdi::kTestFontName);
        list->Font()->SetHeight(-13);
        list->HandleNeeded();
        for (const char* item : {"Apple", "apricot", "Banana", "\xC3\x89lan", "\xC3\xA9lite", "Zebra"})
            list->Items()->Add(item);
        list->SetBounds(20, 20, 120, 60);
        form->Show();
        list->SetVisible(true); // as its owner shows it, beside the form
        app->pump();
    }
    void TearDown() override {
        vcl::Free(form);
        GridTest::TearDown();
    }
    // A character typed into the list (the owning edit hands its characters on as these messages).
    void Type(char32_t C) { wm::SendMessage(list->Handle(), wm::WM_CHAR, static_cast<wm::WPARAM>(C), 0); }
    void Type(const std::u32string& Text) {
        for (char32_t c : Text) Type(c);
    }
    void Wheel(int Delta) {
        wm::SendMessage(list->Handle(), wm::WM_MOUSEWHEEL, wm::MAKEWPARAM(0, static_cast<wm::WORD>(Delta)),
                        wm::MAKELPARAM(30, 30));
        app->pump();
    }

    // Images of 8 x 8 pixels in red, lime and blue, for items 0 to 2.
    void MakeImages(vcl::TImageList& Images) {
        Images.SetWidth(8);
        Images.SetHeight(8);
        Images.SetMasked(false);
        for (gdi::TColor color : {gdi::clRed, gdi::clLime, gdi::clBlue}) {
            vcl::TBitmap image(8, 8);
            image.Canvas()->Brush()->SetColor(color);
            image.Canvas()->FillRect({0, 0, 8, 8});
            Images.Add(&image, nullptr);
        }
    }

    vcl::TForm* form = nullptr;
    TPopupListboxEh* list = nullptr;
};

TEST_F(PopupListboxTest, KeepsWholeRowsAndTheLeastSizeHoweverItIsSized) {
    const int minWidth = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL), minHeight = gdi::GetSystemMetrics(gdi::SM_CYVSCROLL);
    // A height of 1 still gives one row and the border.
    list->SetBounds(20, 20, 120, 1);
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->Height(), std::max(minHeight, list->GetTextHeight() + list->GetBorderSize()));
    // A change from the window manager that goes round SetBounds keeps the least size too.
    wm::SetWindowPos(list->Handle(), nullptr, 0, 0, 2, 3, wm::SWP_NOMOVE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE);
    EXPECT_EQ(list->Width(), minWidth);
    EXPECT_EQ(list->Height(), minHeight);
    int w = 5, h = 500;
    EXPECT_TRUE(list->CheckNewSize(w, h));
    EXPECT_EQ(w, minWidth);
    EXPECT_EQ(h, 500);
    // Every size change is one the owner learns of.
    list->SizeGripResized = false;
    wm::SetWindowPos(list->Handle(), nullptr, 0, 0, 150, 80, wm::SWP_NOMOVE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE);
    EXPECT_TRUE(list->SizeGripResized);
    EXPECT_EQ(list->SizeGrip()->Left(), list->ClientWidth() - list->SizeGrip()->Width());
}

TEST_F(PopupListboxTest, TypingSelectsTheFirstItemBeginningWithTheTypedLetters) {
    struct Step {
        std::u32string typed;
        int pauseMs; // before the letters
        std::string search;
        int index;
    } steps[] = {
        {U"ap", 0, "ap", 0},
        {U"r", 0, "apr", 1},
        {U"b", 2100, "b", 2},             // a pause of more than two seconds starts again
        {U"\u00E9", 2100, "\xC3\xA9", 3}, // letters beyond ASCII in any case: Élan comes before élite
        {U"\u00C9l", 2100, "\xC3\x89l", 3},
        {U"\u00C9x", 2100, "\xC3\x89x", 3}, // no item begins so: the selection stays
    };
    for (const Step& s : steps) {
        if (s.pauseMs) app->clock().Advance(s.pauseMs);
        Type(s.typed);
        EXPECT_EQ(list->SearchText(), s.search);
        EXPECT_EQ(list->ItemIndex(), s.index) << s.search;
    }
    // Backspace empties the whole search text.
    Type(8);
    EXPECT_EQ(list->SearchText(), "");
    // Forty letters typed quickly keep the first 32 (characters, not bytes).
    Type(std::u32string(40, U'\u00E9'));
    std::string expected;
    for (int i = 0; i < 32; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(list->SearchText(), expected);
}

TEST_F(PopupListboxTest, TheWheelScrollsOneRowATurn) {
    for (int i = 0; i < 14; ++i) list->Items()->Add("More " + std::to_string(i));
    ASSERT_EQ(list->TopIndex(), 0);
    Wheel(-120);
    EXPECT_EQ(list->TopIndex(), 1);
    Wheel(-120);
    Wheel(-120);
    EXPECT_EQ(list->TopIndex(), 3);
    Wheel(120);
    EXPECT_EQ(list->TopIndex(), 2);
}

TEST_F(PopupListboxTest, WithAnImageListEachItemShowsTheImageOfItsIndexBeforeItsText) {
    vcl::TImageList images(nullptr);
    MakeImages(images);
    const int rowHeight = list->GetTextHeight();
    list->SetImageList(&images);
    EXPECT_EQ(list->GetTextHeight(), rowHeight) << "the rows keep their height";
    list->SetBounds(20, 20, 120, 4 * rowHeight + list->GetBorderSize());
    list->SetItemIndex(1);
    list->Invalidate();
    app->pump();
    gdi::Bitmap* surface = app->surface(list->Handle());
    ASSERT_NE(surface, nullptr);
    gdi::testing::SaveTestPng(*surface, "popuplistbox_images");
    // The list's client area on its own surface.
    const gdi::TPoint origin = list->ClientToScreen({0, 0});
    gdi::TRect window{};
    wm::GetWindowRect(list->Handle(), &window);
    const gdi::TPoint screen{window.Left, window.Top};
    auto pixel = [&](int x, int y) { return surface->GetPixel(origin.X - screen.X + x, origin.Y - screen.Y + y); };
    // The image cell is 8 + 4 pixels wide with the image centred; item 3 has no image, its cell is empty.
    const gdi::TColor colors[] = {gdi::clRed, gdi::clLime, gdi::clBlue};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixel(6, i * rowHeight + rowHeight / 2), gdi::ColorToRGB(colors[i])) << i;
    EXPECT_EQ(pixel(6, 3 * rowHeight + rowHeight / 2), gdi::ColorToRGB(gdi::clWindow));
    // The chosen item: the cell around its image and its text are highlighted.
    EXPECT_EQ(pixel(1, rowHeight + 1), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(pixel(60, rowHeight + rowHeight / 2), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(pixel(60, rowHeight / 2), gdi::ColorToRGB(gdi::clWindow));
    // Freed, the list draws texts alone again.
    list->SetImageList(nullptr);
    EXPECT_EQ(list->ImageList(), nullptr);
    list->SetImageList(&images);
}

// With Ctl3D the list's frame is its own, two pixels a side, a raised outer and a raised inner edge, and not the
// list box's sunken client edge; without, the window's one-pixel line. Its current item draws its focus state though
// the list never has the focus; right to left, each item's image is at its right end and its text ends left of it.
TEST_F(PopupListboxTest, FrameFocusAndReadingOrderOfTheList) {
    vcl::TImageList images(nullptr);
    MakeImages(images);
    list->SetImageList(&images);
    const struct Case {
        const char* name;
        bool ctl3D;
        bool rightToLeft;
        int frame; // pixels a side
    } cases[] = {
        {"popuplistbox_ctl3d", true, false, 2},
        {"popuplistbox_right_to_left", true, true, 2},
        {"popuplistbox_flat", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetCtl3D(c.ctl3D);
        list->SetBiDiMode(c.rightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
        list->RecreateWnd();
        list->HandleNeeded();
        const int rowHeight = list->GetTextHeight();
        list->SetBounds(20, 20, 120, 4 * rowHeight + list->GetBorderSize());
        list->SetItemIndex(1);
        list->SetVisible(true);
        list->Invalidate();
        app->pump();

        const auto style = static_cast<wm::DWORD>(wm::GetWindowLong(list->Handle(), wm::GWL_STYLE));
        const auto exStyle = static_cast<wm::DWORD>(wm::GetWindowLong(list->Handle(), wm::GWL_EXSTYLE));
        EXPECT_EQ((style & wm::WS_BORDER) != 0, !c.ctl3D);
        EXPECT_EQ(exStyle & wm::WS_EX_CLIENTEDGE, 0u);
        EXPECT_EQ(list->BorderWidth(), c.ctl3D ? 2 : 0);
        EXPECT_EQ(list->Height() - list->ClientHeight(), 2 * c.frame);
        EXPECT_EQ(list->GetBorderSize(), 2 * c.frame);
        EXPECT_EQ(list->RowCount(), 4);

        gdi::Bitmap* surface = app->surface(list->Handle());
        ASSERT_NE(surface, nullptr);
        SaveDropDownPicture(form->Handle(), list->Handle(), c.name);
        const int right = surface->Width() - 1, bottom = surface->Height() - 1, midY = surface->Height() / 2;
        if (c.ctl3D) {
            const struct {
                const char* what;
                gdi::TPoint at;
                int color;
            } ring[] = {
                {"outer edge, top", {60, 0}, gdi::COLOR_3DLIGHT},
                {"outer edge, left", {0, midY}, gdi::COLOR_3DLIGHT},
                {"outer edge, right", {right, midY}, gdi::COLOR_3DDKSHADOW},
                {"outer edge, bottom", {60, bottom}, gdi::COLOR_3DDKSHADOW},
                {"inner edge, top", {60, 1}, gdi::COLOR_BTNHIGHLIGHT},
                {"inner edge, left", {1, midY}, gdi::COLOR_BTNHIGHLIGHT},
                {"inner edge, right", {right - 1, midY}, gdi::COLOR_BTNSHADOW},
                {"inner edge, bottom", {60, bottom - 1}, gdi::COLOR_BTNSHADOW},
            };
            for (const auto& r : ring)
                EXPECT_EQ(surface->GetPixel(r.at.X, r.at.Y), gdi::GetSysColor(r.color)) << r.what;
        }

        // The client area (right of the scroll bar, right to left) on the surface of the list's window.
        const gdi::TPoint origin = list->ClientToScreen({0, 0});
        const gdi::TRect window = ScreenRect(list->Handle());
        const int width = list->ClientWidth();
        auto pixel = [&](int x, int y) {
            return surface->GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y);
        };
        const gdi::COLORREF highlight = gdi::ColorToRGB(gdi::clHighlight);
        // Row 1, the current item: its image (lime) in the cell at its start, 8 + 4 pixels wide.
        const int imageX = c.rightToLeft ? width - 6 : 6;
        const int textY = rowHeight + rowHeight / 2;
        EXPECT_EQ(pixel(imageX, textY), gdi::ColorToRGB(gdi::clLime));
        EXPECT_EQ(pixel(c.rightToLeft ? width - 1 : 0, rowHeight + 1), highlight) << "the image cell is highlighted";
        // Its text ("apricot" in the highlight text colour): from 13 pixels in, or ending 2 pixels before the cell.
        int first = width, last = -1;
        for (int y = rowHeight + 2; y < 2 * rowHeight - 2; ++y)
            for (int x = 0; x < width; ++x)
                if (pixel(x, y) == gdi::ColorToRGB(gdi::clHighlightText) && (x < width - 12 || !c.rightToLeft) &&
                    (x >= 12 || c.rightToLeft)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_LE(first, last) << "the text shows";
        if (c.rightToLeft) {
            EXPECT_LE(last, width - 12 - 3);
            EXPECT_GE(last, width - 12 - 5);
        } else {
            EXPECT_GE(first, 13);
            EXPECT_LE(first, 15);
        }
        // The focus rectangle around the text part of the current item: its dotted top line breaks the highlight.
        int dotted = 0;
        const int textLeft = c.rightToLeft ? 0 : 12, textRight = c.rightToLeft ? width - 12 : width;
        for (int x = textLeft + 2; x < textRight - 2; ++x) dotted += pixel(x, rowHeight) != highlight;
        EXPECT_GT(dotted, (textRight - textLeft) / 4) << "the focus rectangle";
        EXPECT_EQ(pixel(imageX, rowHeight), highlight) << "not around the image";
    }
}

} // namespace
