// What the section bar tests share: a shown form on the headless window layer (the control bases' fixture) with
// helpers that place bars on it, fill sections with items in the fixed-metric test font (its "Wq" is 13 pixels high,
// so a button is 21 + 1 pixels apart), and read pixels and points of a bar.
#pragma once

#include "ControlBasesTestSupport.h"

#include "controls/LMDSectionBar.h"
#include "platform/gdi/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace section_bar_test {

using namespace vcl;
using bases_test::BasesTest;

class SectionBarTest : public BasesTest {
protected:
    SectionBarTest() {
        Show("object F: TBasesForm\n  Left = 20\n  Top = 20\n  Width = 420\n  Height = 300\nend\n");
        font.SetName(gdi::kTestFontName);
        font.SetSize(8);
    }

    // A bar of 120 x 200 at (Left, 10) with Sections sections, no animation, in the test font, without its bevel (so
    // that its window and client coordinates agree).
    TLMDSectionBar* MakeBar(int Sections, int Left = 10) {
        auto* bar = new TLMDSectionBar(form());
        bar->SetBevelKind(bkNone);
        bar->SetBounds(Left, 10, 120, 200);
        bar->SetFont(&font);
        bar->SetScrollFrequency(0);
        bar->SetParent(form());
        for (int i = 0; i < Sections; ++i) bar->Sections()->Add();
        bar->SetSectionsFont(&font);
        app.pump();
        return bar;
    }
    // Count items "Item 0", "Item 1" ... in a section.
    void AddItems(TLMDSectionBarSection* Section, int Count) {
        for (int i = 0; i < Count; ++i) Section->Items()->Add()->SetCaption("Item " + std::to_string(i));
        app.pump();
    }
    gdi::COLORREF Pixel(TWinControl* Control, int X, int Y) {
        const gdi::TRect r = InSurface(Control);
        return surface().GetPixel(r.Left + X, r.Top + Y);
    }
    // Mouse actions at client points of a control.
    void MoveTo(TControl* Control, int X, int Y) {
        input.moveTo(ScreenOf(Control, {X, Y}));
        app.pump();
    }
    void ClickAt(TControl* Control, int X, int Y) {
        MoveTo(Control, X, Y);
        input.press();
        app.pump();
        input.release();
        app.pump();
    }

    TFont font;
};

} // namespace section_bar_test
