// The grid's hints: a column title's own hint, and the tool tip that shows a title or cell text the cell cuts off in
// full, in a window laid exactly over the cell in the cell's font and alignment.
#include "grid/DBGridEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"

#include <algorithm>

using namespace vcl;
using gdi::TPoint;
using gdi::TRect;

namespace {

// What a hint window adds to the width of its text (THintWindow::CalcHintRect).
constexpr int kHints_WindowMargins = 6;

} // namespace

// ---- the tool-tip window -------------------------------------------------------------------------------------------

TToolTipsWindow::TToolTipsWindow(TComponent* AOwner) : THintWindow(AOwner) {}

// The data is the cell's font: the tip is measured and drawn in it.
TRect TToolTipsWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) {
    if (auto* font = static_cast<TFont*>(AData)) {
        Font()->Assign(font);
        Font()->SetColor(gdi::clWindowText);
    }
    return THintWindow::CalcHintRect(MaxWidth, AHint, AData);
}

// ---- the grid's answers --------------------------------------------------------------------------------------------

// The cell a hint is about: none over the indicator, above the grid or past its columns.
bool TCustomDBGridEh::Hints_CellAt(TPoint ClientPos, int& ACol, int& ARow) {
    const TGridCoord cell = MouseCoord(LayoutX(ClientPos.X), ClientPos.Y);
    ACol = cell.X;
    ARow = cell.Y;
    return cell.X >= indicatorOffset_ && cell.Y >= 0 && ColumnOfRaw(cell.X) != nullptr;
}

int TCustomDBGridEh::Hints_LastTitleRow() const {
    return options_.Contains(dgTitles) ? titleOffset_ - 1 - GetSubTitleRows() : -1;
}

bool TCustomDBGridEh::Hints_IsRecordCell(int ARow) {
    if (!dataLink_->Active() || ARow < titleOffset_) return false;
    const int record = ARow - titleOffset_;
    return record < dataLink_->RecordCount() && record < std::max(1, VisibleDataRowCount() + 1);
}

void TCustomDBGridEh::CMHintShowPause(TMessage& Message) {
    auto* pause = reinterpret_cast<int*>(Message.LParam);
    if (!pause) return;
    gdi::TPoint p;
    wm::GetCursorPos(&p);
    if (!HandleAllocated()) return;
    p = ScreenToClient(p);
    int col = 0, row = 0;
    if (!Hints_CellAt(p, col, row)) return;
    TColumnEh* column = ColumnOfRaw(col);
    const bool tipped = (Hints_IsRecordCell(row) && column->ToolTips()) ||
                        (row == Hints_LastTitleRow() && column->Title()->ToolTips() && column->Title()->Hint.empty());
    *pause = tipped ? 0 : (Application ? Application->HintPause : *pause);
}

void TCustomDBGridEh::CMHintShow(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (Message.Result != 0 || !info) return;
    int col = 0, row = 0;
    if (!Hints_CellAt(info->CursorPos, col, row)) return;
    TColumnEh* column = ColumnOfRaw(col);
    const bool isTitle = row == Hints_LastTitleRow();
    // A title's own hint shows anywhere over the title, whatever the room.
    if (isTitle && !column->Title()->Hint.empty()) {
        info->HintStr = GetShortHint(column->Title()->Hint);
        info->CursorRect = Paint_Mirrored(CellRect(col, row));
        return;
    }
    const bool isRecord = Hints_IsRecordCell(row);
    if (!(isTitle && column->Title()->ToolTips()) && !(isRecord && column->ToolTips())) return;
    if (wm::GetCapture() != nullptr || wm::GetKeyState(wm::VK_CONTROL) < 0) return;

    // Whether or not the text fits, the answer holds for this cell only.
    const TRect cellRect = CellRect(col, row);
    info->CursorRect = Paint_Mirrored(cellRect);
    // The tip is laid out in the grid's left-to-right layout, as the cell; a right-to-left grid shows it mirrored.
    Hints_Tip tip;
    tip.R = cellRect;
    tip.Edge = tip.R.Left + column->Width();
    if (!toolTipFont_) toolTipFont_ = std::make_unique<TFont>();
    if (isTitle)
        Hints_TitleTip(column, info->CursorPos.Y, tip);
    else
        Hints_RecordTip(column, col, row, LayoutX(info->CursorPos.X), tip);
    if (tip.None || tip.Text.empty() || !Hints_TipNeeded(tip)) {
        info->HintStr.clear();
        return;
    }
    Hints_PlaceTip(tip, *info);
}

