// The section bar in a real window through the Qt backend (offscreen), in the program's font: the second of three
// sections open with a down item, the pointer (moved through Qt) over another item, and the bar's bevel round it.
// The display shows what the bar drew; saved as a PNG for a person to look at.
#include "controls/LMDSectionBar.h"
#include "platform/gdi/testing/Png.h"
#include "tests/platform/backend/qt/QtFormSupport.h"

namespace {

using qt_test::QtFormTest;
using vcl::TPoint;
using vcl::TRect;
namespace qt = backend::qttest;

class QtSectionBar : public QtFormTest {};

TEST_F(QtSectionBar, AnOpenSectionWithAHotItemShowsThroughQt) {
    qt_test::TTestForm* form = showForm("Sections", 60, 40, 200, 280, "bsSizeable", "  Font.Name = 'Arial'\n");
    auto* bar = new TLMDSectionBar(form);
    bar->SetBounds(10, 10, 150, 260);
    bar->SetScrollFrequency(0);
    bar->SetParent(form);
    const char* captions[] = {"Draws", "Statistics", "Tickets"};
    for (const char* caption : captions) bar->Sections()->Add()->SetCaption(caption);
    TLMDSectionBarSection* section = bar->Sections()->GetSection(1);
    for (const char* text : {"Frequencies", "Gaps", "Pairs", "Sums", "Odd and even", "High and low", "Endings"})
        section->Items()->Add()->SetCaption(text);
    bar->SectionActivate(1, false);
    section->SetItemIndex(1);
    pump();
    TLMDSectionBarView* view = section->View();
    const TRect hotRect = section->GetItemRect(section->Items()->Items(3));
    qt::MoveTo(qt_test::ScreenPointOf(view, {60, hotRect.Top + 5}));
    ASSERT_TRUE(runUntil([&] { return view->HotItem() == section->Items()->Items(3); }));
    pump();

    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "section_bar_qt");
    // The display shows the layer's pixels: the bevel's shadow at the bar's top-left, a button face, the hot item.
    const TPoint barAt = bar->ClientOrigin();
    const TPoint formAt = form->ClientOrigin();
    const TPoint viewAt = view->ClientOrigin();
    const int bx = barAt.X - formAt.X, by = barAt.Y - formAt.Y;
    EXPECT_EQ(bx, 11) << "one pixel of bevel";
    EXPECT_EQ(shown.GetPixel(bx - 1, by + 5), gdi::ColorToRGB(gdi::clBtnShadow));
    EXPECT_EQ(shown.GetPixel(bx + bar->ClientWidth(), by + 5), gdi::ColorToRGB(gdi::clBtnHighlight));
    const TLMDSectionBarTheme* theme = bar->GetTheme();
    EXPECT_EQ(shown.GetPixel(viewAt.X - formAt.X + 60, viewAt.Y - formAt.Y + hotRect.Top + 2),
              gdi::ColorToRGB(theme->GetColor(TLMDSectionBarTheme::ItemSelectedBackground)));
}

} // namespace
