// The grids' shared highlight style (with the process-wide default style and its tracking of system colour
// changes) and the small helpers of the grid unit (see DBGridEh.h).
#include "grid/DBGridEh.h"

#include "platform/gdi/Dc.h"
#include "platform/rtl/CaseFold.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"

#include <algorithm>
#include <cmath>

using namespace vcl;

namespace {

// Starts null and is set through SetDBGridEhDefaultStyle; nothing here deletes the style it points
// to, and that style's own destructor resets it to null.
TDBGridEhStyle* Style_Default = nullptr;

} // namespace

// ---- TDBGridEhStyle ------------------------------------------------------------------------------------------------

TDBGridEhStyle::TDBGridEhStyle() {
    // The window procedure captures this, so the object has to stay at the same address for as
    // long as the window exists.
    wnd_ = wm::AllocateHWnd([this](TMessage& Message) { StyleWndProc(Message); });
    // The colour count of the screen, as every later system-colour change reads it again.
    wm::HDC dc = wm::GetDC(nullptr);
    // Without a screen DC the count becomes -1, the value GetDeviceCaps also reports for screens
    // deeper than 8 bits per pixel.
    screenNumColors_ = dc ? gdi::GetDeviceCaps(dc, gdi::NUMCOLORS) : -1;
    if (dc) wm::ReleaseDC(nullptr, dc);
}

TDBGridEhStyle::~TDBGridEhStyle() {
    // The window goes first, so no message can reach StyleWndProc while the rest is being torn
    // down.
    if (wnd_) wm::DeallocateHWnd(wnd_);
    // Must precede the loop below; otherwise SetStyle would hand the grids this dying style again.
    if (Style_Default == this) Style_Default = nullptr;
    // Each grid falls back to the default style (none when this one was it).
    while (!grids_.empty()) {
        TCustomDBGridEh* grid = grids_.back();
        grids_.pop_back();
        // Cleared before SetStyle so that the grid no longer refers to the object being destroyed.
        grid->style_ = nullptr;
        grid->SetStyle(Style_Default);
    }
}

// The membership test keeps each grid in the list once, so Changed notifies it once per change.
// The list does not own the grids.
void TDBGridEhStyle::AddChangeNotification(TCustomDBGridEh* Grid) {
    if (!GridInChangeNotification(Grid)) grids_.push_back(Grid);
}

void TDBGridEhStyle::RemoveChangeNotification(TCustomDBGridEh* Grid) {
    std::erase(grids_, Grid);
}

bool TDBGridEhStyle::GridInChangeNotification(TCustomDBGridEh* Grid) const {
    return std::find(grids_.begin(), grids_.end(), Grid) != grids_.end();
}

// Only empties the list; the grids keep their style_ pointer but get no further notifications from
// Changed.
void TDBGridEhStyle::RemoveAllChangeNotification() {
    grids_.clear();
}

void TDBGridEhStyle::Changed() {
    // Iterates over a copy, because a grid reacting to the change may register or unregister
    // itself and so invalidate iterators into grids_.
    const std::vector<TCustomDBGridEh*> grids = grids_;
    for (TCustomDBGridEh* grid : grids) grid->StyleEhChanged();
}

void TDBGridEhStyle::SetLuminateSelection(bool Value) {
    if (Value == luminateSelection_) return;
    luminateSelection_ = Value;
    Changed();
}

void TDBGridEhStyle::StyleWndProc(TMessage& Message) {
    if (Message.Msg == wm::WM_SYSCOLORCHANGE) {
        try {
            SysColorChanged();
        } catch (...) {
            // An exception must not escape into the window procedure's caller, so it ends here;
            // with no Application it is dropped silently.
            if (Application) Application->HandleException(nullptr);
        }
        return;
    }
    Message.Result = wm::DefWindowProc(wnd_, Message.Msg, Message.WParam, Message.LParam);
}

