// The memo: row layout and counting, drawing, the caret and the mouse, keys, scrolling and its scroll bars, the
// line API and the edit messages, and its margin and line-list objects.
#include "controls/LMDMemo.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDApplication.h"
#include "controls/LMDCaret.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDFillObject.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"

#include <algorithm>
#include <cstring>

using gdi::TRect;
using namespace vcl;

namespace {

// The engine's private message that tells the memo its tab width changed.
constexpr wm::UINT Memo_CM_TABCHANGED = 45070;
// The edit messages of a multi-line edit that the window layer's edit does not know.
constexpr wm::UINT Memo_EM_GETHANDLE = 0x00BD, Memo_EM_GETTHUMB = 0x00BE, Memo_EM_FMTLINES = 0x00C8,
                   Memo_EM_SETTABSTOPS = 0x00CB;

// UTF-8 marks the second and later bytes of a character with the top bits 10. For é, stored as C3
// A9, the first byte masks to C0 and is a lead byte, while A9 masks to 80 and is a continuation,
// so counting the bytes that fail this test counts characters.
bool Memo_IsContinuation(unsigned char B) {
    return (B & 0xC0) == 0x80;
}

// The code point at byte I and its length in bytes.
char32_t Memo_Decode(const std::string& S, size_t I, size_t& N) {
    const auto b = static_cast<unsigned char>(S[I]);
    if (b < 0x80) {
        N = 1;
        return b;
    }
    // The lead byte tells the length, and 0x7F >> N keeps its payload bits: 0x1F for two bytes,
    // 0x0F for three, 0x07 for four. C3 A9 gives N = 2, then 3, then (3 << 6) | 0x29 = 0xE9.
    N = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t c = b & (0x7F >> N);
    size_t k = 1;
    // Stops at the end of the string or at a byte that is no continuation, so a cut-off sequence
    // reports just the bytes it really has. N is at least 1 in any case, which keeps the loops
    // that advance by it moving.
    for (; k < N && I + k < S.size() && Memo_IsContinuation(static_cast<unsigned char>(S[I + k])); ++k)
        c = (c << 6) | (static_cast<unsigned char>(S[I + k]) & 0x3F);
    N = k;
    return c;
}

// CR before every LF that has none.
std::string Memo_CrLf(const std::string& S) {
    // Text without an LF comes back unchanged; a CR standing alone is left as it is.
    if (S.find('\n') == std::string::npos) return S;
    std::string out;
    out.reserve(S.size() + S.size() / 16);
    for (size_t i = 0; i < S.size(); ++i) {
        // Looks at the source and not at the output, so existing CR LF pairs stay single and a
        // second pass changes nothing: "a\nb\r\nc" becomes "a\r\nb\r\nc", and "\n\n" becomes
        // "\r\n\r\n".
        if (S[i] == '\n' && (i == 0 || S[i - 1] != '\r')) out += '\r';
        out += S[i];
    }
    return out;
}

} // namespace

// ---- margin --------------------------------------------------------------------------------------------------------

