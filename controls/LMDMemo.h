// TLMDMemo: the library's multi-line editor on its own edit engine (TLMDBaseEdit): rows with word wrap and tab
// expansion, alignment, ruled lines, a side margin, its own scroll bars (TLMDScrollBar), the line API
// (TLMDMemoStrings), the edit messages a multi-line edit answers, and loading and saving files. TLMDLabeledMemo is
// the memo with the edit engine's bound label.
//
// Rows: the text keeps CR LF line ends (a lone LF gets its CR the first time rows are counted, and typed or inserted
// text is stored the same way). With WordWrap on, or any alignment but left, a row also ends where the next character
// would pass the text width, after the last word delimiter in the row when there is one, else at that character.
// Widths come from a table of the measured characters; a TAB goes to the next multiple of the tab width.
//
// The row count is kept incrementally: an edit counts again only the paragraphs it touched (from the line end before
// it to the line end after it), so typing into a long text costs the paragraph, not the text. Only the rows on the
// screen are laid out for drawing, starting at the first visible character.
#pragma once

#include "controls/LMDBaseEdit.h"
#include "controls/LMDObject.h"
#include "controls/LMDScrollBar.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TLMDFillObject;
class TLMDCustomMemo;

namespace LMDMemo {
// Which scroll bars a memo has (the memo's own set; the bar's orientation is ::TLMDScrollBarKind).
VCL_ENUM(TLMDScrollBarKind, skHorizontal, skVertical, skBoth, skAuto, skNone)
} // namespace LMDMemo
VCL_ENUM(TLMDMarginAlignment, maLeft, maRight)

using TLMDOnMarginRowPaint =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TCanvas* Canvas, const gdi::TRect& aRect, int firstChar, int length)>;

// The side margin: its fill, width (0: none) and side.
class TLMDMarginObject : public TLMDObject {
    VCL_CLASS(TLMDMarginObject, TLMDObject)
public:
    TLMDMarginObject();
    ~TLMDMarginObject() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    TLMDFillObject* FillObject() const { return fill_.get(); }
    void SetFillObject(TLMDFillObject* Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    TLMDMarginAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDMarginAlignment Value);

private:
    vcl::TObjectPtr<TLMDFillObject> fill_;
    int width_ = 0;
    TLMDMarginAlignment alignment_ = maLeft;
};

// Line access to a memo's text: lines are separated by line ends, counted from 0. Descriptions store the memo's
// text as its Text ("Lines.Text"), so a memo keeps what it held when its form is stored and read again.
class TLMDMemoStrings : public TLMDObject {
    VCL_CLASS(TLMDMemoStrings, TLMDObject)
public:
    explicit TLMDMemoStrings(TLMDCustomMemo* Memo) : memo_(Memo) {}
    static void DescribeClass(vcl::TClassBuilder& p);

    std::string GetTextStr() const;
    void SetTextStr(const std::string& Value);
    std::string Text() const { return GetTextStr(); }
    void SetText(const std::string& Value) { SetTextStr(Value); }
    // The number of rows.
    int GetRows() const;
    std::string GetLine(int Index) const;
    void SetLine(int Index, const std::string& S);
    void Insert(int Index, const std::string& S);
    // Returns the new row count.
    int Add(const std::string& S);
    void Append(const std::string& S) { Add(S); }
    // The whole text of Strings as one line.
    void AddStrings(rtl::TStrings* Strings);
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Exchange(int Index1, int Index2);
    void Clear();
    // Fills Strings with the text's lines.
    void GetAsStrings(rtl::TStrings* Strings) const;
    void Assign(vcl::TPersistent* Source) override;
    // Takes the text of any string list.
    void Assign(const rtl::TStrings& Source);
    // The text's bytes as they are.
    void SaveToStream(rtl::TStream& Stream) const;
    // The rest of the stream replaces the text, or is added to it with AppendMode.
    void LoadFromStream(rtl::TStream& Stream);
    void SaveToFile(const std::string& FileName) const;
    void LoadFromFile(const std::string& FileName);
    void BeginUpdate() {}
    void EndUpdate() {}
    bool AppendMode = false;

private:
    TLMDCustomMemo* memo_;
};