void TDBGridEhStyle::SysColorChanged() {
    wm::HDC dc = wm::GetDC(nullptr);
    screenNumColors_ = dc ? gdi::GetDeviceCaps(dc, gdi::NUMCOLORS) : -1;
    if (dc) wm::ReleaseDC(nullptr, dc);
}

// Blends each channel halfway to the base, then pulls it 60% of the way to 225. From 255 over base
// 0: 127.5, then 186. The Dark step moves the value away from 122 by a quarter of the distance,
// giving 202; as the earlier steps yield at least 135, it raises the result.
gdi::TColor TDBGridEhStyle::LightenColor(gdi::TColor AColor, gdi::TColor ABaseColor, bool Dark) {
    const gdi::COLORREF c = gdi::ColorToRGB(AColor), b = gdi::ColorToRGB(ABaseColor);
    auto channel = [Dark](int cv, int bv) {
        double m = cv + (bv - cv) * 0.5;
        double v = m + (225 - m) * 0.6;
        if (Dark) v = v - (122 - v) * 0.25;
        const int r = static_cast<int>(std::nearbyint(v)); // ties to even in the default rounding mode
        // Needed for Dark: channels of 255 and 255 give 237, then 265.75, which would spill into
        // the next colour's byte.
        return std::clamp(r, 0, 255);
    };
    const int red = channel(c & 0xFF, b & 0xFF);
    const int green = channel((c >> 8) & 0xFF, (b >> 8) & 0xFF);
    const int blue = channel((c >> 16) & 0xFF, (b >> 16) & 0xFF);
    return static_cast<gdi::TColor>(red | (green << 8) | (blue << 16));
}

// Returns the colour unchanged when there is no grid, canvas or window handle, so the canvas
// handle is requested only for a grid whose window exists.
gdi::TColor TDBGridEhStyle::Style_Nearest(TCustomDBGridEh* Grid, gdi::TColor Color) const {
    TCanvas* canvas = Grid ? Grid->Canvas() : nullptr;
    if (!canvas || !Grid->HandleAllocated()) return Color;
    return static_cast<gdi::TColor>(gdi::GetNearestColor(canvas->Handle(), gdi::ColorToRGB(Color)));
}

// First decides whether the cell is highlighted, then picks the colour. On false, AColor and AFont
// are untouched; on true, AColor is replaced, and the font changes only with the solid highlight
// or shadow backgrounds. AFont may be null.
bool TDBGridEhStyle::HighlightDataCellColor(TCustomDBGridEh* AGrid, int ACol, int ARow, int DataCol, int DataRow,
                                            const std::string& Value, TGridDrawState AState, bool InMultiSelect,
                                            gdi::TColor& AColor, TFont* AFont) {
    (void)Value;
    (void)DataRow;
    bool highlighted = false;
    bool multiSelected = InMultiSelect;
    TGridDataLinkEh* link = AGrid->DataLink();
    if (link->Active() && link->DataSet())
        multiSelected = multiSelected || AGrid->Selection()->DataCellSelected(DataCol, link->DataSet()->Bookmark());
    const TDBGridOptions options = AGrid->Options();
    const bool rowSelect = options.Contains(dgRowSelect);
    const bool currentRow = ARow == AGrid->Row();
    // With dgRowSelect every cell of the current row counts as the current cell.
    const bool currentCell = currentRow && (ACol == AGrid->Col() || rowSelect);
    bool focusHighlight = false;
    if (multiSelected) {
        highlighted = true;
    } else {
        focusHighlight = AGrid->Focused() && AGrid->OptionsEh().Contains(dghHighlightFocus);
        // Extends the highlight along the current row while nothing is selected. With the current
        // cell at column 2, row 3, the cell at column 5, row 3 gains gdSelected and
        // focusHighlight, and so passes the test below. AState is a by-value copy, so the caller's
        // state is unaffected.
        if (AGrid->OptionsEh().Contains(dghRowHighlight) && currentRow &&
            AGrid->Selection()->SelectionType() == gstNon && ACol != AGrid->Col()) {
            focusHighlight = true;
            AState += gdSelected;
        }
        // While the layout is locked, only row-select grids keep this highlight; multi-selected
        // cells bypass the test altogether.
        highlighted = (AState.Contains(gdSelected) || (currentRow && rowSelect)) &&
                      (options.Contains(dgAlwaysShowSelection) || focusHighlight) &&
                      (AGrid->LayoutLock() == 0 || rowSelect);
    }
    if (!highlighted) return false;
    if (AGrid->IsSelectionActive()) {
        // The current cell is left out of the blend, so it stands out in solid clHighlight among
        // the softer selected cells.
        if (luminateSelection_ && ManyColors() && !currentCell) {
            AColor = Style_Nearest(AGrid, LightenColor(AColor, gdi::clHighlight, true));
        } else {
            AColor = gdi::clHighlight;
            if (AFont) AFont->SetColor(gdi::clHighlightText);
        }
    } else if (currentCell && (options.Contains(dgAlwaysShowSelection) || focusHighlight)) {
        // For a multi-selected cell focusHighlight is still false, so this branch then depends on
        // dgAlwaysShowSelection alone.
        AColor = gdi::clBtnShadow;
        if (AFont) AFont->SetColor(gdi::clHighlightText);
    } else if (ManyColors()) {
        AColor = Style_Nearest(AGrid, LightenColor(AColor, gdi::clBtnShadow, false));
    } else {
        AColor = gdi::clBtnFace;
    }
    return true;
}