TLMDMarginObject::TLMDMarginObject() : fill_(new TLMDFillObject) {
    fill_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDMarginObject::~TLMDMarginObject() {
    // The handler captures this margin, so it is taken off before the members are destroyed.
    fill_->OnChange = nullptr;
}

void TLMDMarginObject::DescribeClass(TClassBuilder& p) {
    p.Prop("FillObject", &TLMDMarginObject::FillObject, &TLMDMarginObject::SetFillObject);
    p.Prop("Width", &TLMDMarginObject::Width, &TLMDMarginObject::SetWidth).Default(0);
    p.Prop("Alignment", &TLMDMarginObject::Alignment, &TLMDMarginObject::SetAlignment).Default(maLeft);
}

void TLMDMarginObject::Assign(TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the memo
    if (auto* s = dynamic_cast<TLMDMarginObject*>(Source)) {
        // Width and alignment are written to the fields directly, past the setters, so neither
        // raises a Change of its own; the closing EndUpdate covers them together with the fill.
        BeginUpdate();
        fill_->Assign(s->fill_.get());
        width_ = s->width_;
        alignment_ = s->alignment_;
        EndUpdate(true);
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDMarginObject::SetFillObject(TLMDFillObject* Value) {
    // Copies the settings of Value into the margin's own fill object. The pointer is not kept, so
    // the change handler set in the constructor stays in place.
    fill_->Assign(Value);
}

void TLMDMarginObject::SetWidth(int Value) {
    // Zero is allowed and means no margin, which ModifyTextRect and Memo_PaintMargin both test
    // for; a negative width is ignored.
    if (Value == width_ || Value < 0) return;
    width_ = Value;
    Change();
}

void TLMDMarginObject::SetAlignment(TLMDMarginAlignment Value) {
    if (Value == alignment_) return;
    alignment_ = Value;
    Change();
}

// ---- the memo ------------------------------------------------------------------------------------------------------

TLMDCustomMemo::TLMDCustomMemo(TComponent* AOwner)
    : TLMDBaseEdit(AOwner), lines_(new TLMDMemoStrings(this)), horzObject_(new TLMDScrollBarObject),
      vertObject_(new TLMDScrollBarObject), lineStyle_(new TPen), margin_(new TLMDMarginObject) {
    SetBounds(Left(), Top(), 185, 89);
    // Memo_NextRow breaks wrapped rows behind one of these characters, so the set decides where
    // words may part. Memo_WidthToDelimiter uses it as well to find the end of the word at the
    // caret.
    SetDelimiters(U"\t\n\r !,.;=?");
    lineStyle_->OnChange = [this](TObject*) { Invalidate(); };
    // The margin takes its width out of the text rectangle, so the rectangles are set up again
    // before the repaint.
    margin_->OnChange = [this](TObject*) {
        SetupRects();
        Invalidate();
    };
    // One handler serves both settings objects. The bars are null until SetScrollBars creates
    // them, hence the tests.
    auto barChange = [this](TObject*) {
        if (vbar_) vertObject_->AssignToScrollBar(vbar_);
        if (hbar_) horzObject_->AssignToScrollBar(hbar_);
    };
    horzObject_->OnChange = barChange;
    vertObject_->OnChange = barChange;
}

TLMDCustomMemo::~TLMDCustomMemo() {
    // These handlers capture the memo, so they are detached before the objects that hold them are
    // released.
    margin_->OnChange = nullptr;
    lineStyle_->OnChange = nullptr;
    horzObject_->OnChange = nullptr;
    vertObject_->OnChange = nullptr;
}

void TLMDCustomMemo::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_GETDLGCODE, &TLMDCustomMemo::WMGetDlgCode);
    p.Message(CM_FONTCHANGED, &TLMDCustomMemo::CMFontChanged);
    p.Message(Memo_CM_TABCHANGED, &TLMDCustomMemo::TabMessage);
    // These edit messages share one handler, which tells them apart by number; those it does not
    // act on are answered with 0.
    for (wm::UINT m :
         {wm::EM_GETFIRSTVISIBLELINE, wm::EM_GETLINECOUNT, wm::EM_GETLINE, wm::EM_LINEFROMCHAR, wm::EM_LINEINDEX,
          wm::EM_LINELENGTH, wm::EM_LINESCROLL, wm::EM_POSFROMCHAR, wm::EM_SCROLL, wm::EM_SCROLLCARET, Memo_EM_FMTLINES,
          wm::EM_GETMARGINS, Memo_EM_GETHANDLE, Memo_EM_GETTHUMB, wm::EM_SETMARGINS, Memo_EM_SETTABSTOPS})
        p.Message(m, &TLMDCustomMemo::MemoMessage);
}

void TLMDMemo::DescribeClass(TClassBuilder& p) {
    // The edit engine's settings, as the single-line edits publish them; the text is stored through Lines.
    LMDEditPublished::Publish<TLMDMemo>(p, LMDEditPublished::Settings);
    Publish(p, {"Font3D"});
    p.Prop("Lines", &TLMDCustomMemo::Lines, &TLMDCustomMemo::SetLines);
    p.Prop("ScrollBars", &TLMDCustomMemo::ScrollBars, &TLMDCustomMemo::SetScrollBars).Default(LMDMemo::skNone);
    p.Prop("HorizScrollBar", &TLMDCustomMemo::HorizScrollBar, &TLMDCustomMemo::SetHorizScrollBar);
    p.Prop("VertScrollBar", &TLMDCustomMemo::VertScrollBar, &TLMDCustomMemo::SetVertScrollBar);
    p.Prop("WordWrap", &TLMDCustomMemo::WordWrap, &TLMDCustomMemo::SetWordWrap).Default(true);
    p.Prop("WantTabs", &TLMDCustomMemo::WantTabs, &TLMDCustomMemo::SetWantTabs).Default(false);
    p.Prop("WantReturns", &TLMDCustomMemo::WantReturns, &TLMDCustomMemo::SetWantReturns).Default(true);
    p.Prop("Lined", &TLMDCustomMemo::Lined, &TLMDCustomMemo::SetLined).Default(false);
    p.Prop("LineStyle", &TLMDCustomMemo::LineStyle, &TLMDCustomMemo::SetLineStyle);
    p.Prop("TabChars", &TLMDCustomMemo::TabChars, &TLMDCustomMemo::SetTabChars).Default(8);
    p.Prop("Margin", &TLMDCustomMemo::Margin, &TLMDCustomMemo::SetMargin);
    p.Prop("OnMarginRowPaint", &TLMDCustomMemo::OnMarginRowPaint);
    p.Prop("OnCurrentRowChanged", &TLMDCustomMemo::OnCurrentRowChanged);
    p.Prop("OnRowCountChanged", &TLMDCustomMemo::OnRowCountChanged);
    LMDEditPublished::Publish<TLMDMemo>(p, LMDEditPublished::Events);
}

TLMDLabeledMemo::TLMDLabeledMemo(TComponent* AOwner) : TLMDMemo(AOwner) {
    SetHasLabel(true);
}

void TLMDLabeledMemo::DescribeClass(TClassBuilder& p) {
    Publish(p, {"LabelPosition", "LabelSpacing", "LabelSync", "EditLabel"});
}

void TLMDCustomMemo::SetLines(TLMDMemoStrings* Value) {
    // Copies the text of Value and keeps the memo's own line list, which holds no text but reads
    // and writes through the memo. Assigning the memo's own list is therefore ignored.
    if (Value && Value != lines_.get()) SetStrings(Value->GetTextStr());
}

void TLMDCustomMemo::SetWordWrap(bool Value) {
    if (Value == wordWrap_) return;
    wordWrap_ = Value;
    // Wrapped text has no horizontal range, so an old sideways offset would leave its rows
    // shifted. The rows are counted next because SetScrollBars, called with the unchanged kind,
    // refreshes the bars from the row count and from wordWrap_.
    horzOffset_ = 0;
    CountRows();
    SetScrollBars(scrollBars_);
    Invalidate();
    Memo_FollowLayout();
}

void TLMDCustomMemo::SetLined(bool Value) {
    if (Value == lined_) return;
    lined_ = Value;
    // The ruling pen's width is part of the row height, so the stored measures no longer hold; the
    // next painting or row count measures again.
    measured_ = false;
    Invalidate();
}

void TLMDCustomMemo::SetTabChars(int Value) {
    // Values outside 1 to 128 are ignored, not clamped.
    if (Value < 1 || Value > 128 || Value == tabChars_) return;
    tabChars_ = Value;
    // Posted and not sent: the new tab width takes effect when the message loop reaches
    // TabMessage, after this setter has returned.
    if (HandleAllocated()) wm::PostMessage(Handle(), Memo_CM_TABCHANGED, 0, 0);
}

void TLMDCustomMemo::TabMessage(TMessage&) {
    // Dropping the flag makes CountRows measure again, and with it work out the new tab width,
    // before it lays out the rows.
    measured_ = false;
    CountRows();
    Invalidate();
}

// ---- measuring and the row layout ----------------------------------------------------------------------------------

void TLMDCustomMemo::Memo_Measure() {
    TCanvas* c = Canvas();
    // The canvas must carry the memo's font before a width is taken, or the table would describe
    // the wrong one.
    c->Font()->Assign(GetFont());
    // Codes below 32 keep width 0, apart from the tab, which gets its own width further down.
    widths_.fill(0);
    for (int ch = 32; ch < 128; ++ch)
        widths_[static_cast<size_t>(ch)] = c->TextWidth(std::string(1, static_cast<char>(ch)));
    // Codes from 128 take more than one byte in UTF-8, so they are measured as the string
    // LMDEditChar makes of them and not as a single byte.
    for (int ch = 128; ch < 256; ++ch)
        widths_[static_cast<size_t>(ch)] = c->TextWidth(LMDEditChar(static_cast<char32_t>(ch)));
    // Widths cached by Memo_CharWidth belong to the former font.
    wideWidths_.clear();
    // The system's tab stops: every TabChars average characters.
    gdi::TEXTMETRIC tm{};
    gdi::GetTextMetrics(c->Handle(), &tm);
    // With 8 tab characters and an average width of 7 the stops lie 56 pixels apart. The result is
    // at least 1 because the layout takes remainders by it.
    tabWidth_ = std::max(1, tabChars_ * std::max(1, static_cast<int>(tm.tmAveCharWidth)));
    widths_['\t'] = tabWidth_;
    int tallest = static_cast<int>(tm.tmHeight);
    // A font 16 pixels high gives rows of 18, or 19 when ruled with a pen one pixel wide.
    rowHeight_ = tallest + 2 + (lined_ ? lineStyle_->Width() : 0);
    measured_ = true;
}

int TLMDCustomMemo::Memo_CharWidth(char32_t C) {
    // Codes below 256 come from the table Memo_Measure fills. Others are measured when first met
    // and kept until the next Memo_Measure, so a long text does not ask the canvas again for each
    // occurrence.
    if (C < 256) return widths_[C];
    auto it = wideWidths_.find(C);
    if (it != wideWidths_.end()) return it->second;
    const int w = Canvas()->TextWidth(LMDEditChar(C));
    wideWidths_[C] = w;
    return w;
}

bool TLMDCustomMemo::Memo_Wraps() const {
    // Centred and right-aligned text wraps even with WordWrap off, so sideways scrolling exists
    // just for left-aligned, unwrapped text. Layout code asks this method and not wordWrap_ for
    // that reason.
    return wordWrap_ || Alignment() != taLeftJustify;
}

size_t TLMDCustomMemo::Memo_ByteOf(int Pos) const {
    const std::string& s = Text();
    // Positions count characters from 1, byte offsets count from 0; a position at or before the
    // first character gives offset 0.
    if (Pos <= 1) return 0;
    // As many characters as bytes means that each takes one byte, and the offset follows without a
    // scan.
    if (static_cast<size_t>(Model().GetLength()) == s.size()) return std::min(static_cast<size_t>(Pos - 1), s.size());
    // Lead bytes are counted until the one at Pos. In "aéb" (bytes 61 C3 A9 62) position 3 passes
    // offsets 0 and 1, skips the continuation at 2 and returns 3. A position past the text gives
    // the size.
    int seen = 1;
    for (size_t i = 0; i < s.size(); ++i)
        if (!Memo_IsContinuation(static_cast<unsigned char>(s[i])) && seen++ == Pos) return i;
    return s.size();
}

// Lays out one row from a place given twice, as a character position and as the matching byte
// offset; the two must agree. Length leaves out the line end, Next and NextByte say where the
// following row begins. For "ab\r\ncd" the first row has Length 2 and Next 5, the second starts at
// 5 and has AtEnd. Counting, drawing and finding the caret go through here, so they agree on the
// breaks.
TLMDCustomMemo::Row TLMDCustomMemo::Memo_NextRow(int Start, size_t Byte) {
    const std::string& s = Text();
    Row r;
    r.Start = Start;
    r.Byte = Byte;
    const bool wrap = Memo_Wraps();
    const int limit = wrap ? Memo_TextWidth() : 0;
    int width = 0, pos = Start, delimPos = 0;
    size_t i = Byte, delimByte = 0;
    while (true) {
        // Only the end of the text sets AtEnd. An empty text gives one empty row, and a text
        // ending in a line break gives an empty row after it, where the caret can stand.
        if (i >= s.size()) {
            r.Length = pos - Start;
            r.Next = pos;
            r.NextByte = i;
            r.AtEnd = true;
            break;
        }
        // CR and LF are two characters in the position count, so the next row starts two further
        // on.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            r.Length = pos - Start;
            r.Next = pos + 2;
            r.NextByte = i + 2;
            r.HardEnd = true;
            break;
        }
        // A lone LF ends a row too, since a row may be laid out before CountRows has put in the
        // missing CR.
        if (s[i] == '\n') {
            r.Length = pos - Start;
            r.Next = pos + 1;
            r.NextByte = i + 1;
            r.HardEnd = true;
            break;
        }
        size_t n = 1;
        const char32_t c = Memo_Decode(s, i, n);
        // A tab reaches to the next stop, counted from the row's start: with stops 56 apart, a tab
        // at 30 is 26 wide and one at 56 is the full 56.
        const int w = c == '\t' ? Memo_TabWidth() - width % Memo_TabWidth() : Memo_CharWidth(c);
        // The test on pos lets a row take at least one character however narrow the view is;
        // without it Next would stay at Start and the loops over rows would not end.
        if (wrap && pos > Start && width + w > limit) {
            // Breaks behind the last delimiter, which stays on the row it ends. With room for five
            // equal characters "one two" gives a row of Length 4 and the next starts at "two". A
            // word without a delimiter before it is cut where the room ends.
            if (delimPos > Start) {
                r.Length = delimPos - Start;
                r.Next = delimPos;
                r.NextByte = delimByte;
                // The running width already counts characters beyond the delimiter, so the row is
                // measured again up to its new end; alignment and the horizontal range depend on
                // Width.
                width = Memo_PrefixWidth(r, r.Length);
            } else {
                r.Length = pos - Start;
                r.Next = pos;
                r.NextByte = i;
            }
            r.Width = width;
            return r;
        }
        width += w;
        ++pos;
        i += n;
        if (IsDelimiter(c)) delimPos = pos, delimByte = i;
    }
    r.Width = width;
    return r;
}

