// The fixture of the control-base tests (ControlBasesTestSupport.h).
#include "ControlBasesTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Window.h"

namespace bases_test {

// Gives the control tests a form loaded from a description, panels and a graphic control that
// descriptions can set up, and helpers that turn windows into letters or pictures. The description
// travels from Make through a static string into the form's constructor. The form's handlers and
// the graphic control append to one process-wide log, which the fixture empties at the start of
// each test. The window pixel helpers rest on WindowInSurface, which turns screen positions into
// positions on the top-level window's surface. FakeThemes replaces global theme hooks and puts the
// earlier ones back when it is destroyed.
Lines& Log() {
    static Lines log;
    return log;
}

namespace {

// Carries the description from Make to the constructor, since New is passed just the owner.
std::string& PendingDescription() {
    static std::string text;
    return text;
}

void Note(const std::string& what, TObject* o) {
    // A null sender also ends up as "?", because the cast of a null pointer gives null; DragLine,
    // by contrast, writes "nil" for it.
    auto* c = dynamic_cast<TComponent*>(o);
    Log().push_back(what + " " + (c ? c->Name() : std::string("?")));
}

} // namespace

// ---- the form ----------------------------------------------------------------------------------------------------

TBasesForm::TBasesForm(TComponent* AOwner) : TForm(AOwner) {
    // The text is copied and the shared string emptied before reading starts, so another form
    // constructed during or after the read does not load the same description. With no text
    // pending, the form stays as TForm made it.
    const std::string text = PendingDescription();
    PendingDescription().clear();
    if (!text.empty()) ReadComponentDescription(this, text, "test form");
}

TBasesForm* TBasesForm::Make(std::string_view Description) {
    // This must be stored before New runs, because the description is read inside the constructor.
    PendingDescription() = std::string(Description);
    return New<TBasesForm>(Application);
}

void TBasesForm::DescribeClass(TClassBuilder& p) {
    VCL_METHODS(p, TBasesForm, SheetShow, SheetHide, Entered, Exited, AfterEnter, AfterExit, Moved, Scrolled, Painted,
                DraggedOver, DroppedOn, DragStarted, DragEnded);
}

void TBasesForm::SheetShow(TObject* Sender) {
    Note("sheet-show", Sender);
}
void TBasesForm::SheetHide(TObject* Sender) {
    Note("sheet-hide", Sender);
}
void TBasesForm::Entered(TObject* Sender) {
    Note("mouse-enter", Sender);
}
void TBasesForm::Exited(TObject* Sender) {
    Note("mouse-exit", Sender);
}
void TBasesForm::AfterEnter(TObject* Sender) {
    Note("after-enter", Sender);
}
void TBasesForm::AfterExit(TObject* Sender) {
    Note("after-exit", Sender);
}
void TBasesForm::Moved(TObject* Sender) {
    Note("move", Sender);
}
void TBasesForm::Scrolled(TObject* Sender) {
    Note("scroll", Sender);
}
void TBasesForm::Painted(TObject* Sender) {
    Note("paint", Sender);
}

void TBasesForm::DraggedOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Log().push_back(DragLine(DragStateWord(State), Sender, X, Y, "from", Source));
    // Accepts in every state and from every source, so this handler never turns a drag away.
    Accept = true;
}
void TBasesForm::DroppedOn(TObject* Sender, TObject* Source, int X, int Y) {
    Log().push_back(DragLine("drop", Sender, X, Y, "from", Source));
}
// The drag object parameter is left untouched, so the handler supplies no object of its own.
void TBasesForm::DragStarted(TObject* Sender, TDragObject*&) {
    Note("start-drag", Sender);
}
void TBasesForm::DragEnded(TObject* Sender, TObject* Target, int X, int Y) {
    Log().push_back(DragLine("end-drag", Sender, X, Y, "on", Target));
}

// A missing object becomes "nil" and one that is not a component "?". A drag of L that ends at 5,6
// over no control gives "end-drag L 5,6 on nil".
std::string DragLine(const char* What, TObject* Sender, int X, int Y, const char* Word, TObject* Other) {
    auto name = [](TObject* o) {
        auto* c = dynamic_cast<TComponent*>(o);
        return o ? (c ? c->Name() : std::string("?")) : std::string("nil");
    };
    return std::string(What) + " " + name(Sender) + " " + std::to_string(X) + "," + std::to_string(Y) + " " + Word +
           " " + name(Other);
}