// Colours cells outside the data only when they are multi-selected. HighlightMultiSelectHeadingEh
// gets the first say, and the general colours apply only if it declines.
bool TDBGridEhStyle::HighlightNoDataCellColor(TCustomDBGridEh* AGrid, int ACol, int ARow, int DataCol, int DataRow,
                                              TCellTypeEh CellType, TGridDrawState AState, bool InMultiSelect,
                                              gdi::TColor& AColor, TFont* AFont) {
    (void)ACol;
    (void)ARow;
    (void)DataCol;
    (void)DataRow;
    (void)AState;
    if (!InMultiSelect) return false;
    if (HighlightMultiSelectHeadingEh(CellType, AColor, AFont)) return true;
    if (AGrid->IsSelectionActive()) {
        if (luminateSelection_ && ManyColors()) {
            AColor = LightenColor(AColor, gdi::clHighlight, true);
        } else {
            AColor = gdi::clHighlight;
            if (AFont) AFont->SetColor(gdi::clHighlightText);
        }
    } else {
        AColor = ManyColors() ? LightenColor(AColor, gdi::clBtnShadow, false) : gdi::clBtnFace;
    }
    return true;
}

TDBGridEhStyle* DBGridEhDefaultStyle() {
    return Style_Default;
}

// Returns the previous default without deleting it, leaving its lifetime to the caller. Null is
// accepted and leaves no default.
TDBGridEhStyle* SetDBGridEhDefaultStyle(TDBGridEhStyle* NewStyle) {
    TDBGridEhStyle* previous = Style_Default;
    Style_Default = NewStyle;
    if (NewStyle) NewStyle->Changed();
    return previous;
}

// ---- unit helpers --------------------------------------------------------------------------------------------------

bool AllFieldsCanModify(const std::vector<db::TField*>& Fields) {
    // An empty list yields true; the pointers must not be null.
    return std::all_of(Fields.begin(), Fields.end(), [](db::TField* f) { return f->CanModify(); });
}

TGridRect MakeGridRect(int ALeft, int ATop, int ARight, int ABottom) {
    return TGridRect{ALeft, ATop, ARight, ABottom};
}

bool PointInGridRect(int Col, int Row, const TGridRect& Rect) {
    // All four edges are inclusive, so a rectangle with Left equal to Right and Top equal to
    // Bottom still holds one cell.
    return Col >= Rect.Left && Col <= Rect.Right && Row >= Rect.Top && Row <= Rect.Bottom;
}

void RaiseGridOperationError(const std::string& Message) {
    throw EInvalidGridOperation(Message);
}