// Adds up from the row's start because a tab's width depends on what stands before it. With
// letters 7 wide and stops at 56, "ab\tc" gives 14 for two characters, 56 for three and 63 for
// four.
int TLMDCustomMemo::Memo_PrefixWidth(const Row& R, int Count) {
    const std::string& s = Text();
    int width = 0;
    size_t i = R.Byte;
    for (int k = 0; k < Count && i < s.size(); ++k) {
        size_t n = 1;
        const char32_t c = Memo_Decode(s, i, n);
        width += c == '\t' ? Memo_TabWidth() - width % Memo_TabWidth() : c < 32 ? 0 : Memo_CharWidth(c);
        i += n;
    }
    return width;
}

// Measures from the row's start to the first delimiter at index From or later, or to the row's
// end. In "one two three" with From 5, inside "two", the result is the width of "one two".
int TLMDCustomMemo::Memo_WidthToDelimiter(const Row& R, int From) {
    const std::string& s = Text();
    int width = 0;
    size_t i = R.Byte;
    for (int k = 0; k < R.Length && i < s.size(); ++k) {
        size_t n = 1;
        const char32_t c = Memo_Decode(s, i, n);
        if (k >= From && IsDelimiter(c)) break;
        width += c == '\t' ? Memo_TabWidth() - width % Memo_TabWidth() : c < 32 ? 0 : Memo_CharWidth(c);
        i += n;
    }
    return width;
}

// The start of the paragraph (the character after the previous LF) holding Pos, then its rows up to Pos.
TLMDCustomMemo::Row TLMDCustomMemo::Memo_RowAt(int Pos) {
    // Where a wrapped row breaks depends on the rows before it in the paragraph, so the layout has
    // to start at the paragraph and cannot start at Pos itself.
    const std::string& s = Text();
    size_t b = Memo_ByteOf(Pos);
    // Back to the paragraph's start, counting characters.
    size_t i = b;
    int p = Pos;
    while (i > 0 && s[i - 1] != '\n') {
        --i;
        if (!Memo_IsContinuation(static_cast<unsigned char>(s[i]))) --p;
    }
    // A position at a wrap boundary belongs to the row that starts there, while one on a CR or LF
    // stays with the row they end: in "ab\r\ncd" positions 3 and 4 give the row at 1, position 5
    // the row at 5.
    Row r = Memo_NextRow(p, i);
    while (!r.AtEnd && r.Next <= Pos && !(r.HardEnd && r.Next > Pos)) r = Memo_NextRow(r.Next, r.NextByte);
    return r;
}

TLMDCustomMemo::Row TLMDCustomMemo::Memo_PrevRow(int Start) {
    // The first row has none before it and is returned itself, so a caller that must tell the two
    // apart checks Start. Otherwise the character just before Start, a line end or the last
    // character of a wrapped row, lies in the row wanted.
    if (Start <= 1) return Memo_NextRow(1, 0);
    return Memo_RowAt(Start - 1);
}

// Counts the rows of whole paragraphs from Start through the one holding Until, or to the end of
// the text when Until is 0. StopNext receives the position behind them. Called before and after an
// edit, it gives the change in rows without laying out the rest of the text.
int TLMDCustomMemo::Memo_CountFrom(int Start, size_t Byte, int Until, int* StopNext) {
    int rows = 0;
    Row r{};
    r.Next = Start;
    r.NextByte = Byte;
    do {
        r = Memo_NextRow(r.Next, r.NextByte);
        ++rows;
        const int total = Model().GetLength();
        // Stops just at a hard line end, since an edit can move the breaks of its entire
        // paragraph. When that line end closes the text, Next lies past the last character and the
        // loop goes on to count the empty last row.
        if (Until > 0 && r.HardEnd && r.Next > Until && r.Next <= total) break;
    } while (!r.AtEnd);
    if (StopNext) *StopNext = r.AtEnd ? Model().GetLength() + 1 : r.Next;
    return rows;
}

void TLMDCustomMemo::CountRows() {
    // While loading nothing is counted; Loaded makes up for it.
    if (IsLoadingOrGoing()) return;
    if (!measured_) {
        // Measuring needs the canvas of a window. Without a handle the count waits for the first
        // painting.
        if (!HandleAllocated()) return;
        Memo_Measure();
    }
    // Lone LF line ends get their CR (the engine's own text, without an undo step).
    if (Text().find('\n') != std::string::npos) {
        const std::string normal = Memo_CrLf(Text());
        if (normal != Text()) {
            const int caret = CursorPos();
            // The base setter is called directly because the memo's own SetText would send the
            // view back to the top.
            TLMDBaseEdit::SetText(normal);
            SetCursorPos(std::min(caret, GetLength() + 1));
        }
    }
    int rows = 0, widest = 0;
    Row r{};
    r.Next = 1;
    r.NextByte = 0;
    do {
        r = Memo_NextRow(r.Next, r.NextByte);
        ++rows;
        widest = std::max(widest, r.Width);
    } while (!r.AtEnd);
    // The range is what the widest row has beyond the text rectangle: 500 pixels in a view of 180
    // leave 320 to scroll.
    horzRange_ = Memo_Wraps() ? 0 : std::max(0, widest - Memo_TextWidth());
    // firstVisible_ and topRow_ name the same row, one by position and one by number, so they go
    // back to the start together.
    if (firstVisible_ > GetLength() + 1) firstVisible_ = 1, topRow_ = 1;
    Memo_SetRowCount(rows);
}

void TLMDCustomMemo::Memo_SetRowCount(int Rows) {
    if (Rows == rowCount_) return;
    // Stored before the event, so that a handler reading the row count sees the new one.
    rowCount_ = Rows;
    if (OnRowCountChanged) OnRowCountChanged(this);
}

// N counts from 1. A number past the end gives the last row, one below 1 the first. The walk
// begins at the top of the text, so its cost grows with N.
int TLMDCustomMemo::CalcRowStart(int N) {
    Row r = Memo_NextRow(1, 0);
    for (int k = 1; k < N && !r.AtEnd; ++k) r = Memo_NextRow(r.Next, r.NextByte);
    return r.Start;
}

int TLMDCustomMemo::CalcRowFromChar(int Offset) {
    int row = 1;
    CalcCharRowStart(Offset, row);
    return row;
}

int TLMDCustomMemo::CalcCharRowStart(int Offset, int& RowNr) {
    // Rows are walked from the first, giving a number that counts from 1; an Offset past the text
    // ends on the last row.
    Row r = Memo_NextRow(1, 0);
    RowNr = 1;
    while (!r.AtEnd && (r.Next <= Offset || (r.HardEnd && false))) {
        if (r.HardEnd && r.Next - 2 >= Offset) break;
        r = Memo_NextRow(r.Next, r.NextByte);
        ++RowNr;
    }
    return r.Start;
}

// ---- rectangles ----------------------------------------------------------------------------------------------------

void TLMDCustomMemo::ModifyTextRect(TRect& Rect) {
    // The margin comes off its own side, and the bars come off the right and the bottom while they
    // are visible.
    const int m = margin_->Width();
    if (m > 0) {
        if (margin_->Alignment() == maLeft)
            Rect.Left += m;
        else
            Rect.Right -= m;
    }
    if (vbar_ && vbar_->Visible()) Rect.Right -= vbar_->Width();
    if (hbar_ && hbar_->Visible()) Rect.Bottom -= hbar_->Height();
}

TRect TLMDCustomMemo::MemoTextRect() {
    return TextRect();
}

void TLMDCustomMemo::Resize() {
    TLMDBaseEdit::Resize();
    // The bars come first because they narrow the text rectangle, and wrapped rows break at its
    // width.
    Memo_AlignBars();
    if (Memo_Wraps()) CountRows();
    Memo_FollowLayout();
}

// The rows laid out anew (another width, another height, wrapping on or off) may leave the caret of the focused memo
// outside the view: the view goes to it. (A repaint alone never moves the view.)
void TLMDCustomMemo::Memo_FollowLayout() {
    if (Focused()) SetCaret();
}

int TLMDCustomMemo::Memo_RowsThatFit() {
    const TRect t = MemoTextRect();
    // At least one row, so that paging still moves in a view lower than a row; the inner limit
    // keeps the division valid while no row height has been measured. A height of 85 with rows of
    // 18 gives 4.
    return std::max(1, t.Height() / std::max(1, rowHeight_));
}

// ---- drawing -------------------------------------------------------------------------------------------------------

int TLMDCustomMemo::Memo_RowLeft(const Row& R, const TRect& T) {
    // The sideways offset counts for left-aligned text alone, as the other alignments wrap. A row
    // 100 wide, centred in a view from 0 to 180, starts at 40.
    switch (Alignment()) {
    case taRightJustify: return T.Right - R.Width;
    case taCenter: return T.Left + (T.Width() - R.Width) / 2;
    default: return T.Left - horzOffset_;
    }
}

void TLMDCustomMemo::Memo_PaintMargin(TCanvas* C) {
    const int m = margin_->Width();
    if (m <= 0) return;
    const TRect e = PaintRect();
    const bool left = margin_->Alignment() == maLeft;
    const TRect r = left ? TRect{e.Left, e.Top, e.Left + m, e.Bottom} : TRect{e.Right - m, e.Top, e.Right, e.Bottom};
    // When FillCanvas reports false, the margin is filled with the memo's own colour.
    if (!margin_->FillObject()->FillCanvas(C, r, Color())) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Color());
        C->FillRect(r);
    }
    // Edged at its inner side by a grey and a white line.
    const int x = left ? r.Right - 2 : r.Left;
    // The two lines take the last two pixel columns of a left margin or the first two of a right
    // one. A left margin 20 wide starting at 2 covers 2 to 21 and has its lines at 20 and 21.
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(static_cast<gdi::TColor>(8421504));
    C->MoveTo(x, r.Top);
    C->LineTo(x, r.Bottom);
    C->Pen()->SetColor(gdi::clWhite);
    C->MoveTo(x + 1, r.Top);
    C->LineTo(x + 1, r.Bottom);
}