const char* DragStateWord(TDragState State) {
    // Indexed directly by the state, so the words must keep the order of TDragState: enter, leave,
    // move.
    static const char* names[] = {"drag-enter", "drag-leave", "drag-move"};
    return names[State];
}

// ---- published panel bases ---------------------------------------------------------------------------------------

namespace {

// Published by each of the three panel classes below, so a change here alters all of them; what
// just one panel offers is added in its own DescribeClass.
constexpr std::string_view kPanelProps[] = {
    "Align",     "Bevel",        "Caption",     "Color",        "Ctl3D",       "CtlXP",
    "Enabled",   "Flat",         "Font",        "ParentColor",  "ParentCtl3D", "ParentFont",
    "TabOrder",  "TabStop",      "Transparent", "Visible",      "BackFX",      "FaceController",
    "ImageList", "ImageIndex",   "ListIndex",   "AllowMoving",  "AllowSizing", "ControlLocked",
    "SizeGrip",  "OnMouseEnter", "OnMouseExit", "OnAfterEnter", "OnAfterExit", "OnMove"};

} // namespace

void TTestBevelPanel::DescribeClass(TClassBuilder& p) {
    for (std::string_view name : kPanelProps) Publish(p, {name});
}

void TTestParentPanel::DescribeClass(TClassBuilder& p) {
    for (std::string_view name : kPanelProps) Publish(p, {name});
    Publish(p, {"FDSupport"});
}

void TTestFillPanel::DescribeClass(TClassBuilder& p) {
    for (std::string_view name : kPanelProps) Publish(p, {name});
    Publish(p, {"Alignment", "CaptionFx", "FillObject", "TransparentBorder"});
}

void TTestGraphic::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align", "Bevel", "Color", "Enabled", "Transparent", "Visible", "OnMouseEnter", "OnMouseExit",
                "ImageList", "ImageIndex", "ListIndex"});
}

void TTestGraphic::Paint() {
    TLMDGraphicControl::Paint();
    Note("paint", this);
}

// Position is written before size whichever changed first, and a call with neither flag still logs
// a bare "bounds <name>".
void TTestGraphic::BoundsChange(TLMDBoundsChangeStates State) {
    TLMDGraphicControl::BoundsChange(State);
    std::string what = "bounds " + Name();
    if (State.Contains(bcPos)) what += " pos";
    if (State.Contains(bcSize)) what += " size";
    Log().push_back(what);
}

// ---- the theme library -------------------------------------------------------------------------------------------

std::vector<wm::HWND>& FakeThemes::ParentBackgroundCalls() {
    // Static because the replacement routine is a lambda without captures, held in a plain
    // function pointer, and so cannot reach a FakeThemes object. The recorded calls stay readable
    // after the object is gone, until the next one is constructed.
    static std::vector<wm::HWND> calls;
    return calls;
}

int32_t& FakeThemes::Result() {
    static int32_t result = 0;
    return result;
}

// The initialiser list saves the three hooks before the body overwrites them. Calls and result are
// reset here, so a test that wants another result has to set it after construction.
FakeThemes::FakeThemes(bool Active)
    : available_(XPThemesAvailable), active_(IsThemeActive), parentBackground_(DrawThemeParentBackground) {
    ParentBackgroundCalls().clear();
    Result() = 0;
    XPThemesAvailable = true;
    // The unary plus turns each lambda into a plain function pointer, which gives both arms of the
    // conditional the same type.
    IsThemeActive = Active ? +[] { return true; } : +[] { return false; };
    DrawThemeParentBackground = [](wm::HWND hwnd, gdi::HDC, const gdi::TRect*) -> int32_t {
        ParentBackgroundCalls().push_back(hwnd);
        return Result();
    };
}

// Puts back what was found at construction, so nested objects must be destroyed in reverse order,
// as scopes do.
FakeThemes::~FakeThemes() {
    XPThemesAvailable = available_;
    IsThemeActive = active_;
    DrawThemeParentBackground = parentBackground_;
}

// ---- image lists -------------------------------------------------------------------------------------------------

TLMDImageList* MakeCheckerList(TComponent* Owner) {
    auto* list = new TLMDImageList(Owner);
    list->SetName("Images");
    auto* item = new TLMDImageListItem(2, 2);
    TBitmap picture(2, 2, pf24bit);
    // SetPixel takes x before y. The four colours all differ, so a mirrored, shifted or swapped
    // picture can be told from the right one.
    picture.Handle()->SetPixel(0, 0, gdi::ColorToRGB(gdi::clRed));
    picture.Handle()->SetPixel(1, 0, gdi::ColorToRGB(gdi::clLime));
    picture.Handle()->SetPixel(0, 1, gdi::ColorToRGB(gdi::clBlue));
    picture.Handle()->SetPixel(1, 1, gdi::ColorToRGB(gdi::clYellow));
    item->Add(&picture, nullptr);
    list->Add(item);
    return list;
}

