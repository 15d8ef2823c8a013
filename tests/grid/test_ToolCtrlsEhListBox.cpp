// The drop-down list box on the headless window layer: the least size a window-manager change leaves it, whole rows,
// incremental search (with letters beyond ASCII, the two-second pause, the 32-character limit), the wheel that
// scrolls one row a turn, and the image of each item before its text, with a PNG of it.
#include "GridTestSupport.h"

#include "grid/ToolCtrlsEh.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ImgList.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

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
    images.SetWidth(8);
    images.SetHeight(8);
    images.SetMasked(false);
    for (gdi::TColor color : {gdi::clRed, gdi::clLime, gdi::clBlue}) {
        vcl::TBitmap image(8, 8);
        image.Canvas()->Brush()->SetColor(color);
        image.Canvas()->FillRect({0, 0, 8, 8});
        images.Add(&image, nullptr);
    }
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

} // namespace