void TLMDCustomMemo::Memo_DrawRow(TCanvas* C, const Row& R, int Y, const TRect& T) {
    const std::string& s = Text();
    const int x0 = Memo_RowLeft(R, T);
    const TRect rowRect{T.Left, Y, T.Right, Y + rowHeight_};
    // The selection's part of the row.
    const int selFrom = SelStart(), selTo = SelStart() + SelLength();
    const bool selection = SelLength() > 0 && !SelectionHidden();
    int a = 0, b = 0;
    if (selection) {
        // The selection is turned into indexes within the row and cut to it: for a row of 10
        // characters starting at 11 and a selection from 15 to 35 they are 4 and 10. A row outside
        // the selection gets equal indexes and no band.
        a = std::clamp(selFrom - R.Start, 0, R.Length);
        b = std::clamp(selTo - R.Start, 0, R.Length);
        // An empty row within the selection has no characters to mark, so it gets a band 3 pixels
        // wide to show that it is selected.
        const bool emptySelected = R.Length == 0 && selFrom <= R.Start && selTo > R.Start;
        if (b > a || emptySelected) {
            const int xa = x0 + Memo_PrefixWidth(R, a);
            const int xb = b > a ? x0 + Memo_PrefixWidth(R, b) : xa + 3;
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(HighlightBack());
            // The band is kept within the text rectangle, since a row scrolled sideways may begin
            // left of it, and a ruled memo leaves the lowest pixel for its line.
            C->FillRect({std::max(xa, T.Left), Y, std::min(xb, T.Right), Y + rowHeight_ - (lined_ ? 1 : 0)});
        }
    }
    // The text in runs between tabs; characters below 32 other than TAB are not drawn.
    C->Brush()->SetStyle(bsClear);
    const TLMDDrawTextStyles style{Enabled() ? dtEnabled : dtDisabled};
    // Walks the row from its start even when From lies further in, because tab widths, and so the
    // place of later characters, depend on what stands before. Characters outside the range add
    // their width but are not drawn.
    auto drawRange = [&](int From, int To, gdi::TColor Color) {
        C->Font()->SetColor(Color);
        size_t i = R.Byte;
        int k = 0, width = 0;
        std::string run;
        int runX = x0;
        auto flush = [&] {
            if (!run.empty())
                LMDDrawTextExt(C, run, Font3D(), {runX, Y, T.Right + 200, Y + rowHeight_},
                               gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, style, &rowRect);
            run.clear();
        };
        for (; k < R.Length && i < s.size(); ++k) {
            size_t n = 1;
            const char32_t c = Memo_Decode(s, i, n);
            const int w = c == '\t' ? Memo_TabWidth() - width % Memo_TabWidth() : c < 32 ? 0 : Memo_CharWidth(c);
            if (k >= From && k < To) {
                // The run so far is drawn and the next one begins behind the tab. For "ab\tc" with
                // letters 7 wide and stops at 56, "ab" is drawn at 0 and "c" at 56.
                if (c == '\t' || c < 32) {
                    flush();
                    runX = x0 + width + w;
                } else {
                    if (run.empty()) runX = x0 + width;
                    run.append(s, i, n);
                }
            } else {
                flush();
            }
            width += w;
            i += n;
            if (x0 + width > T.Right + 50) break; // the rest lies beyond the text rectangle
        }
        flush();
    };
    drawRange(0, R.Length, GetFont()->Color());
    // The selected part is drawn a second time over the row in the highlight text colour, on the
    // band painted before.
    if (selection && b > a) drawRange(a, b, HighlightText());
    if (OnMarginRowPaint && margin_->Width() > 0) {
        // The handler gets the part of the margin beside this row, drawn in from its sides: for a
        // left margin 20 wide starting at 2 it runs from 4 to 21.
        const TRect e = PaintRect();
        const int m = margin_->Width();
        const int ml = margin_->Alignment() == maLeft ? e.Left : e.Right - m;
        OnMarginRowPaint(this, C, {ml + 2, Y, ml + m - 1, Y + rowHeight_}, R.Start, R.Length);
    }
}

// Paints the rows in view and records where each starts. A positive Position is the place of an
// edit and permits drawing from near that row; -1 asks for the full view. The list of starts
// serves CalcMousePos and Memo_PlaceCaret, so the view must be drawn again after firstVisible_
// changes and before they use it.
void TLMDCustomMemo::DrawText(int Position) {
    if (IsUpdating() || IsLoadingOrGoing() || !HandleAllocated()) return;
    // Setters that change the row height or tab width merely clear the flag; the measuring catches
    // up here, and the rows are counted again with the new widths.
    if (!measured_) {
        Memo_Measure();
        CountRows();
    }
    // The caret is taken off during painting and comes back at the end if it was shown before and
    // the memo has the focus.
    const bool shown = Caret()->Shown();
    Caret()->Disable();
    TCanvas* c = TargetCanvas();
    c->Font()->Assign(GetFont());
    const TRect t = MemoTextRect();
    // After an edit at Position with the view where it was and no selection shown before or now, the rows above
    // the one before the edited row are as they were: drawing starts there.
    size_t from = 0;
    const bool selectionNow = SelLength() > 0 && !SelectionHidden();
    if (Position > 0 && !visible_.empty() && drawnFirst_ == firstVisible_ && drawnOffset_ == horzOffset_ &&
        !drewSelection_ && !selectionNow && margin_->Width() == 0 && !lined_) {
        // Finds the last row starting before Position and goes one back, since deleting may let a
        // word return to the row above. With rows starting at 1, 11, 21 and 31 and an edit at 25,
        // k is 2 and drawing starts at the row of 11.
        size_t k = 0;
        while (k + 1 < visible_.size() && visible_[k + 1] <= Position - 1) ++k;
        from = k > 0 ? k - 1 : 0;
    }
    TRect band = PaintRect();
    // A full drawing also covers the strip above the text; a partial one begins exactly at its
    // first row.
    band.Top = from == 0 ? band.Top : t.Top + static_cast<int>(from) * rowHeight_;
    RepaintBack(band);
    if (from == 0) Memo_PaintMargin(c);
    // The rows from the first visible character down to the bottom less one row, each start kept.
    Row r{};
    if (from == 0) {
        r.Next = std::clamp(firstVisible_, 1, GetLength() + 1);
    } else {
        // The kept start has to be read before the list is cut back to the rows that stay.
        r.Next = visible_[from];
    }
    visible_.resize(from);
    r.NextByte = Memo_ByteOf(r.Next);
    int y = t.Top + static_cast<int>(from) * rowHeight_;
    // Remembered so that the next call can tell whether what is on screen still fits a partial
    // drawing.
    drawnFirst_ = firstVisible_;
    drawnOffset_ = horzOffset_;
    drewSelection_ = selectionNow;
    do {
        // The first row is drawn even when it does not fit; later rows must fit whole. From top 2
        // to bottom 87 with rows of 18 they lie at 2, 20, 38 and 56, and the one at 74 is left
        // out, which agrees with Memo_RowsThatFit.
        if (!visible_.empty() && y > t.Bottom - rowHeight_) break;
        r = Memo_NextRow(r.Next, r.NextByte);
        visible_.push_back(r.Start);
        Memo_DrawRow(c, r, y, t);
        y += rowHeight_;
    } while (!r.AtEnd);
    // Ruled lines every row down to the bottom.
    if (lined_) {
        c->Pen()->Assign(lineStyle_.get());
        // The first line lies at the foot of the first row, on its lowest pixel for a pen one
        // wide. The loop goes on past the last row of text to the bottom of the view.
        for (int ly = t.Top + rowHeight_ - std::max(1, lineStyle_->Width() / 2 + 1); ly < t.Bottom; ly += rowHeight_) {
            c->MoveTo(t.Left + 1, ly);
            c->LineTo(t.Right, ly);
        }
    }
    // With a back bitmap the finished band is copied to the window's canvas in one step.
    if (EditBackBitmap()) Canvas()->CopyRect(band, c, band);
    if (shown && Focused()) Caret()->Enable();
    Memo_UpdateBars();
}

void TLMDCustomMemo::Paint() {
    if (!measured_ && HandleAllocated()) {
        Memo_Measure();
        CountRows();
    }
    // A repaint shows the view as it stands: the caret is placed where its character is shown, and the view does
    // not follow it (the engine's paint places the caret too).
    paintingView_ = true;
    // Resets the flag when the method is left, by an exception too. Were it to stay set, SetCaret
    // would no longer bring the caret into view.
    struct ViewPainted {
        bool& Flag;
        ~ViewPainted() { Flag = false; }
    } painted{paintingView_};
    TLMDBaseEdit::Paint();
    DrawText(-1);
    if (Focused()) Memo_PlaceCaret();
}