// ---- pixels of windows -------------------------------------------------------------------------------------------

gdi::TRect WindowInSurface(TWinControl* Control) {
    gdi::TRect window, top;
    wm::GetWindowRect(Control->Handle(), &window);
    wm::GetWindowRect(wm::GetAncestor(Control->Handle(), wm::GA_ROOT), &top);
    // Both rectangles are in screen coordinates, and subtracting the root's corner makes them
    // relative to the surface. A window at 110,230 under a root at 100,200 lands at 10,30, while
    // the root itself lands at 0,0.
    gdi::OffsetRect(window, -top.Left, -top.Top);
    return window;
}

std::string AreaGrid(const gdi::Bitmap& Surface, const gdi::TRect& Area, const gdi::testing::Legend& Legend,
                     const gdi::TRect* Rect) {
    gdi::TRect r = Area;
    if (Rect) {
        // Rect is moved by the area's corner but not clipped to the area: with an area starting at
        // 10,30, a Rect of 2,2 to 6,6 reads 12,32 to 16,36.
        r = *Rect;
        gdi::OffsetRect(r, Area.Left, Area.Top);
    }
    return gdi::testing::RenderGrid(Surface, r, Legend);
}

void SaveAreaPng(const gdi::Bitmap& Surface, const gdi::TRect& Area, std::string_view Name, int Scale) {
    gdi::Bitmap part(Area.Width() * Scale, Area.Height() * Scale, 32);
    // Walks the enlarged picture and finds the source pixel by integer division, so at Scale 3 the
    // columns 6, 7 and 8 all come from source column 2.
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.SetPixel(x, y, Surface.GetPixel(Area.Left + x / Scale, Area.Top + y / Scale));
    gdi::testing::SaveTestPng(part, Name);
}

std::string WindowGrid(const gdi::Bitmap& Surface, TWinControl* Control, const gdi::testing::Legend& Legend,
                       const gdi::TRect* Rect) {
    return AreaGrid(Surface, WindowInSurface(Control), Legend, Rect);
}

// ---- the fixture -------------------------------------------------------------------------------------------------

void RegisterTestClasses() {
    RegisterClasses<TBasesForm, TTestBevelPanel, TTestParentPanel, TTestFillPanel, TTestGraphic, TFakeFaceController,
                    TLMDScrollBox, TLMDPageControl, TLMDTabSheet, TLMDImageList>();
}

BasesTest::BasesTest() : FormFixture("Bases") {
    // Registration has to come before Show, since descriptions name these classes. The log is
    // emptied as well, because it is static and would keep lines from an earlier test.
    RegisterTestClasses();
    Log().clear();
}

gdi::TRect BasesTest::InSurface(TWinControl* Control) {
    return WindowInSurface(Control);
}

gdi::TRect BasesTest::InSurface(TControl* Control) {
    // A windowed control passed as a plain TControl is sent to the other overload, which uses its
    // own window. What remains has no window and must have a parent to be measured from.
    if (auto* w = dynamic_cast<TWinControl*>(Control)) return InSurface(w);
    gdi::TRect r = InSurface(Control->Parent());
    wm::TPoint origin{0, 0};
    wm::ClientToScreen(Control->Parent()->Handle(), &origin);
    gdi::TRect parentWindow;
    wm::GetWindowRect(Control->Parent()->Handle(), &parentWindow);
    // Left and Top count from the parent's client area, so the distance from the parent's window
    // corner to its client origin is added. With the parent's window at 10,30 in the surface and a
    // border of 2, a control at 5,6 starts at 17,38.
    const int dx = r.Left + origin.X - parentWindow.Left, dy = r.Top + origin.Y - parentWindow.Top;
    return gdi::Bounds(dx + Control->Left(), dy + Control->Top(), Control->Width(), Control->Height());
}

std::string BasesTest::Grid(TWinControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect) {
    return WindowGrid(surface(), Control, Legend, Rect);
}

// The result is in screen coordinates, not the surface coordinates that InSurface gives.
wm::TPoint BasesTest::ScreenOf(TControl* Control, wm::TPoint Client) {
    return Control->ClientToScreen(Client);
}

} // namespace bases_test