// A title's tool tip: its caption (a multi-level title's own leaf, none over a group caption) in the title's font,
// beside the sort marker; a vertical title is measured turned.
void TCustomDBGridEh::Hints_TitleTip(TColumnEh* Column, int Y, Hints_Tip& Tip) {
    TColumnTitleEh* title = Column->Title();
    const int marker = title->GetSortMarkingWidth();
    if (marker > 2) {
        Tip.R.Right -= marker - 2;
        Tip.Edge -= marker - 2;
    }
    const size_t leaf = static_cast<size_t>(Column->Index());
    if (useMultiTitle_ && leaf < leafFieldArr_.size()) {
        Tip.Text = leafFieldArr_[leaf]->Text;
        Tip.R.Top = Tip.R.Bottom - leafFieldArr_[leaf]->Height + 1;
        // Over a group caption: that caption belongs to several columns.
        if (Y < Tip.R.Top) Tip.None = true;
    } else {
        Tip.Text = title->Caption();
    }
    Tip.Wrap = useMultiTitle_ || titleHeight_ != 0 || titleLines_ != 0;
    Tip.Alignment = title->Alignment();
    toolTipFont_->Assign(title->Font());
    if (title->Orientation() == tohVertical) {
        TurnRectExtent(Tip.R);
        Tip.Wrap = false;
    }
}

// A record cell's tool tip, read from the cell's own record: the display text after the cell-parameter events, or
// the pick-list line of a check-box or key image cell (always shown); none over an edit button always shown.
void TCustomDBGridEh::Hints_RecordTip(TColumnEh* Column, int ACol, int ARow, int X, Hints_Tip& Tip) {
    const int current = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(ARow - titleOffset_);
    try {
        const TColumnEhType type = Column->GetColumnType();
        rtl::TStringList* pickList = Column->HasPickList() ? Column->PickList() : nullptr;
        auto pickLine = [&](int index) {
            return pickList && index >= 0 && index < pickList->Count() ? pickList->Get(index) : std::string();
        };
        if (type == ctKeyImageList) {
            Tip.Always = true;
            const int index = Column->Field() ? Column->KeyList()->IndexOf(Column->Field()->Text()) : -1;
            Tip.Text = pickLine(index);
        } else if (type == ctCheckboxes) {
            Tip.Always = true;
            Tip.Text = pickLine(static_cast<int>(Column->GetCheckboxState()));
        } else if (Column->Field()) {
            Tip.Text = Column->DisplayText();
        }
        if (Column->AlwaysShowEditButton()) {
            const int buttons = Input_EditButtonsWidth(Column);
            Tip.Edge = Tip.R.Left + Column->Width() - buttons;
            Tip.R.Right = std::min(Tip.R.Right, Tip.Edge);
            if (X >= Tip.Edge) Tip.None = true;
        }
        Tip.Alignment = Tip.Always ? taLeftJustify : Column->Alignment();
        Tip.Wrap = Column->WordWrap() && Paint_MultiLineRows();
        toolTipFont_->Assign(Column->Font());
        TColCellParamsEh params;
        params.Background = Canvas()->Brush()->Color();
        params.Font = toolTipFont_.get();
        params.Alignment = Tip.Alignment;
        params.Text = Tip.Text;
        params.Col = ACol;
        params.Row = ARow;
        GetCellParams(Column, params.Font, params.Background, params.State);
        Column->GetColCellParams(false, &params);
        Tip.Text = params.Text;
        Tip.Alignment = params.Alignment;
    } catch (...) {
        dataLink_->SetActiveRecord(current);
        throw;
    }
    dataLink_->SetActiveRecord(current);
}

// A tip shows when it is always shown, or the text exceeds its cell, or a right-aligned text is cut by the scroll.
bool TCustomDBGridEh::Hints_TipNeeded(const Hints_Tip& Tip) {
    Canvas()->SetFont(toolTipFont_.get());
    int textWidth = 0, textHeight = 0;
    const bool exceeds =
        HintTextExceedsCell(this, Tip.Wrap ? 2 : 0, textHeightExtra_, Tip.Text, Tip.R, Tip.Wrap, textWidth, textHeight);
    const bool cutByScroll = Tip.Alignment == taRightJustify && Tip.R.Right < Tip.Edge - 2;
    return Tip.Always || exceeds || cutByScroll;
}

// The tip window lies over the text where the cell shows it, in the cell's font and alignment.
void TCustomDBGridEh::Hints_PlaceTip(const Hints_Tip& Tip, THintInfo& Info) {
    const int textWidth = SingleLineTextWidth(Canvas(), Tip.Text);
    const int frame = flat_ ? 2 : 1;
    int left = Tip.R.Left - 1;
    if (Tip.Alignment == taRightJustify)
        left = Tip.Edge - textWidth - 6;
    else if (Tip.Alignment == taCenter)
        left = Tip.Edge - 5 - (textWidth - textWidth / 2) - (Tip.Edge - Tip.R.Left - 4) / 2;
    if (UseRightToLeftAlignment()) {
        // Mirrored, the tip's right edge goes where its left one would: the window is the text (wrapped within the
        // cell's width) and the hint window's margins wide.
        const int width = (Tip.Wrap ? std::min(textWidth, Tip.R.Width() - 4) : textWidth) + kHints_WindowMargins;
        left = ClientWidth() - (left + width);
    }
    Info.HintStr = Tip.Text;
    Info.HintPos = ClientToScreen({left, Tip.R.Top - frame});
    Info.HintWindowClass = ClassOf<TToolTipsWindow>();
    Info.HintData = toolTipFont_.get();
    if (Tip.Wrap) Info.HintMaxWidth = Tip.R.Width() - 4;
}