void TLMDCustomMemo::CMFontChanged(TMessage& Message) {
    // The inherited handling runs first, then widths and rows are taken again, since the old ones
    // belong to the former font. Without a window the measuring waits for the first painting.
    DispatchFrom(ClassOf<inherited>(), Message);
    measured_ = false;
    if (HandleAllocated()) {
        Memo_Measure();
        CountRows();
        UpdateCaret();
    }
    Invalidate();
}

// ---- text changes --------------------------------------------------------------------------------------------------

void TLMDCustomMemo::HandleInsertText(int, std::string& S) {
    // Line ends are completed before the text goes in, so the positions computed from it already
    // count the CR.
    S = Memo_CrLf(S);
}

// Before a replacement: the rows of the paragraphs it touches, and where the first visible row lies.
void TLMDCustomMemo::HandleReplaceText(int Position, const std::string& S) {
    // Cleared before the early return, so that ChangedText cannot use the record of an earlier
    // edit; without a record it counts all rows afresh.
    pending_ = {};
    if (!measured_ || IsLoadingOrGoing()) return;
    Row first = Memo_RowAt(Position);
    // Back to the paragraph's start.
    const std::string& s = Text();
    size_t pb = first.Byte;
    int ps = first.Start;
    // Byte offset and character position go back together, the position by one for each lead byte
    // passed.
    while (pb > 0 && s[pb - 1] != '\n') {
        --pb;
        if (!Memo_IsContinuation(static_cast<unsigned char>(s[pb]))) --ps;
    }
    int stop = 0;
    const int until = Position + LMDEditCharCount(S);
    pending_.Active = true;
    pending_.Start = ps;
    pending_.OldRows = Memo_CountFrom(ps, pb, until, &stop);
    // Kept as a distance from the end, because the edit does not touch the text behind its
    // paragraphs. With 100 characters and stop at 41, Tail is 60; after one typed character the
    // same place is 101 + 1 - 60 = 42.
    pending_.Tail = GetLength() + 1 - stop;
    // The first visible row inside the paragraphs: how many rows lie before it there.
    if (firstVisible_ > ps && firstVisible_ < stop) {
        int n = 0;
        Row r{};
        r.Next = ps;
        r.NextByte = pb;
        while (r.Next < firstVisible_) {
            r = Memo_NextRow(r.Next, r.NextByte);
            ++n;
            if (r.AtEnd) break;
        }
        pending_.RowsToFirstVisible = n;
        // Also measured from the end, since an edit before this place shifts its position but not
        // its distance to the end.
        pending_.FirstVisibleFromEnd = GetLength() + 1 - firstVisible_;
    } else if (firstVisible_ >= stop) {
        // A view that begins behind the paragraphs needs no row count here; ChangedText recognises
        // the case by a negative RowsToFirstVisible. A view beginning at or before them keeps its
        // start, and nothing is recorded.
        pending_.FirstVisibleFromEnd = GetLength() + 1 - firstVisible_;
    }
}

// Takes over the record made by HandleReplaceText and counts just the edited paragraphs again; the
// difference corrects the row count and the view's row number. Without a record, CountRows does
// the whole text.
void TLMDCustomMemo::ChangedText(int Position) {
    if (pending_.Active && measured_) {
        const Pending p = pending_;
        // Used up at once, so one record serves one change.
        pending_ = {};
        const int total = GetLength();
        const int stop = total + 1 - p.Tail;
        const size_t pb = Memo_ByteOf(p.Start);
        // stop - 1 is the last character of the edited paragraphs. With no tail they reach the end
        // of the text, and 0 makes the count run that far.
        const int newRows = Memo_CountFrom(p.Start, pb, p.Tail > 0 ? stop - 1 : 0, nullptr);
        const int delta = newRows - p.OldRows;
        if (p.Start < firstVisible_) {
            if (p.RowsToFirstVisible < 0) {
                // The view lies after the paragraphs: it keeps its character, moved with the text.
                firstVisible_ = total + 1 - p.FirstVisibleFromEnd;
                topRow_ = std::max(1, topRow_ + delta);
            } else {
                // The view began inside them: it starts at the row holding its old character now.
                const int at = std::clamp(total + 1 - p.FirstVisibleFromEnd, 1, total + 1);
                const int rowsBefore = p.RowsToFirstVisible;
                const Row r = Memo_RowAt(at);
                firstVisible_ = r.Start;
                int n = 0;
                Row k{};
                k.Next = p.Start;
                k.NextByte = pb;
                while (k.Next < firstVisible_) {
                    k = Memo_NextRow(k.Next, k.NextByte);
                    ++n;
                    if (k.AtEnd) break;
                }
                // Swaps the old number of rows between the paragraph's start and the view for the
                // new one: a top row of 12 with 2 such rows before and 3 now becomes 13.
                topRow_ = std::max(1, topRow_ - rowsBefore + n);
            }
        }
        if (!Memo_Wraps()) {
            // The widest unwrapped row may have changed in the paragraph.
            const Row r = Memo_RowAt(Position);
            // The range can just grow here, because finding a smaller widest row would mean
            // measuring the whole text; CountRows does that.
            horzRange_ = std::max(horzRange_, r.Width - Memo_TextWidth());
        }
        Memo_SetRowCount(std::max(1, rowCount_ + delta));
    } else {
        pending_ = {};
        CountRows();
    }
    TLMDBaseEdit::ChangedText(Position);
}

void TLMDCustomMemo::SetNewText() {
    // The whole text is new, so a record of an edited part has no meaning and the rows are counted
    // in full.
    pending_ = {};
    CountRows();
    TLMDBaseEdit::SetNewText();
}

void TLMDCustomMemo::Memo_ResetView() {
    // These fields describe one view and go back together; a first position without its row number
    // would give wrong answers for the rows and the scroll bar.
    firstVisible_ = 1;
    topRow_ = 1;
    horzOffset_ = 0;
    caretRow_ = 1;
}

void TLMDCustomMemo::SetText(const std::string& Value) {
    // The view goes back before the text changes, so nothing done while the base sets the text
    // finds a first position from the old one.
    Memo_ResetView();
    TLMDBaseEdit::SetText(Memo_CrLf(Value));
}

void TLMDCustomMemo::SetStrings(const std::string& S) {
    // Selection and view are given up first, as both hold positions in the old text; the caret
    // then goes to the first character of the new one.
    SetSelLength(0);
    Memo_ResetView();
    SetText(S);
    SetCursorPos(1);
    CountRows();
    Invalidate();
}

void TLMDCustomMemo::Clear() {
    Memo_ResetView();
    TLMDBaseEdit::Clear();
}

void TLMDCustomMemo::Loaded() {
    TLMDBaseEdit::Loaded();
    // CountRows does nothing while the memo loads, so the rows are counted here, once the
    // properties are in place.
    CountRows();
}

// ---- the caret and the mouse ---------------------------------------------------------------------------------------

void TLMDCustomMemo::Memo_MakeCursorVisible() {
    if (!measured_) return;
    const int caret = CursorPos();
    const Row caretRow = Memo_RowAt(caret);
    bool moved = false;
    if (caretRow.Start < firstVisible_) {
        // Above the view: the caret's row becomes the first.
        int n = 0;
        // Counts the rows from the caret's row to the old first one, because topRow_ must fall by
        // the same number.
        Row r{};
        r.Next = caretRow.Start;
        r.NextByte = caretRow.Byte;
        while (r.Next < firstVisible_) {
            r = Memo_NextRow(r.Next, r.NextByte);
            ++n;
            if (r.AtEnd) break;
        }
        firstVisible_ = caretRow.Start;
        topRow_ = std::max(1, topRow_ - n);
        moved = true;
    } else {
        // Below it: the view moves on until the caret's row is the last one shown.
        const int fit = Memo_RowsThatFit();
        Row r{};
        r.Next = firstVisible_;
        r.NextByte = Memo_ByteOf(firstVisible_);
        int index = 0;
        std::vector<int> starts;
        while (true) {
            r = Memo_NextRow(r.Next, r.NextByte);
            starts.push_back(r.Start);
            if (r.Start == caretRow.Start) break;
            // Ends the search at the last row if the caret's row has not been met.
            if (r.AtEnd) break;
            ++index;
        }
        if (index >= fit) {
            // With 4 rows fitting and the caret's row at index 6 the view moves by 3, which puts
            // that row at index 3, the last one shown.
            const int move = index - fit + 1;
            firstVisible_ = starts[static_cast<size_t>(move)];
            topRow_ += move;
            moved = true;
        }
    }
    // Without wrapping, the view moves sideways to keep the caret in the text rectangle, wherever the caret came
    // from.
    if (!Memo_Wraps()) {
        const TRect t = MemoTextRect();
        const int x = Memo_PrefixWidth(caretRow, caret - caretRow.Start);
        if (x - horzOffset_ > t.Width()) {
            // The word being typed shows whole: its text up to the next delimiter ends at the right edge. A word
            // wider than the view cannot show so with the caret in it: the caret then stands three quarters across.
            const int wordEnd = Memo_WidthToDelimiter(caretRow, caret - caretRow.Start) - t.Width();
            // In a view 200 wide with the caret at 250, a word ending at 280 gives offset 80 and
            // shows the caret at 170. A word ending at 500 would need 300, which hides the caret,
            // so the offset becomes 100 and the caret stands at 150.
            horzOffset_ = wordEnd <= x ? wordEnd : x - t.Width() + t.Width() / 4;
            moved = true;
        } else if (x < horzOffset_) {
            // Moving left past the edge leaves a quarter of the view before the caret, so further
            // steps left do not scroll one by one; near the row's start the offset stops at 0.
            horzOffset_ = std::max(0, x - t.Width() / 4);
            moved = true;
        }
    }
    // Drawn once for both directions, and before the caret is placed, since Memo_PlaceCaret looks
    // its row up among the rows drawn.
    if (moved) DrawText(-1);
}