class TLMDCustomMemo : public TLMDBaseEdit {
    VCL_CLASS(TLMDCustomMemo, TLMDBaseEdit)
public:
    // 185 x 89, no scroll bars, word wrap on, the view at the start of the text.
    explicit TLMDCustomMemo(vcl::TComponent* AOwner);
    ~TLMDCustomMemo() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDMemoStrings* Lines() const { return lines_.get(); }
    void SetLines(TLMDMemoStrings* Value);
    LMDMemo::TLMDScrollBarKind ScrollBars() const { return scrollBars_; }
    void SetScrollBars(LMDMemo::TLMDScrollBarKind Value);
    TLMDScrollBarObject* HorizScrollBar() const { return horzObject_.get(); }
    void SetHorizScrollBar(TLMDScrollBarObject* Value) { horzObject_->Assign(Value); }
    TLMDScrollBarObject* VertScrollBar() const { return vertObject_.get(); }
    void SetVertScrollBar(TLMDScrollBarObject* Value) { vertObject_->Assign(Value); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool Lined() const { return lined_; }
    void SetLined(bool Value);
    vcl::TPen* LineStyle() const { return lineStyle_.get(); }
    void SetLineStyle(vcl::TPen* Value) { lineStyle_->Assign(Value); }
    int TabChars() const { return tabChars_; }
    // 1 .. 128; anything else is ignored.
    void SetTabChars(int Value);
    TLMDMarginObject* Margin() const { return margin_.get(); }
    void SetMargin(TLMDMarginObject* Value) { margin_->Assign(Value); }

    // ---- rows (1-based rows and character positions)
    int RowCount() const { return rowCount_; }
    int TopRow() const { return topRow_; }
    int FirstVisibleChar() const { return firstVisible_; }
    // The caret's row.
    int CurrentRow() const { return caretRow_; }
    // The rows the text rectangle shows (those laid out at the latest drawing).
    int VisibleRows() const { return static_cast<int>(visible_.size()); }
    // The start of each shown row.
    const std::vector<int>& VisibleRowStarts() const { return visible_; }
    int RowHeight() const { return rowHeight_; }
    using TLMDBaseEdit::RowHeight; // a text's height, as the edit measures it
    int HorizontalRange() const { return horzRange_; }
    int HorizontalOffset() const { return horzOffset_; }
    // The rectangle the rows are drawn in: the edit area less the margin and the shown scroll bars.
    gdi::TRect MemoTextRect();
    // The start of row N (1 .. RowCount), the row of a character, and its start.
    int CalcRowStart(int N);
    int CalcRowFromChar(int Offset);
    int CalcCharRowStart(int Offset, int& Row);
    // Counts all rows again (and turns lone LF line ends into CR LF).
    void CountRows();
    // The view moves N rows back or on.
    void ScrollUp(int N);
    void ScrollDown(int N);
    TLMDScrollBar* VertBar() const { return vbar_; }
    TLMDScrollBar* HorzBar() const { return hbar_; }

    // ---- lines, counted from 0 by line ends
    int LineCount() const;
    // The line's start position and length (without its line end); false past the last line.
    bool GetLineParas(int Line, int& Start, int& Length) const;
    std::string GetLine(int Line) const;
    void SetLine(int Line, const std::string& S);
    void AddLine(const std::string& S);
    void InsertAtLine(int Line, const std::string& S);
    void DeleteLine(int Line);
    void MoveLine(int From, int To);
    void ExchangeLines(int A, int B);
    // Replaces the whole text: caret, selection and view to the start, rows counted again.
    void SetStrings(const std::string& S);
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    void SetText(const std::string& Value) override;
    void Clear() override;
    void GetCommandKey(uint16_t& Key, vcl::TShiftState Shift) override;
    void Loaded() override;

    TLMDOnMarginRowPaint OnMarginRowPaint;
    vcl::TNotifyEvent OnCurrentRowChanged;
    vcl::TNotifyEvent OnRowCountChanged;

protected:
    void Paint() override;
    void DrawText(int Position) override;
    void SetCaret() override;
    int CalcMousePos(const gdi::TPoint& Point) override;
    void SetNewText() override;
    void ChangedText(int Position) override;
    void HandleInsertText(int Position, std::string& S) override;
    void HandleReplaceText(int Position, const std::string& S) override;
    void ModifyTextRect(gdi::TRect& Rect) override;
    void Resize() override;
    void WMGetDlgCode(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    bool DoMouseWheel(vcl::TShiftState Shift, int WheelDelta, vcl::TPoint MousePos) override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
    // The scroll bars take the memo's system-look setting.
    void DoThemeChanged() override;
    void MemoMessage(vcl::TMessage& Message);
    void TabMessage(vcl::TMessage& Message);

private:
    // One row from a start: its length without the line end, where the next row starts, whether a line end or the
    // text's end closed it, and its width.
    struct Row {
        int Start = 1, Length = 0, Next = 1;
        size_t Byte = 0, NextByte = 0;
        bool HardEnd = false, AtEnd = false;
        int Width = 0;
    };
    Row Memo_NextRow(int Start, size_t Byte);
    // The row before the one starting at Start (Start itself at the text's start).
    Row Memo_PrevRow(int Start);
    // The start of the row holding the character at Pos.
    Row Memo_RowAt(int Pos);
    bool Memo_Wraps() const;
    int Memo_CharWidth(char32_t C);
    int Memo_TabWidth() const { return tabWidth_ > 0 ? tabWidth_ : 8; }
    void Memo_Measure();
    size_t Memo_ByteOf(int Pos) const;
    int Memo_TextWidth() { return std::max(1, MemoTextRect().Width()); }
    // Counts rows from a paragraph start until the line end at or after Until (0: to the text's end).
    int Memo_CountFrom(int Start, size_t Byte, int Until, int* StopNext);
    // The width of the first Count characters of the row.
    int Memo_PrefixWidth(const Row& R, int Count);
    // The width of the row's text up to the first word delimiter at or after its character From (the whole row
    // when none follows).
    int Memo_WidthToDelimiter(const Row& R, int From);
    int Memo_RowLeft(const Row& R, const gdi::TRect& Text);
    void Memo_DrawRow(vcl::TCanvas* C, const Row& R, int Y, const gdi::TRect& Text);
    void Memo_PaintMargin(vcl::TCanvas* C);
    void Memo_SetRowCount(int Rows);
    void Memo_UpdateBars();
    void Memo_AlignBars();
    void Memo_VertScroll(vcl::TObject* Sender, vcl::TScrollCode Code, int& Pos);
    void Memo_HorzScroll(vcl::TObject* Sender, vcl::TScrollCode Code, int& Pos);
    // Rows shown when the first visible row is known (the latest layout, or what fits).
    int Memo_RowsThatFit();
    void Memo_MakeCursorVisible();
    void Memo_PlaceCaret();
    void Memo_FollowLayout();
    void Memo_ResetView();
    void Memo_CaretToRowColumn(const Row& R, int Column);
    int Memo_Column();

    vcl::TObjectPtr<TLMDMemoStrings> lines_;
    LMDMemo::TLMDScrollBarKind scrollBars_ = LMDMemo::skNone;
    vcl::TObjectPtr<TLMDScrollBarObject> horzObject_, vertObject_;
    bool wordWrap_ = true, wantTabs_ = false, wantReturns_ = true, lined_ = false, fmtLines_ = false;
    vcl::TObjectPtr<vcl::TPen> lineStyle_;
    int tabChars_ = 8;
    vcl::TObjectPtr<TLMDMarginObject> margin_;

    std::array<int, 256> widths_{};
    std::unordered_map<char32_t, int> wideWidths_;
    bool measured_ = false;
    int tabWidth_ = 0, rowHeight_ = 16;
    std::vector<int> visible_;
    int firstVisible_ = 1, topRow_ = 1, rowCount_ = 1, caretRow_ = 1;
    int horzRange_ = 0, horzOffset_ = 0;
    // What the latest drawing showed: its first character, its sideways offset, and whether a selection.
    int drawnFirst_ = 0, drawnOffset_ = -1;
    bool drewSelection_ = false;
    // Set while Paint runs: SetCaret places the caret without moving the view.
    bool paintingView_ = false;
    TLMDScrollBar* vbar_ = nullptr;
    TLMDScrollBar* hbar_ = nullptr;
    // An edit in progress: the paragraph start it touched, the rows there before it, the characters after the
    // paragraph, and the rows before the first visible row counted from the paragraph start (-1: not inside).
    struct Pending {
        bool Active = false;
        int Start = 1, OldRows = 0, Tail = 0, RowsToFirstVisible = -1, FirstVisibleFromEnd = 0;
    } pending_;
    int wheelLeft_ = 0; // turns of the wheel that have not made a row yet (wm::WheelLines)
};

class TLMDMemo : public TLMDCustomMemo {
    VCL_CLASS(TLMDMemo, TLMDCustomMemo)
public:
    using TLMDCustomMemo::TLMDCustomMemo;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// A TLMDMemo with its sub-label, made with the memo: EditLabel, LabelPosition, LabelSpacing and LabelSync.
class TLMDLabeledMemo : public TLMDMemo {
    VCL_CLASS(TLMDLabeledMemo, TLMDMemo)
public:
    explicit TLMDLabeledMemo(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
};
