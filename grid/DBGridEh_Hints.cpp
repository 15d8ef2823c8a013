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

// ---- the tool-tip window -------------------------------------------------------------------------------------------

TToolTipsWindow::TToolTipsWindow(TComponent* AOwner) : THintWindow(AOwner) {}

// The data is the cell's font: the tip is measured and drawn in it.
TRect TToolTipsWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void* AData) {
    if (auto* font = static_cast<TFont*>(AData)) {
        Font()->Assign(font);
        Font()->SetColor(gdi::clWindowText);
        Canvas()->Font()->Assign(Font());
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
    TRect r = cellRect;
    int x = info->CursorPos.X;
    if (UseRightToLeftAlignment()) {
        r = Paint_Mirrored(r);
        x = ClientWidth() - x;
    }
    int edge = r.Left + column->Width();
    if (!toolTipFont_) toolTipFont_ = std::make_unique<TFont>();
    std::string text;
    TAlignment alignment = taLeftJustify;
    bool wrap = false;
    bool always = false;
    bool none = false;
    if (isTitle) {
        TColumnTitleEh* title = column->Title();
        const int marker = title->GetSortMarkingWidth();
        if (marker > 2) {
            r.Right -= marker - 2;
            edge -= marker - 2;
        }
        const size_t leaf = static_cast<size_t>(column->Index());
        if (useMultiTitle_ && leaf < leafFieldArr_.size()) {
            text = leafFieldArr_[leaf]->Text;
            r.Top = r.Bottom - leafFieldArr_[leaf]->Height + 1;
            // Over a group caption: that caption belongs to several columns.
            if (info->CursorPos.Y < r.Top) none = true;
        } else {
            text = title->Caption();
        }
        wrap = useMultiTitle_ || titleHeight_ != 0 || titleLines_ != 0;
        alignment = title->Alignment();
        toolTipFont_->Assign(title->Font());
        if (title->Orientation() == tohVertical) {
            TurnRectExtent(r);
            wrap = false;
        }
    } else {
        const int current = dataLink_->ActiveRecord();
        dataLink_->SetActiveRecord(row - titleOffset_);
        try {
            const TColumnEhType type = column->GetColumnType();
            rtl::TStringList* pickList = column->HasPickList() ? column->PickList() : nullptr;
            auto pickLine = [&](int index) {
                return pickList && index >= 0 && index < pickList->Count() ? pickList->Get(index) : std::string();
            };
            if (type == ctKeyImageList) {
                always = true;
                const int index = column->Field() ? column->KeyList()->IndexOf(column->Field()->Text()) : -1;
                text = pickLine(index);
            } else if (type == ctCheckboxes) {
                always = true;
                text = pickLine(static_cast<int>(column->GetCheckboxState()));
            } else if (column->Field()) {
                text = column->DisplayText();
            }
            if (column->AlwaysShowEditButton()) {
                const int buttons = Input_EditButtonsWidth(column);
                edge = r.Left + column->Width() - buttons;
                r.Right = std::min(r.Right, edge);
                if (x >= edge) none = true;
            }
            alignment = always ? taLeftJustify : column->Alignment();
            wrap = column->WordWrap() && Paint_MultiLineRows();
            toolTipFont_->Assign(column->Font());
            TColCellParamsEh params;
            params.Background = Canvas()->Brush()->Color();
            params.Font = toolTipFont_.get();
            params.Alignment = alignment;
            params.Text = text;
            params.Col = col;
            params.Row = row;
            GetCellParams(column, params.Font, params.Background, params.State);
            column->GetColCellParams(false, &params);
            text = params.Text;
            alignment = params.Alignment;
        } catch (...) {
            dataLink_->SetActiveRecord(current);
            throw;
        }
        dataLink_->SetActiveRecord(current);
    }
    if (none || text.empty()) {
        info->HintStr.clear();
        return;
    }
    Canvas()->SetFont(toolTipFont_.get());
    int textWidth = 0, textHeight = 0;
    const bool exceeds = HintTextExceedsCell(this, wrap ? 2 : 0, textHeightExtra_, text, r, wrap, textWidth, textHeight);
    const bool cutByScroll = alignment == taRightJustify && r.Right < edge - 2;
    if (!always && !exceeds && !cutByScroll) {
        info->HintStr.clear();
        return;
    }
    textWidth = SingleLineTextWidth(Canvas(), text);
    const int frame = flat_ ? 2 : 1;
    int left = r.Left - 1;
    if (alignment == taRightJustify)
        left = edge - textWidth - 6;
    else if (alignment == taCenter)
        left = edge - 5 - (textWidth - textWidth / 2) - (edge - r.Left - 4) / 2;
    if (UseRightToLeftAlignment()) left = ClientWidth() - left;
    info->HintStr = text;
    info->HintPos = ClientToScreen({left, r.Top - frame});
    info->HintWindowClass = ClassOf<TToolTipsWindow>();
    info->HintData = toolTipFont_.get();
    if (wrap) info->HintMaxWidth = r.Width() - 4;
}