void TLMDCustomMemo::SetCaret() {
    if (!HandleAllocated() || !measured_) return;
    // While Paint runs, the view stays put; otherwise it is moved first so that the caret's row is
    // among those drawn.
    if (!paintingView_) Memo_MakeCursorVisible();
    Memo_PlaceCaret();
}

// The caret where its character is shown (off the rows when they do not show it); the view stays. A memo without the
// focus reports its caret's row but moves no caret.
void TLMDCustomMemo::Memo_PlaceCaret() {
    if (!HandleAllocated() || !measured_) return;
    const int caret = CursorPos();
    const Row r = Memo_RowAt(caret);
    int index = -1;
    for (size_t k = 0; k < visible_.size(); ++k)
        if (visible_[k] == r.Start) index = static_cast<int>(k);
    const TRect t = MemoTextRect();
    const int x = Memo_RowLeft(r, t) + Memo_PrefixWidth(r, caret - r.Start);
    // (The window layer shows one caret, the focused control's.)
    const bool owner = Focused();
    if (index < 0) {
        // Scrolled away: the caret waits above or below the text rectangle.
        index = r.Start < firstVisible_ ? -2 : static_cast<int>(visible_.size()) + 1;
        if (owner) SetLMDCaretPos(x, t.Top + index * rowHeight_);
        // Leaves caretRow_ alone, so scrolling the caret out of sight raises no
        // OnCurrentRowChanged.
        return;
    }
    if (owner) SetLMDCaretPos(x, t.Top + index * rowHeight_);
    // The index within the view plus the number of its first row: top row 5 and index 2 make row
    // 7. caretRow_ is stored before the event, so a handler that leads back here does not raise it
    // again.
    const int row = topRow_ + index;
    if (row != caretRow_) {
        caretRow_ = row;
        if (OnCurrentRowChanged) OnCurrentRowChanged(this);
    }
}

int TLMDCustomMemo::CalcMousePos(const gdi::TPoint& Point) {
    // Until rows have been drawn there is nothing to map the point to, and the caret's own
    // position is returned.
    if (!measured_ || visible_.empty()) return CursorPos();
    const TRect t = MemoTextRect();
    // A point above or below the rows scrolls by one row first, so dragging a selection past the
    // edge brings more text into view. The drawing this causes renews visible_, which is read
    // next.
    if (Point.Y < t.Top) {
        ScrollUp(1);
    } else if (Point.Y >= t.Top + static_cast<int>(visible_.size()) * rowHeight_ && Point.Y >= t.Bottom) {
        ScrollDown(1);
    }
    int index = (Point.Y - t.Top) / rowHeight_;
    index = std::clamp(index, 0, static_cast<int>(visible_.size()) - 1);
    // The last row of the text sits at index rowCount_ - topRow_, so a point in the empty space
    // below it is taken to that row.
    index = std::min(index, rowCount_ - topRow_);
    index = std::max(index, 0);
    const int start = visible_[static_cast<size_t>(index)];
    const Row r = Memo_NextRow(start, Memo_ByteOf(start));
    const int x0 = Memo_RowLeft(r, t);
    int width = 0;
    for (int k = 0; k < r.Length; ++k) {
        const int next = Memo_PrefixWidth(r, k + 1);
        // The middle of a character decides between the places before and behind it. With
        // characters 10 wide from 0, x = 4 gives the place before the first and x = 7 the one
        // behind it; past the last middle it is the row's end.
        if (x0 + (width + next) / 2 >= Point.X) return r.Start + k;
        width = next;
    }
    return r.Start + r.Length;
}

// ---- scrolling -----------------------------------------------------------------------------------------------------

void TLMDCustomMemo::ScrollUp(int N) {
    // Goes back row by row, because the start of a wrapped row is known just by laying out its
    // paragraph. Stops at the first character.
    for (int k = 0; k < N && firstVisible_ > 1; ++k) {
        firstVisible_ = Memo_PrevRow(firstVisible_).Start;
        topRow_ = std::max(1, topRow_ - 1);
    }
    DrawText(-1);
}

void TLMDCustomMemo::ScrollDown(int N) {
    const int fit = Memo_RowsThatFit();
    for (int k = 0; k < N; ++k) {
        // Nothing when the text already ends inside the rows shown.
        if (topRow_ + fit - 1 >= rowCount_) break;
        const Row r = Memo_NextRow(firstVisible_, Memo_ByteOf(firstVisible_));
        // The last row has no next one to start the view with.
        if (r.AtEnd) break;
        firstVisible_ = r.Next;
        ++topRow_;
    }
    DrawText(-1);
}

// The wheel: OnMouseWheel first; unless it took the turn, a row a notch (finer turns adding up, a turn the other way
// starting afresh) is an OnMouseWheelDown (towards the user) or OnMouseWheelUp, and the view scrolls by each row no
// handler took. Every turn is the memo's.
bool TLMDCustomMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    return DoMouseWheelSteps(wheelLeft_, Shift, WheelDelta, MousePos);
}

bool TLMDCustomMemo::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (TLMDBaseEdit::DoMouseWheelDown(Shift, MousePos)) return true;
    ScrollDown(1);
    // The caret is placed and not followed: SetCaret would move the view straight back to it.
    Memo_PlaceCaret();
    return true;
}

bool TLMDCustomMemo::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TLMDBaseEdit::DoMouseWheelUp(Shift, MousePos)) return true;
    ScrollUp(1);
    Memo_PlaceCaret();
    return true;
}

// ---- scroll bars ---------------------------------------------------------------------------------------------------

void TLMDCustomMemo::SetScrollBars(LMDMemo::TLMDScrollBarKind Value) {
    scrollBars_ = Value;
    const bool wantV = Value == LMDMemo::skVertical || Value == LMDMemo::skBoth || Value == LMDMemo::skAuto;
    const bool wantH = Value == LMDMemo::skHorizontal || Value == LMDMemo::skBoth || Value == LMDMemo::skAuto;
    // Creates, keeps or frees one bar. A bar that exists is left as it is, which lets SetWordWrap
    // call this method again with the same kind. A freed bar's pointer becomes null, the sign used
    // throughout for having no bar.
    auto make = [this](TLMDScrollBar*& Bar, bool Want, ::TLMDScrollBarKind Kind, TLMDScrollBarObject* Settings) {
        if (!Want) {
            if (Bar) Free(Bar);
            Bar = nullptr;
            return;
        }
        if (Bar) return;
        Bar = new TLMDScrollBar(this);
        // Using a bar leaves the keyboard focus with the memo.
        Bar->SetCanBeFocused(false);
        Bar->SetKind(Kind);
        Bar->SetMax(0);
        Bar->SetParent(this);
        Bar->SetCtlXP(CtlXP());
        Settings->AssignToScrollBar(Bar);
        if (Kind == ::skHorizontal) Bar->SetThumbMode(::tmAuto);
        Bar->OnScroll = Kind == ::skVertical ? TScrollEvent(this, &TLMDCustomMemo::Memo_VertScroll)
                                             : TScrollEvent(this, &TLMDCustomMemo::Memo_HorzScroll);
    };
    make(vbar_, wantV, ::skVertical, vertObject_.get());
    make(hbar_, wantH, ::skHorizontal, horzObject_.get());
    // The bars get their places before the update, which may hide or show them in automatic mode
    // and then aligns them again.
    Memo_AlignBars();
    Memo_UpdateBars();
    Invalidate();
}

void TLMDCustomMemo::DoThemeChanged() {
    TLMDBaseEdit::DoThemeChanged();
    for (TLMDScrollBar* bar : {vbar_, hbar_})
        if (bar) bar->SetCtlXP(CtlXP());
}

void TLMDCustomMemo::Memo_AlignBars() {
    const TRect b = BeveledRect();
    const bool hShown = hbar_ && hbar_->Visible();
    // Bars are 16 pixels thick, and each leaves the corner free when the other is visible: a
    // height of 85 leaves 69 for the vertical bar above a visible horizontal one. The rectangles
    // are set up last because visible bars narrow the text.
    if (vbar_) vbar_->SetBounds(b.Right - 16, b.Top, 16, b.Height() - (hShown ? 16 : 0));
    if (hbar_) hbar_->SetBounds(b.Left, b.Bottom - 16, b.Width() - (vbar_ && vbar_->Visible() ? 16 : 0), 16);
    SetupRects();
}

