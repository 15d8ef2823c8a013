// The fixture of the check box, radio button and combo box tests (ChoiceControlsTestSupport.h).
#include "ChoiceControlsTestSupport.h"
#include "ControlBasesTestSupport.h"

#include "platform/vcl/Streaming.h"
#include "platform/wm/Window.h"

namespace choice_test {

// Shows one form built from a text description and records what its event handlers hear, so that a
// test can compare log lines and pixels with what it expects. The handlers append to one log
// shared by the whole process, which the fixture empties when it is constructed and again at the
// end of Show. Show has to run before the pixel and click helpers, because they work on the window
// of the form it makes. Strips from MakeStrip are recognised again by ShownCell, which compares
// the screen with the same CellColor values.
Lines& Log() {
    static Lines log;
    return log;
}

namespace {

void Note(const std::string& what, TObject* o) {
    // A null sender is handled first because the cast below would also give null for it, and it
    // would then read "?" like an object that is not a component.
    if (!o) {
        Log().push_back(what + " nil");
        return;
    }
    auto* c = dynamic_cast<TComponent*>(o);
    Log().push_back(what + " " + (c ? c->Name() : std::string("?")));
}

} // namespace

TChoiceForm::TChoiceForm(TComponent* AOwner) : TForm(AOwner) {}

// The form is fully constructed before the description is read into it, so the values in the
// description override whatever the constructor set.
TChoiceForm* TChoiceForm::Make(std::string_view Description) {
    auto* form = New<TChoiceForm>(Application);
    ReadComponentDescription(form, Description, "test form");
    return form;
}

void TChoiceForm::DescribeClass(TClassBuilder& p) {
    VCL_METHODS(p, TChoiceForm, Clicked, Changed, Selected, EditClicked, DroppedDown, Entered, Exited, DraggedOver,
                DroppedOn, DragStarted, DragEnded);
}

void TChoiceForm::Clicked(TObject* Sender) {
    Note("click", Sender);
}
void TChoiceForm::Changed(TObject* Sender) {
    Note("change", Sender);
}
void TChoiceForm::Selected(TObject* Sender) {
    Note("select", Sender);
}
void TChoiceForm::EditClicked(TObject* Sender) {
    Note("edit-click", Sender);
}
void TChoiceForm::DroppedDown(TObject* Sender) {
    Note("drop-down", Sender);
}
void TChoiceForm::Entered(TObject* Sender) {
    Note("enter", Sender);
}
void TChoiceForm::Exited(TObject* Sender) {
    Note("exit", Sender);
}

using bases_test::DragLine;
using bases_test::DragStateWord;

void TChoiceForm::DraggedOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Log().push_back(DragLine(DragStateWord(State), Sender, X, Y, "from", Source));
    Accept = true;
}
void TChoiceForm::DroppedOn(TObject* Sender, TObject* Source, int X, int Y) {
    Log().push_back(DragLine("drop", Sender, X, Y, "from", Source));
}
void TChoiceForm::DragStarted(TObject* Sender, TDragObject*&) {
    Note("start-drag", Sender);
}
void TChoiceForm::DragEnded(TObject* Sender, TObject* Target, int X, int Y) {
    Log().push_back(DragLine("end-drag", Sender, X, Y, "on", Target));
}

// Cell 0 is (5, 200, 60) and cell 3 is (35, 170, 60). Red and green both stay within 0 to 255 for
// cells 0 to 20.
gdi::TColor CellColor(int Cell) {
    return static_cast<gdi::TColor>(gdi::RGB(10 * Cell + 5, 200 - 10 * Cell, 60));
}

TLMDImageList* MakeStrip(TComponent* Owner, int Cells, int Size) {
    auto* list = new TLMDImageList(Owner);
    list->SetName("Strip");
    // One wide picture holds all the cells side by side: 3 cells of size 8 make it 24 x 8, and
    // cell 2 starts at x = 16.
    auto* item = new TLMDImageListItem(Cells * Size, Size);
    TBitmap picture(Cells * Size, Size, pf24bit);
    for (int k = 0; k < Cells; ++k) {
        picture.Canvas()->Brush()->SetColor(CellColor(k));
        picture.Canvas()->FillRect(gdi::Bounds(k * Size, 0, Size, Size));
    }
    item->Add(&picture, nullptr);
    list->Add(item);
    return list;
}

ChoiceTest::ChoiceTest() : FormFixture("Choices") {
    RegisterClasses<TChoiceForm, TLMDCheckBox, TLMDRadioButton>();
    Log().clear();
    // Keys take the program's road: dialog keys and characters go to the control and its form before dispatch.
    app.setMessageFilter([](wm::MSG& msg) { return IsKeyMsg(msg); });
}

TChoiceForm* ChoiceTest::Show(std::string_view Description) {
    ShowForm(Description);
    ActivateForm();
    // Cleared last, since showing and activating the form can itself fire handlers such as
    // Entered.
    Log().clear();
    return form();
}

gdi::TRect ChoiceTest::InSurface(TWinControl* Control) {
    return bases_test::WindowInSurface(Control);
}

std::string ChoiceTest::Grid(TWinControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect) {
    return bases_test::WindowGrid(surface(), Control, Legend, Rect);
}

void ChoiceTest::SavePng(TWinControl* Control, std::string_view Name, int Scale) {
    bases_test::SaveAreaPng(surface(), InSurface(Control), Name, Scale);
}

// Point counts from the corner of the window rectangle, borders included, whereas ClickAt takes a
// client point.
gdi::COLORREF ChoiceTest::PixelAt(TWinControl* Control, wm::TPoint Point) {
    const gdi::TRect r = InSurface(Control);
    return surface().GetPixel(r.Left + Point.X, r.Top + Point.Y);
}

// Samples the single pixel at the centre of the glyph: a glyph from 4 to 20 is read at 12. The
// match is exact, so a blended or disabled look that alters the colour gives -1.
int ChoiceTest::ShownCell(TLMDButtonControl* Control) {
    const gdi::TRect g = Control->LayoutRects().GlyphRect;
    const gdi::COLORREF shown = PixelAt(Control, {(g.Left + g.Right) / 2, (g.Top + g.Bottom) / 2});
    for (int k = 0; k < 32; ++k)
        if (gdi::ColorToRGB(CellColor(k)) == shown) return k;
    return -1;
}

void ChoiceTest::ClickAt(TWinControl* Control, wm::TPoint Client) {
    input.click(Control->Handle(), Client);
}

} // namespace choice_test