void RemovePendingMessage(wm::HWND Wnd, unsigned Msg) {
    wm::MSG msg{};
    // PeekMessage returns WM_QUIT whatever the filter, so a quit taken by accident is posted again
    // with its exit code; otherwise the application would keep running. At most one message is
    // removed per call.
    if (wm::PeekMessage(&msg, Wnd, Msg, Msg, wm::PM_REMOVE) && msg.message == wm::WM_QUIT)
        wm::PostQuitMessage(static_cast<int>(msg.wParam));
}

void InvalidateGridRow(TCustomGrid* Grid, int Row) {
    for (int col = 0; col < Grid->ColCount(); ++col) Grid->InvalidateCell(col, Row);
}

void TurnRectExtent(gdi::TRect& Rect) {
    // Both extents are read before either edge is written. With corners 10,10 and 110,30, the 100
    // by 20 rectangle becomes 20 by 100, ending at 30,110.
    const int width = Rect.Right - Rect.Left, height = Rect.Bottom - Rect.Top;
    Rect.Right = Rect.Left + height;
    Rect.Bottom = Rect.Top + width;
}

int SingleLineTextWidth(TCanvas* Canvas, std::string_view Text) {
    // The width of 1 is only a start: without DT_WORDBREAK the calculation widens the rectangle to
    // fit the text. DT_NOPREFIX makes ampersands count as ordinary characters.
    gdi::TRect r{0, 0, 1, 0};
    gdi::DrawText(Canvas->Handle(), Text, &r, gdi::DT_CALCRECT | gdi::DT_NOPREFIX);
    return r.Right - r.Left;
}

bool HintTextExceedsCell(TCustomDBGridEh* Grid, int RightIndent, int VertMargin, const std::string& Text,
                         const gdi::TRect& CellRect, bool WordWrap, int& TextWidth, int& TextHeight) {
    const int available = CellRect.Right - CellRect.Left - RightIndent - 2;
    // Layout gets at least one pixel, while the final comparison uses the raw width, so a cell
    // narrower than its indents always reports an overflow.
    gdi::TRect r{0, 0, std::max(1, available), 0};
    unsigned flags = gdi::DT_CALCRECT | gdi::DT_NOPREFIX;
    if (WordWrap) flags |= gdi::DT_WORDBREAK;
    gdi::DrawText(Grid->Canvas()->Handle(), Text, &r, flags);
    TextWidth = r.Right - r.Left;
    TextHeight = r.Bottom - r.Top;
    // A cell 20 high with VertMargin 2 admits text up to 19 high. When wrapping, the width test
    // catches a single word too long to break.
    return TextWidth > available || TextHeight > CellRect.Bottom - CellRect.Top - VertMargin + 1;
}

// Returns the zero-based index of the first match, or -1 if there is none.
int LocateInStrings(const rtl::TStrings& Strings, std::string_view Text, unsigned Options) {
    // Case is ignored in every script, not in ASCII alone.
    const bool partial = (Options & db::loPartialKey) != 0;
    for (int i = 0; i < Strings.Count(); ++i) {
        const std::string line = Strings.Get(i);
        if (partial ? rtl::StartsWithFolded(line, Text) : rtl::SameTextFolded(line, Text)) return i;
    }
    return -1;
}

std::string ComponentStoragePath(TComponent* Component) {
    if (!Component) return {};
    // Tested before TControl because a form is itself a control and would otherwise take the
    // branch below.
    if (dynamic_cast<TCustomForm*>(Component)) return Component->ClassName();
    if (auto* control = dynamic_cast<TControl*>(Component)) {
        // Class and name are joined without a separator, as in TMainFormGrid1, whereas a
        // non-visual component owned by a form gets a dot, as in TMainForm.Query1.
        if (TCustomForm* form = GetParentForm(control)) return form->ClassName() + control->Name();
        if (control->Parent()) return control->Parent()->Name() + control->Name();
        return control->Name();
    }
    if (Component->Owner() && dynamic_cast<TForm*>(Component->Owner()))
        return Component->Owner()->ClassName() + "." + Component->Name();
    return Component->Name();
}