void TLMDCustomMemo::Memo_UpdateBars() {
    bool realign = false;
    if (vbar_) {
        const int fit = Memo_RowsThatFit();
        if (scrollBars_ == LMDMemo::skAuto) {
            // In automatic mode the bar shows when some rows do not fit, or when the view has left
            // the first row and needs a way back.
            const bool show = topRow_ != 1 || fit < rowCount_;
            if (vbar_->Visible() != show) vbar_->SetVisible(show), realign = true;
        }
        // Ten rows with 4 fitting give a maximum of 8; the limit keeps it from going below 0 for a
        // short text.
        vbar_->SetMax(std::max(0, rowCount_ - fit + 2));
        vbar_->SetPosition(topRow_);
    }
    if (hbar_) {
        if (scrollBars_ == LMDMemo::skAuto) {
            const bool show = !wordWrap_;
            if (hbar_->Visible() != show) hbar_->SetVisible(show), realign = true;
        }
        hbar_->SetMax(horzRange_);
        hbar_->SetPosition(horzOffset_);
    }
    // Done once after both decisions, since the length of either bar depends on whether the other
    // is visible.
    if (realign) Memo_AlignBars();
}

void TLMDCustomMemo::Memo_VertScroll(TObject*, TScrollCode Code, int& Pos) {
    const int fit = Memo_RowsThatFit();
    switch (Code) {
    case scLineUp: ScrollDown(1); break; // the bar reports a step towards its end as scLineUp
    case scLineDown: ScrollUp(1); break;
    // Pages overlap so that the reader keeps some context: with 10 rows fitting, 8 towards the end
    // and 9 towards the start, and at least one row.
    case scPageUp: ScrollDown(std::max(1, fit - 2)); break;
    case scPageDown: ScrollUp(std::max(1, fit - 1)); break;
    case scPosition:
    case scTrack:
        // The bar's position is a row number, so it is turned into a number of rows to scroll from
        // the present top row.
        if (Pos > topRow_)
            ScrollDown(Pos - topRow_);
        else if (Pos < topRow_)
            ScrollUp(topRow_ - Pos);
        break;
    default: return;
    }
    // Scrolling may stop earlier than asked, at either end of the text, so the bar is given the
    // row really reached.
    Pos = topRow_;
    Memo_PlaceCaret();
}

void TLMDCustomMemo::Memo_HorzScroll(TObject*, TScrollCode Code, int& Pos) {
    // Wrapped text has nothing to scroll sideways.
    if (Code == scEndScroll || Memo_Wraps()) return;
    horzOffset_ = std::clamp(Pos, 0, horzRange_);
    DrawText(-1);
}

// ---- keys ----------------------------------------------------------------------------------------------------------

void TLMDCustomMemo::WMGetDlgCode(TMessage& Message) {
    DefaultHandler(Message);
    // Added to what the default handler answers. Without the Tab flag a dialog uses Tab to move
    // the focus, and without the all-keys flag Return goes to its default button.
    Message.Result |= wm::DLGC_WANTARROWS | wm::DLGC_WANTCHARS;
    if (wantTabs_) Message.Result |= wm::DLGC_WANTTAB;
    if (wantReturns_) Message.Result |= wm::DLGC_WANTALLKEYS;
}

int TLMDCustomMemo::Memo_Column() {
    return CursorPos() - Memo_RowAt(CursorPos()).Start;
}

void TLMDCustomMemo::Memo_CaretToRowColumn(const Row& R, int Column) {
    // A row shorter than the column puts the caret at its end: column 12 on a row of 5 characters
    // becomes 5.
    SetCursorPos(R.Start + std::min(Column, R.Length));
}

void TLMDCustomMemo::GetCommandKey(uint16_t& Key, TShiftState Shift) {
    // The row keys need a measured layout, so until then they go to the engine. Elsewhere, setting
    // Key to 0 marks a key as dealt with.
    if (!Enabled() || Key == 0 || !measured_) {
        TLMDBaseEdit::GetCommandKey(Key, Shift);
        return;
    }
    const bool ctrl = Shift.Contains(ssCtrl);
    const int fit = Memo_RowsThatFit();
    switch (Key) {
    case wm::VK_BACK:
        // With a selection the engine deletes it and leaves the caret at its start, which the view then follows
        // (moving the caret there first would drop the selection and delete the character before it instead).
        if (SelLength() == 0 && CursorPos() == firstVisible_ && CursorPos() > 1) ScrollUp(1);
        break;
    case wm::VK_TAB:
        if (wantTabs_ && !ReadOnly()) {
            // Replaces the selection, if there is one, with the tab character.
            SetSelText("\t");
            Key = 0;
        }
        return;
    case wm::VK_RETURN:
        // With TabOnEnter, Return goes on to the engine, while Ctrl+Return still puts in a line
        // break.
        if (TabOnEnter() && !ctrl) break;
        if (!ReadOnly() && Editable()) {
            SetSelText("\r\n");
            Key = 0;
        }
        return;
    case wm::VK_PRIOR:
    case wm::VK_NEXT: {
        const int column = Memo_Column();
        Row r = Memo_RowAt(CursorPos());
        // Caret and view move by the same number of rows, so the caret keeps its height in the
        // view. The page is two rows short of the view, with 10 fitting 8, and at least one row.
        const int n = std::max(1, fit - 2);
        for (int k = 0; k < n; ++k)
            r = Key == wm::VK_PRIOR ? Memo_PrevRow(r.Start) : (r.AtEnd ? r : Memo_NextRow(r.Next, r.NextByte));
        if (Key == wm::VK_PRIOR)
            ScrollUp(n);
        else
            ScrollDown(n);
        Memo_CaretToRowColumn(r, column);
        Key = 0;
        return;
    }
    case wm::VK_END:
        if (ctrl) {
            SetCursorPos(GetLength() + 1);
            Key = 0;
            return;
        }
        break;
    case wm::VK_UP:
    case wm::VK_DOWN: {
        const int column = Memo_Column();
        const Row cur = Memo_RowAt(CursorPos());
        if (Key == wm::VK_UP) {
            if (cur.Start > 1) Memo_CaretToRowColumn(Memo_PrevRow(cur.Start), column);
        } else if (!cur.AtEnd) {
            Memo_CaretToRowColumn(Memo_NextRow(cur.Next, cur.NextByte), column);
        }
        // Up on the first row and Down on the last leave the caret where it is but still use up
        // the key.
        Key = 0;
        return;
    }
    case wm::VK_LEFT:
        // From the view's first character the caret goes to the row above, so that row is brought
        // into view before the engine moves it.
        if (CursorPos() == firstVisible_ && CursorPos() > 1) ScrollUp(1);
        break;
    default: break;
    }
    TLMDBaseEdit::GetCommandKey(Key, Shift);
}

// ---- the edit messages ---------------------------------------------------------------------------------------------

void TLMDCustomMemo::MemoMessage(TMessage& Message) {
    // Rows and positions in these messages count from 1, unlike in the system's edit control,
    // where lines and characters count from 0; callers written for that control have to allow for
    // it.
    const auto w = static_cast<int>(Message.WParam);
    const auto l = static_cast<int>(Message.LParam);
    Message.Result = 0;
    switch (Message.Msg) {
    case wm::EM_GETFIRSTVISIBLELINE: Message.Result = topRow_; break;
    case wm::EM_GETLINECOUNT: Message.Result = rowCount_; break;
    case wm::EM_GETLINE: {
        auto* buffer = reinterpret_cast<char*>(Message.LParam);
        if (!buffer || w < 1 || w > rowCount_) break;
        uint16_t size = 0;
        // The caller passes the buffer's size in its first 16 bits, and it has to be read before
        // the text overwrites it. No terminating zero is written, so the answer is the only sign
        // of the length.
        std::memcpy(&size, buffer, sizeof size);
        const int start = CalcRowStart(w);
        const Row r = Memo_NextRow(start, Memo_ByteOf(start));
        // The size counts the buffer's bytes: a row of multi-byte characters is cut at the last whole character
        // that fits, and the answer is the bytes copied.
        std::string text = Copy(r.Start, std::min<int>(r.Length, size));
        if (text.size() > size) {
            // For "abéd" and a size of 3 the copy holds 4 bytes and offset 3 falls on the second
            // byte of é, so the cut goes back to 2 and "ab" is returned.
            size_t fits = size;
            while (fits > 0 && Memo_IsContinuation(static_cast<unsigned char>(text[fits]))) --fits;
            text.resize(fits);
        }
        std::memcpy(buffer, text.data(), text.size());
        Message.Result = static_cast<wm::LRESULT>(text.size());
        break;
    }
    case wm::EM_LINEFROMCHAR: Message.Result = CalcRowFromChar(w == -1 ? SelStart() : w); break;
    case wm::EM_LINEINDEX: Message.Result = w == -1 ? Memo_RowAt(CursorPos()).Start : CalcRowStart(w); break;
    case wm::EM_LINELENGTH:
        if (w != -1) Message.Result = Memo_RowAt(w).Length;
        break;
    case wm::EM_LINESCROLL: {
        if (l < 0)
            ScrollUp(-l);
        else if (l > 0)
            ScrollDown(l);
        if (w != 0) {
            const Row r = Memo_RowAt(CursorPos());
            const int column =
                std::clamp(CursorPos() - r.Start + w, 0, std::min(r.Length, std::max(r.Length, horzRange_)));
            SetCursorPos(r.Start + column);
        }
        Message.Result = 1;
        break;
    }
    case wm::EM_POSFROMCHAR: {
        const Row r = Memo_RowAt(w);
        const TRect t = MemoTextRect();
        int index = -1;
        for (size_t k = 0; k < visible_.size(); ++k)
            if (visible_[k] == r.Start) index = static_cast<int>(k);
        const int x = Memo_RowLeft(r, t) + Memo_PrefixWidth(r, w - r.Start);
        // A row that is not among those drawn answers -1 for y; x is computed all the same.
        const int y = index >= 0 ? t.Top + index * rowHeight_ : -1;
        if (auto* p = reinterpret_cast<gdi::TPoint*>(Message.LParam)) *p = {x, y};
        // The point is also packed into the answer, y in the high word and x in the low one: x =
        // 40 and y = 20 give 0x00140028.
        Message.Result =
            static_cast<wm::LRESULT>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
        break;
    }
    case wm::EM_SCROLL:
        switch (w) {
        case wm::SB_LINEUP: ScrollUp(1); break;
        case wm::SB_LINEDOWN: ScrollDown(1); break;
        case wm::SB_PAGEUP: ScrollUp(5); break;
        case wm::SB_PAGEDOWN: ScrollDown(5); break;
        default: break;
        }
        break;
    case wm::EM_SCROLLCARET: SetCaret(); break;
    case Memo_EM_FMTLINES: fmtLines_ = w != 0; break;
    default: break; // EM_GETMARGINS answers 0; the others do nothing
    }
}

// ---- lines ---------------------------------------------------------------------------------------------------------

int TLMDCustomMemo::LineCount() const {
    const std::string& s = Text();
    // Lines are the parts between line breaks, however many rows they wrap to. An empty text has
    // one line, and a text ending in a break has an empty last one.
    return static_cast<int>(std::count(s.begin(), s.end(), '\n')) + 1;
}

bool TLMDCustomMemo::GetLineParas(int Line, int& Start, int& Length) const {
    if (Line < 0) return false;
    const std::string& s = Text();
    size_t b = 0;
    int pos = 1;
    for (int k = 0; k < Line; ++k) {
        const size_t lf = s.find('\n', b);
        if (lf == std::string::npos) return false;
        // The search runs over bytes while positions count characters, so the passed text, line
        // end included, is counted into pos.
        pos += LMDEditCharCount(std::string_view(s).substr(b, lf + 1 - b));
        b = lf + 1;
    }
    size_t e = s.find('\n', b);
    if (e == std::string::npos) e = s.size();
    size_t end = e;
    if (end > b && s[end - 1] == '\r') --end;
    Start = pos;
    Length = LMDEditCharCount(std::string_view(s).substr(b, end - b));
    return true;
}

std::string TLMDCustomMemo::GetLine(int Line) const {
    int start = 0, length = 0;
    if (!GetLineParas(Line, start, length)) return {};
    return Copy(start, length);
}

void TLMDCustomMemo::SetLine(int Line, const std::string& S) {
    int start = 0, length = 0;
    if (!GetLineParas(Line, start, length)) return;
    // Replaces what lies between the line's ends and leaves its line break; a line that does not
    // exist is ignored.
    Replace(start, length, S);
}

void TLMDCustomMemo::AddLine(const std::string& S) {
    const int end = GetLength() + 1;
    SetSelLength(0);
    SetCursorPos(end);
    // An empty text takes S as its first line; a break before it would leave a blank line at the
    // top.
    SetSelText(GetLength() == 0 ? S : "\r\n" + S);
}

void TLMDCustomMemo::InsertAtLine(int Line, const std::string& S) {
    int start = 0, length = 0;
    if (!GetLineParas(Line, start, length)) {
        AddLine(S);
        return;
    }
    // After the line's end: CR LF and the text.
    SetSelLength(0);
    // The caret goes to the end of the given line, before its break, so the new line comes after
    // it. A line number out of range appends instead.
    SetCursorPos(start + length);
    SetSelText("\r\n" + S);
}

void TLMDCustomMemo::DeleteLine(int Line) {
    int start = 0, length = 0, next = 0, nextLength = 0;
    if (!GetLineParas(Line, start, length)) return;
    if (GetLineParas(Line + 1, next, nextLength)) {
        Replace(start, next - start, "");
    } else if (Line > 0) {
        int prev = 0, prevLength = 0;
        GetLineParas(Line - 1, prev, prevLength);
        Replace(prev + prevLength, start + length - (prev + prevLength), "");
    } else {
        Replace(start, length, "");
    }
}

void TLMDCustomMemo::MoveLine(int From, int To) {
    if (From == To || From < 0 || To < 0 || From >= LineCount() || To >= LineCount()) return;
    const std::string line = GetLine(From);
    // To is the place in the list without the moved line. Moving 0 to 2 in a, b, c first leaves b,
    // c; 2 is then past the end, so a is appended and b, c, a results.
    DeleteLine(From);
    if (To >= LineCount())
        AddLine(line);
    else {
        int start = 0, length = 0;
        GetLineParas(To, start, length);
        Replace(start, 0, line + "\r\n");
    }
}

void TLMDCustomMemo::ExchangeLines(int A, int B) {
    if (A == B || A < 0 || B < 0 || A >= LineCount() || B >= LineCount()) return;
    const int lo = std::min(A, B), hi = std::max(A, B);
    // Both texts are read before either line is written.
    const std::string low = GetLine(lo), high = GetLine(hi);
    // The later line first, so that the earlier one's place stays where it was.
    SetLine(hi, low);
    SetLine(lo, high);
}

void TLMDCustomMemo::LoadFromFile(const std::string& FileName) {
    SetSelLength(0);
    SetCursorPos(1);
    Memo_ResetView();
    lines_->LoadFromFile(FileName);
}

void TLMDCustomMemo::SaveToFile(const std::string& FileName) {
    lines_->SaveToFile(FileName);
}

// ---- TLMDMemoStrings -----------------------------------------------------------------------------------------------

void TLMDMemoStrings::DescribeClass(TClassBuilder& p) {
    p.Prop("Text", &TLMDMemoStrings::GetTextStr, &TLMDMemoStrings::SetTextStr).Default(std::string());
}

std::string TLMDMemoStrings::GetTextStr() const {
    // The list holds no text of its own; its methods read and change the memo's.
    return memo_->Text();
}
void TLMDMemoStrings::SetTextStr(const std::string& Value) {
    memo_->SetStrings(Value);
}
int TLMDMemoStrings::GetRows() const {
    return memo_->RowCount();
}
std::string TLMDMemoStrings::GetLine(int Index) const {
    return memo_->GetLine(Index);
}
void TLMDMemoStrings::SetLine(int Index, const std::string& S) {
    memo_->SetLine(Index, S);
}
void TLMDMemoStrings::Insert(int Index, const std::string& S) {
    if (Index <= 0) {
        int start = 0, length = 0;
        memo_->GetLineParas(0, start, length);
        // There is no line before the first to insert behind, so the text and its break go in at
        // the very beginning.
        memo_->Replace(1, 0, S + "\r\n");
        return;
    }
    memo_->InsertAtLine(Index - 1, S);
}
int TLMDMemoStrings::Add(const std::string& S) {
    memo_->AddLine(S);
    return memo_->RowCount();
}
void TLMDMemoStrings::AddStrings(rtl::TStrings* Strings) {
    // The strings go in as one text, in a single insertion.
    if (Strings) memo_->AddLine(Strings->Text());
}
void TLMDMemoStrings::Delete(int Index) {
    memo_->DeleteLine(Index);
}
void TLMDMemoStrings::Move(int CurIndex, int NewIndex) {
    memo_->MoveLine(CurIndex, NewIndex);
}
void TLMDMemoStrings::Exchange(int Index1, int Index2) {
    memo_->ExchangeLines(Index1, Index2);
}
void TLMDMemoStrings::Clear() {
    memo_->SetStrings("");
}

void TLMDMemoStrings::GetAsStrings(rtl::TStrings* Strings) const {
    if (Strings) Strings->SetText(memo_->Text());
}

void TLMDMemoStrings::Assign(const rtl::TStrings& Source) {
    SetTextStr(Source.Text());
}

void TLMDMemoStrings::Assign(TPersistent* Source) {
    if (Source == this) return;
    if (auto* s = dynamic_cast<TLMDMemoStrings*>(Source)) {
        SetTextStr(s->GetTextStr());
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDMemoStrings::SaveToStream(rtl::TStream& Stream) const {
    const std::string& s = memo_->Text();
    // The bytes are written as the memo holds them, with CR LF line ends and no mark before or
    // after; an empty text writes nothing.
    if (!s.empty()) Stream.WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
}

void TLMDMemoStrings::LoadFromStream(rtl::TStream& Stream) {
    // Reads from the stream's present position to its end; a position past the end counts as no
    // text.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(0, Stream.Size() - Stream.Position())), '\0');
    if (!bytes.empty()) Stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Appended text follows the old directly, without a line break between them. Either way the
    // text is set as a whole, so the caret and the view go back to the start.
    if (AppendMode)
        memo_->SetStrings(memo_->Text() + bytes);
    else
        memo_->SetStrings(bytes);
}

void TLMDMemoStrings::SaveToFile(const std::string& FileName) const {
    rtl::TMemoryStream f;
    SaveToStream(f);
    f.SaveToFile(FileName);
}

void TLMDMemoStrings::LoadFromFile(const std::string& FileName) {
    // Others may read the file meanwhile but not write to it. The stream is local, so the file is
    // closed when the method is left, by an exception too.
    rtl::TFileStream f(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(f);
}
