// The "EDIT" class: single-line and multi-line edit fields with a caret, a selection made with the mouse or the
// keys, the clipboard, one level of undo, scrolling (and the standard scroll bars of a multi-line field), word wrap,
// a length limit, read-only, password, digits-only and case-converting fields, and the EM_ messages.
//
// The text is held by the field (WM_GETTEXT answers from it). A multi-line field breaks lines at CR LF (and at a
// lone LF or CR) and, unless ES_AUTOHSCROLL is set, wraps words at its right edge; Enter types CR LF there. Tabs
// stop every eight average character widths. A single-line field shows its one line, scrolling sideways to keep
// the caret in sight; pasting into it keeps the first line of the clipboard's text. A line holding Hebrew or Arabic,
// and every line of a field that reads right to left (WS_EX_RTLREADING), shows in the order of the bidirectional
// algorithm: the caret, the selection's bands and clicks follow the order shown; the arrow keys keep the stored order.
//
// Notifications to the parent: EN_SETFOCUS, EN_KILLFOCUS; EN_UPDATE then EN_CHANGE after every change of the text
// by the user or by EM_REPLACESEL, and after WM_SETTEXT in a single-line field (a multi-line field reports no change
// for WM_SETTEXT); EN_MAXTEXT when input was cut at the limit; EN_HSCROLL / EN_VSCROLL when the user scrolls with a
// scroll bar. A read-only or disabled field asks its colours with WM_CTLCOLORSTATIC, an editable one with
// WM_CTLCOLOREDIT.
#include "platform/wm/StdControlsPrivate.h"

#include "platform/gdi/Bidi.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/Caret.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"
#include "platform/wm/ScrollBar.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace wm::detail {

namespace {

constexpr size_t kEdit_MaxLimit = 0x7FFFFFFE;

struct Edit_Line {
    size_t start = 0; // the line's first byte
    size_t end = 0;   // after its last shown byte (a wrapped line's trailing blanks included, its break excluded)
};

struct Edit_Data : ControlData {
    ~Edit_Data() override {
        if (measure) gdi::DeleteDC(measure);
    }
    std::string text;
    size_t anchor = 0; // the selection runs from the anchor to the caret
    size_t caret = 0;
    bool focused = false;
    bool modified = false;
    bool selecting = false; // the left mouse button is down and moves the caret
    bool redraw = true;
    size_t limit = kEdit_MaxLimit;
    std::string passwordChar = "*";
    gdi::HFONT font = nullptr;
    int lineHeight = 13;
    int tabWidth = 48;
    int leftMargin = 1, rightMargin = 1;
    // A formatting rectangle set by EM_SETRECT / EM_SETRECTNP (multi-line fields); a new size drops it.
    bool formatRectSet = false;
    TRect formatRect;
    HDC measure = nullptr; // a memory DC holding the font, for measuring

    std::vector<Edit_Line> lines;
    bool layoutValid = false;
    int widest = 0;
    int firstLine = 0; // the first line shown (multi-line)
    int xOffset = 0;   // pixels scrolled to the left
    int desiredX = -1; // where Up and Down try to keep the caret
    int wheelLeft = 0; // turns of the wheel that have not made a line yet (WheelLines)

    // One level of undo: the text and selection before the last change. Typing on extends the change.
    bool canUndo = false;
    std::string undoText;
    size_t undoAnchor = 0, undoCaret = 0;
    bool typing = false;
};

using Edit_Ref = std::shared_ptr<Edit_Data>;

bool Edit_IsMultiLine(HWND hwnd) {
    return StyleOf(hwnd) & ES_MULTILINE;
}

size_t Edit_SelMin(const Edit_Data& d) {
    return std::min(d.anchor, d.caret);
}
size_t Edit_SelMax(const Edit_Data& d) {
    return std::max(d.anchor, d.caret);
}

// ---- measuring ---------------------------------------------------------------------------------------------------

HDC Edit_MeasureDC(Edit_Data& d) {
    if (!d.measure) {
        d.measure = gdi::CreateCompatibleDC(nullptr);
        gdi::SelectObject(d.measure, d.font ? d.font : DefaultControlFont());
    }
    return d.measure;
}

void Edit_SetFont(Edit_Data& d, gdi::HFONT font) {
    d.font = font;
    HDC dc = Edit_MeasureDC(d);
    gdi::SelectObject(dc, font ? font : DefaultControlFont());
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc, &tm);
    d.lineHeight = std::max(1, tm.tmHeight);
    d.tabWidth = std::max(1, tm.tmAveCharWidth) * 8;
    d.layoutValid = false;
}

// The x position (from the start of the run) of every character boundary of Text[From, To): Stops[i] belongs to
// byte From + Offsets[i]. Password fields measure the password character instead of each character.
struct Edit_Stops {
    std::vector<size_t> bytes; // absolute byte positions, From first and To last
    std::vector<int> x;
};

Edit_Stops Edit_Measure(HWND hwnd, Edit_Data& d, size_t from, size_t to) {
    Edit_Stops s;
    const bool password = StyleOf(hwnd) & ES_PASSWORD;
    std::string shown;
    std::vector<size_t> starts;
    for (size_t p = from; p < to;) {
        starts.push_back(p);
        const size_t n = std::max<size_t>(1, CharLength(d.text, p));
        if (password)
            shown += d.passwordChar;
        else if (d.text[p] == '\t')
            shown += ' ';
        else
            shown.append(d.text, p, n);
        p = std::min(to, p + n);
    }
    std::vector<int> partial;
    if (!shown.empty()) gdi::GetTextExtentExPoint(Edit_MeasureDC(d), shown, -1, nullptr, &partial, nullptr);
    s.bytes.push_back(from);
    s.x.push_back(0);
    int x = 0, previous = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int advance = (i < partial.size() ? partial[i] : previous) - previous;
        previous = i < partial.size() ? partial[i] : previous;
        if (!password && d.text[starts[i]] == '\t')
            x = (x / d.tabWidth + 1) * d.tabWidth;
        else
            x += advance;
        s.bytes.push_back(i + 1 < starts.size() ? starts[i + 1] : to);
        s.x.push_back(x);
    }
    return s;
}

int Edit_XOf(const Edit_Stops& s, size_t pos) {
    for (size_t i = 0; i < s.bytes.size(); ++i)
        if (s.bytes[i] >= pos) return s.x[i];
    return s.x.back();
}

// The character boundary nearest to X.
size_t Edit_StopOfX(const Edit_Stops& s, int x) {
    for (size_t i = 1; i < s.bytes.size(); ++i)
        if (x < (s.x[i - 1] + s.x[i] + 1) / 2) return s.bytes[i - 1];
    return s.bytes.back();
}

// ---- the order a line shows in -----------------------------------------------------------------------------------

// A character of a line as it shows: its bytes, where it stands from the line's start and which way it reads.
struct Edit_Glyph {
    size_t from = 0, to = 0;
    int left = 0, right = 0;
    bool rightToLeft = false;
};

bool Edit_ReadsRightToLeft(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)) & WS_EX_RTLREADING;
}

// The characters of a line whose stops are S in the order they show, left to right; none when they show in stored
// order (a field that reads left to right holding no Hebrew or Arabic, or a password field). The text between tabs is
// reordered piece by piece: a tab keeps its place. Widths are the stored characters' own.
std::vector<Edit_Glyph> Edit_VisualLine(HWND hwnd, const Edit_Data& d, const Edit_Stops& s) {
    std::vector<Edit_Glyph> glyphs;
    if (StyleOf(hwnd) & ES_PASSWORD) return glyphs;
    const bool rightToLeft = Edit_ReadsRightToLeft(hwnd);
    const size_t count = s.bytes.size() - 1;
    std::u32string chars(count, U'\uFFFD');
    for (size_t i = 0; i < count; ++i) {
        const std::string_view bytes = std::string_view(d.text).substr(s.bytes[i], s.bytes[i + 1] - s.bytes[i]);
        const std::u32string one = gdi::DecodeUtf8(bytes);
        if (!one.empty()) chars[i] = one.front();
    }
    if (!rightToLeft && !gdi::BidiNeedsWork(chars)) return glyphs;
    glyphs.reserve(count);
    for (size_t a = 0; a < count;) {
        if (chars[a] == U'\t') {
            glyphs.push_back({s.bytes[a], s.bytes[a + 1], s.x[a], s.x[a + 1], rightToLeft});
            ++a;
            continue;
        }
        size_t b = a;
        while (b < count && chars[b] != U'\t') ++b;
        const gdi::BidiLine shown = gdi::BidiReorder(std::u32string_view(chars).substr(a, b - a), rightToLeft);
        int x = s.x[a];
        for (size_t k = 0; k < shown.LogicalIndex.size(); ++k) {
            const size_t i = a + shown.LogicalIndex[k];
            const int width = s.x[i + 1] - s.x[i];
            glyphs.push_back({s.bytes[i], s.bytes[i + 1], x, x + width, (shown.Level[k] & 1) != 0});
            x += width;
        }
        a = b;
    }
    return glyphs;
}

// Where the character at Pos starts: on its leading side.
int Edit_CharX(const std::vector<Edit_Glyph>& glyphs, const Edit_Stops& s, size_t pos) {
    for (const Edit_Glyph& g : glyphs)
        if (g.from == pos) return g.rightToLeft ? g.right : g.left;
    return Edit_XOf(s, pos);
}

// Where the caret stands at Pos: on the trailing side of the character before it (the right of a left-to-right one,
// the left of a right-to-left one), at a line's start on the leading side of the first character.
int Edit_CaretX(const std::vector<Edit_Glyph>& glyphs, const Edit_Stops& s, size_t pos) {
    for (const Edit_Glyph& g : glyphs)
        if (g.to == pos) return g.rightToLeft ? g.left : g.right;
    return Edit_CharX(glyphs, s, pos);
}

// The position a press at X (from the line's start) puts the caret at: before or after the character under it,
// by the half it falls in and the way that character reads.
size_t Edit_PosOfX(const std::vector<Edit_Glyph>& glyphs, int x) {
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const Edit_Glyph& g = glyphs[k];
        if (x >= g.right && k + 1 < glyphs.size()) continue;
        const bool leftHalf = x < (g.left + g.right + 1) / 2;
        return leftHalf != g.rightToLeft ? g.from : g.to;
    }
    return 0;
}

// ---- layout ------------------------------------------------------------------------------------------------------

TRect Edit_FormatRect(HWND hwnd, const Edit_Data& d) {
    if (d.formatRectSet) return d.formatRect;
    TRect r;
    GetClientRect(hwnd, &r);
    r.Left += d.leftMargin;
    r.Right = std::max(r.Left, r.Right - d.rightMargin);
    if (!Edit_IsMultiLine(hwnd)) {
        // A single line sits one pixel below the top when there is room for it.
        const int spare = r.Height() - d.lineHeight;
        r.Top += std::clamp(spare / 2, 0, 1);
        r.Bottom = r.Top + d.lineHeight;
    }
    return r;
}

// The end of the line break at Pos (Pos itself when there is none).
size_t Edit_BreakEnd(const std::string& text, size_t pos) {
    if (pos < text.size() && text[pos] == '\r')
        return pos + 1 < text.size() && text[pos + 1] == '\n' ? pos + 2 : pos + 1;
    if (pos < text.size() && text[pos] == '\n') return pos + 1;
    return pos;
}

void Edit_WrapParagraph(HWND hwnd, Edit_Data& d, size_t start, size_t end, int width, std::vector<Edit_Line>& out) {
    if (start == end) {
        out.push_back({start, end});
        return;
    }
    // Most paragraphs fit (a memo of hundreds of thousands of short lines): their width alone decides, without the
    // boundaries of every character.
    const bool plain =
        !(StyleOf(hwnd) & ES_PASSWORD) && std::memchr(d.text.data() + start, '\t', end - start) == nullptr;
    if (plain) {
        TSize size;
        gdi::GetTextExtentPoint32(Edit_MeasureDC(d), std::string_view(d.text).substr(start, end - start), &size);
        if (width <= 0 || (StyleOf(hwnd) & ES_AUTOHSCROLL) || size.cx <= width) {
            d.widest = std::max(d.widest, size.cx);
            out.push_back({start, end});
            return;
        }
    }
    const Edit_Stops s = Edit_Measure(hwnd, d, start, end);
    d.widest = std::max(d.widest, s.x.back());
    if (width <= 0 || (StyleOf(hwnd) & ES_AUTOHSCROLL)) {
        out.push_back({start, end});
        return;
    }
    size_t i = 0; // index into the stops of the current line's start
    while (i + 1 < s.bytes.size()) {
        const int base = s.x[i];
        size_t fit = i + 1; // at least one character per line
        while (fit + 1 < s.bytes.size() && s.x[fit + 1] - base <= width) ++fit;
        if (fit + 1 < s.bytes.size()) {
            // Break after the last blank that fits; blanks after it hang at the line's end.
            size_t brk = fit;
            while (brk > i && d.text[s.bytes[brk - 1]] != ' ' && d.text[s.bytes[brk - 1]] != '\t') --brk;
            if (brk > i) fit = brk;
            while (fit + 1 < s.bytes.size() && (d.text[s.bytes[fit]] == ' ')) ++fit;
        }
        out.push_back({s.bytes[i], s.bytes[fit]});
        i = fit;
    }
}

void Edit_Layout(HWND hwnd, Edit_Data& d) {
    if (d.layoutValid) return;
    d.lines.clear();
    d.widest = 0;
    if (!Edit_IsMultiLine(hwnd)) {
        d.lines.push_back({0, d.text.size()});
        d.widest = Edit_Measure(hwnd, d, 0, d.text.size()).x.back();
    } else {
        const int width = Edit_FormatRect(hwnd, d).Width();
        size_t start = 0;
        for (;;) {
            size_t end = start;
            while (end < d.text.size() && d.text[end] != '\r' && d.text[end] != '\n') ++end;
            Edit_WrapParagraph(hwnd, d, start, end, width, d.lines);
            if (end >= d.text.size()) break;
            start = Edit_BreakEnd(d.text, end);
        }
    }
    d.layoutValid = true;
}

// The line that holds Pos: a position at a wrap point belongs to the next line.
int Edit_LineOf(HWND hwnd, Edit_Data& d, size_t pos) {
    Edit_Layout(hwnd, d);
    for (size_t i = 0; i + 1 < d.lines.size(); ++i)
        if (pos < d.lines[i + 1].start) return static_cast<int>(i);
    return static_cast<int>(d.lines.size()) - 1;
}

int Edit_VisibleLines(HWND hwnd, const Edit_Data& d) {
    return std::max(1, Edit_FormatRect(hwnd, d).Height() / d.lineHeight);
}

// The field's alignment: ES_LEFT, ES_CENTER or ES_RIGHT. A field of a right-aligned window (WS_EX_RIGHT, a control
// that reads right to left) aligns right unless it is centred.
DWORD Edit_Alignment(HWND hwnd) {
    const DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
    const bool rightWindow = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)) & WS_EX_RIGHT;
    return align == ES_LEFT && rightWindow ? ES_RIGHT : align;
}

// Where a line's text starts, in client coordinates, with the field's alignment.
int Edit_LineLeft(HWND hwnd, Edit_Data& d, const TRect& format, int lineWidth) {
    const DWORD align = Edit_Alignment(hwnd);
    int left = format.Left - d.xOffset;
    if (align == ES_RIGHT) left += std::max(0, format.Width() - lineWidth);
    if (align == ES_CENTER) left += std::max(0, (format.Width() - lineWidth) / 2);
    return left;
}

// Where the caret stands at Pos; with OfCharacter, where the character at Pos starts (its right edge when it reads
// right to left), as EM_POSFROMCHAR answers.
TPoint Edit_PosToPoint(HWND hwnd, Edit_Data& d, size_t pos, bool ofCharacter = false) {
    const int line = Edit_LineOf(hwnd, d, pos);
    const Edit_Line& l = d.lines[static_cast<size_t>(line)];
    const TRect format = Edit_FormatRect(hwnd, d);
    const Edit_Stops s = Edit_Measure(hwnd, d, l.start, l.end);
    const std::vector<Edit_Glyph> glyphs = Edit_VisualLine(hwnd, d, s);
    const size_t at = std::min(pos, l.end);
    int x = Edit_XOf(s, at);
    if (!glyphs.empty()) x = ofCharacter && at < l.end ? Edit_CharX(glyphs, s, at) : Edit_CaretX(glyphs, s, at);
    return {Edit_LineLeft(hwnd, d, format, s.x.back()) + x, format.Top + (line - d.firstLine) * d.lineHeight};
}

size_t Edit_PointToPos(HWND hwnd, Edit_Data& d, TPoint p) {
    Edit_Layout(hwnd, d);
    const TRect format = Edit_FormatRect(hwnd, d);
    int line = d.firstLine;
    if (Edit_IsMultiLine(hwnd)) {
        const int dy = p.Y - format.Top;
        line = d.firstLine + (dy < 0 ? -((-dy + d.lineHeight - 1) / d.lineHeight) : dy / d.lineHeight);
    }
    line = std::clamp(line, 0, static_cast<int>(d.lines.size()) - 1);
    const Edit_Line& l = d.lines[static_cast<size_t>(line)];
    const Edit_Stops s = Edit_Measure(hwnd, d, l.start, l.end);
    const int x = p.X - Edit_LineLeft(hwnd, d, format, s.x.back());
    const std::vector<Edit_Glyph> glyphs = Edit_VisualLine(hwnd, d, s);
    return glyphs.empty() ? Edit_StopOfX(s, x) : Edit_PosOfX(glyphs, x);
}

// ---- scrolling ---------------------------------------------------------------------------------------------------

void Edit_Invalidate(HWND hwnd, const Edit_Data& d) {
    if (d.redraw) InvalidateRect(hwnd, nullptr, false);
}

void Edit_UpdateScrollBars(HWND hwnd, Edit_Data& d) {
    const DWORD style = StyleOf(hwnd);
    if (!(style & ES_MULTILINE)) return;
    Edit_Layout(hwnd, d);
    if (style & WS_VSCROLL) {
        SCROLLINFO info;
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = static_cast<int>(d.lines.size()) - 1;
        info.nPage = static_cast<UINT>(Edit_VisibleLines(hwnd, d));
        info.nPos = d.firstLine;
        SetScrollInfo(hwnd, SB_VERT, &info, true);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO info;
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = std::max(0, d.widest + d.leftMargin + d.rightMargin - 1);
        info.nPage = static_cast<UINT>(std::max(1, Edit_FormatRect(hwnd, d).Width()));
        info.nPos = d.xOffset;
        SetScrollInfo(hwnd, SB_HORZ, &info, true);
    }
}

void Edit_ClampScroll(HWND hwnd, Edit_Data& d) {
    Edit_Layout(hwnd, d);
    const int maxFirst = std::max(0, static_cast<int>(d.lines.size()) - Edit_VisibleLines(hwnd, d));
    d.firstLine = std::clamp(d.firstLine, 0, maxFirst);
    d.xOffset = std::clamp(d.xOffset, 0, std::max(0, d.widest));
}

void Edit_MoveCaretMark(HWND hwnd, Edit_Data& d) {
    if (!d.focused) return;
    const TPoint p = Edit_PosToPoint(hwnd, d, d.caret);
    SetCaretPos(p.X, p.Y);
}

// Scrolls so that the caret shows; a horizontal jump goes a third of the width past it.
void Edit_ScrollToCaret(HWND hwnd, Edit_Data& d) {
    Edit_Layout(hwnd, d);
    const TRect format = Edit_FormatRect(hwnd, d);
    const int line = Edit_LineOf(hwnd, d, d.caret);
    bool moved = false;
    if (Edit_IsMultiLine(hwnd)) {
        const int visible = Edit_VisibleLines(hwnd, d);
        if (line < d.firstLine) d.firstLine = line, moved = true;
        if (line >= d.firstLine + visible) d.firstLine = line - visible + 1, moved = true;
    }
    const Edit_Line& l = d.lines[static_cast<size_t>(line)];
    const Edit_Stops s = Edit_Measure(hwnd, d, l.start, l.end);
    const int lineWidth = s.x.back();
    const int x = Edit_XOf(s, d.caret);
    const int width = format.Width();
    const int jump = std::max(1, width / 3);
    if (lineWidth <= width && Edit_Alignment(hwnd) != ES_LEFT) {
        if (d.xOffset != 0) d.xOffset = 0, moved = true;
    } else if (x - d.xOffset >= width) {
        d.xOffset = std::min(x - width + jump, std::max(0, lineWidth - width + 1));
        moved = true;
    } else if (x < d.xOffset) {
        d.xOffset = std::max(0, x - jump);
        moved = true;
    }
    Edit_ClampScroll(hwnd, d);
    if (moved) {
        Edit_UpdateScrollBars(hwnd, d);
        Edit_Invalidate(hwnd, d);
    }
}

// Lays the text out again and follows the caret; while redrawing is off (a batch of changes) only the layout is
// marked stale, and WM_SETREDRAW does the rest once.
void Edit_Relayout(HWND hwnd, Edit_Data& d) {
    d.layoutValid = false;
    if (!d.redraw) return;
    Edit_ClampScroll(hwnd, d);
    Edit_ScrollToCaret(hwnd, d);
    Edit_UpdateScrollBars(hwnd, d);
    Edit_MoveCaretMark(hwnd, d);
    Edit_Invalidate(hwnd, d);
}

// Scrolls by lines (multi-line) and pixels; returns whether anything moved.
bool Edit_ScrollBy(HWND hwnd, Edit_Data& d, int lines, int pixels) {
    const int firstLine = d.firstLine, xOffset = d.xOffset;
    d.firstLine += lines;
    d.xOffset += pixels;
    Edit_ClampScroll(hwnd, d);
    if (firstLine == d.firstLine && xOffset == d.xOffset) return false;
    Edit_UpdateScrollBars(hwnd, d);
    Edit_MoveCaretMark(hwnd, d);
    Edit_Invalidate(hwnd, d);
    return true;
}

// ---- changing the text -------------------------------------------------------------------------------------------

void Edit_Notify(HWND hwnd, WORD code) {
    NotifyParent(hwnd, code);
}

void Edit_SaveUndo(Edit_Data& d) {
    d.undoText = d.text;
    d.undoAnchor = d.anchor;
    d.undoCaret = d.caret;
    d.canUndo = true;
}

std::string Edit_Filter(HWND hwnd, std::string s) {
    const DWORD style = StyleOf(hwnd);
    if (style & ES_UPPERCASE)
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!(style & ES_MULTILINE)) {
        const size_t brk = s.find_first_of("\r\n");
        if (brk != std::string::npos) s.resize(brk);
    }
    return s;
}

// Replaces the selection with Text; the caret goes after it. Typing (Typed) joins the previous undo step while the
// caret stays where typing left it. Returns false when nothing could change.
bool Edit_ReplaceSelection(HWND hwnd, const Edit_Ref& data, std::string text, bool typed) {
    Edit_Data& d = *data;
    text = Edit_Filter(hwnd, std::move(text));
    const size_t from = Edit_SelMin(d), to = Edit_SelMax(d);
    const size_t kept = d.text.size() - (to - from);
    bool cut = false;
    if (kept + text.size() > d.limit) {
        size_t room = d.limit > kept ? d.limit - kept : 0;
        while (room > 0 && room < text.size() && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
        text.resize(room);
        cut = true;
    }
    if (text.empty() && from == to) {
        if (cut) Edit_Notify(hwnd, EN_MAXTEXT);
        return false;
    }
    if (!(typed && d.typing)) Edit_SaveUndo(d);
    d.typing = typed;
    d.text.replace(from, to - from, text);
    d.anchor = d.caret = from + text.size();
    d.modified = true;
    d.desiredX = -1;
    Edit_Relayout(hwnd, d);
    Edit_Notify(hwnd, EN_UPDATE);
    Edit_Notify(hwnd, EN_CHANGE);
    if (cut) Edit_Notify(hwnd, EN_MAXTEXT);
    return true;
}

void Edit_SetSelection(HWND hwnd, Edit_Data& d, size_t anchor, size_t caret) {
    anchor = std::min(anchor, d.text.size());
    caret = std::min(caret, d.text.size());
    // Never inside a character or between CR and LF.
    auto snap = [&](size_t p) {
        while (p > 0 && p < d.text.size() && (static_cast<unsigned char>(d.text[p]) & 0xC0) == 0x80) --p;
        if (p > 0 && p < d.text.size() && d.text[p - 1] == '\r' && d.text[p] == '\n') --p;
        return p;
    };
    anchor = snap(anchor);
    caret = snap(caret);
    const bool changed = anchor != d.anchor || caret != d.caret;
    d.anchor = anchor;
    d.caret = caret;
    d.typing = false;
    if (!d.redraw) return;
    Edit_ScrollToCaret(hwnd, d);
    Edit_MoveCaretMark(hwnd, d);
    if (changed) Edit_Invalidate(hwnd, d);
}

void Edit_MoveCaret(HWND hwnd, Edit_Data& d, size_t pos, bool extend) {
    Edit_SetSelection(hwnd, d, extend ? d.anchor : pos, pos);
}

void Edit_Copy(const Edit_Data& d, HWND hwnd) {
    if (Edit_SelMin(d) == Edit_SelMax(d) || (StyleOf(hwnd) & ES_PASSWORD)) return;
    SetClipboardText(hwnd, d.text.substr(Edit_SelMin(d), Edit_SelMax(d) - Edit_SelMin(d)));
}

bool Edit_Editable(HWND hwnd) {
    return !(StyleOf(hwnd) & (ES_READONLY | WS_DISABLED));
}

void Edit_Cut(HWND hwnd, const Edit_Ref& d) {
    if (!Edit_Editable(hwnd) || Edit_SelMin(*d) == Edit_SelMax(*d) || (StyleOf(hwnd) & ES_PASSWORD)) return;
    Edit_Copy(*d, hwnd);
    Edit_ReplaceSelection(hwnd, d, {}, false);
}

void Edit_Paste(HWND hwnd, const Edit_Ref& d) {
    if (!Edit_Editable(hwnd)) return;
    std::optional<std::string> text = ClipboardText(hwnd);
    if (text) Edit_ReplaceSelection(hwnd, d, *text, false);
}

void Edit_Undo(HWND hwnd, const Edit_Ref& data) {
    Edit_Data& d = *data;
    if (!d.canUndo) return;
    // Undoing again redoes.
    std::swap(d.text, d.undoText);
    std::swap(d.anchor, d.undoAnchor);
    std::swap(d.caret, d.undoCaret);
    d.typing = false;
    d.modified = true;
    Edit_Relayout(hwnd, d);
    Edit_Notify(hwnd, EN_UPDATE);
    Edit_Notify(hwnd, EN_CHANGE);
}

void Edit_SetText(HWND hwnd, const Edit_Ref& data, const char* text) {
    Edit_Data& d = *data;
    d.text = text ? text : "";
    d.anchor = d.caret = 0;
    d.firstLine = 0;
    d.xOffset = 0;
    d.canUndo = false;
    d.typing = false;
    d.modified = false;
    Edit_Relayout(hwnd, d);
    if (!Edit_IsMultiLine(hwnd)) {
        Edit_Notify(hwnd, EN_UPDATE);
        Edit_Notify(hwnd, EN_CHANGE);
    }
}

// ---- keys --------------------------------------------------------------------------------------------------------

bool Edit_IsWordChar(const std::string& t, size_t p) {
    const auto c = static_cast<unsigned char>(t[p]);
    return c >= 0x80 || std::isalnum(c) || c == '_';
}

size_t Edit_NextPos(const std::string& t, size_t p) {
    if (p >= t.size()) return t.size();
    const size_t brk = Edit_BreakEnd(t, p);
    return brk != p ? brk : p + CharLength(t, p);
}

size_t Edit_PrevPos(const std::string& t, size_t p) {
    if (p == 0) return 0;
    if (p >= 2 && t[p - 2] == '\r' && t[p - 1] == '\n') return p - 2;
    return PrevCharStart(t, p);
}

size_t Edit_NextWord(const std::string& t, size_t p) {
    while (p < t.size() && Edit_IsWordChar(t, p)) p = Edit_NextPos(t, p);
    while (p < t.size() && !Edit_IsWordChar(t, p)) p = Edit_NextPos(t, p);
    return p;
}

size_t Edit_PrevWord(const std::string& t, size_t p) {
    while (p > 0 && !Edit_IsWordChar(t, Edit_PrevPos(t, p))) p = Edit_PrevPos(t, p);
    while (p > 0 && Edit_IsWordChar(t, Edit_PrevPos(t, p))) p = Edit_PrevPos(t, p);
    return p;
}

// The position on another line at the remembered x.
size_t Edit_VerticalMove(HWND hwnd, Edit_Data& d, int lines) {
    const int line = Edit_LineOf(hwnd, d, d.caret);
    const TPoint here = Edit_PosToPoint(hwnd, d, d.caret);
    if (d.desiredX < 0) d.desiredX = here.X + d.xOffset;
    const int target = std::clamp(line + lines, 0, static_cast<int>(d.lines.size()) - 1);
    const TRect format = Edit_FormatRect(hwnd, d);
    const Edit_Line& l = d.lines[static_cast<size_t>(target)];
    const Edit_Stops s = Edit_Measure(hwnd, d, l.start, l.end);
    const size_t pos = Edit_StopOfX(s, d.desiredX - d.xOffset - Edit_LineLeft(hwnd, d, format, s.x.back()));
    return pos;
}

void Edit_KeyDown(HWND hwnd, const Edit_Ref& data, WPARAM key) {
    Edit_Data& d = *data;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool multi = Edit_IsMultiLine(hwnd);
    Edit_Layout(hwnd, d);
    const int keepX = d.desiredX;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        if (key == VK_UP && multi) {
            Edit_MoveCaret(hwnd, d, Edit_VerticalMove(hwnd, d, -1), shift);
            d.desiredX = keepX < 0 ? d.desiredX : keepX;
            return;
        }
        if (!shift && Edit_SelMin(d) != Edit_SelMax(d) && !ctrl)
            Edit_MoveCaret(hwnd, d, Edit_SelMin(d), false);
        else
            Edit_MoveCaret(hwnd, d, ctrl ? Edit_PrevWord(d.text, d.caret) : Edit_PrevPos(d.text, d.caret), shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (key == VK_DOWN && multi) {
            Edit_MoveCaret(hwnd, d, Edit_VerticalMove(hwnd, d, 1), shift);
            d.desiredX = keepX < 0 ? d.desiredX : keepX;
            return;
        }
        if (!shift && Edit_SelMin(d) != Edit_SelMax(d) && !ctrl)
            Edit_MoveCaret(hwnd, d, Edit_SelMax(d), false);
        else
            Edit_MoveCaret(hwnd, d, ctrl ? Edit_NextWord(d.text, d.caret) : Edit_NextPos(d.text, d.caret), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (!multi) return;
        Edit_MoveCaret(hwnd, d, Edit_VerticalMove(hwnd, d, (key == VK_PRIOR ? -1 : 1) * Edit_VisibleLines(hwnd, d)),
                       shift);
        d.desiredX = keepX < 0 ? d.desiredX : keepX;
        return;
    case VK_HOME:
        Edit_MoveCaret(hwnd, d, ctrl ? 0 : d.lines[static_cast<size_t>(Edit_LineOf(hwnd, d, d.caret))].start, shift);
        break;
    case VK_END: {
        size_t end = d.text.size();
        if (!ctrl) {
            const Edit_Line& l = d.lines[static_cast<size_t>(Edit_LineOf(hwnd, d, d.caret))];
            end = l.end;
            // At a wrap point the caret stays before the hanging blanks' end on that line.
            if (end > l.start && end < d.text.size() && Edit_BreakEnd(d.text, end) == end && d.text[end - 1] == ' ')
                --end;
        }
        Edit_MoveCaret(hwnd, d, end, shift);
        break;
    }
    case VK_DELETE:
        if (!Edit_Editable(hwnd)) return;
        if (shift) {
            SendMessage(hwnd, WM_CUT, 0, 0);
        } else {
            if (Edit_SelMin(d) == Edit_SelMax(d)) d.anchor = Edit_NextPos(d.text, d.caret);
            d.typing = false;
            Edit_ReplaceSelection(hwnd, data, {}, false);
        }
        break;
    case VK_INSERT:
        if (shift)
            SendMessage(hwnd, WM_PASTE, 0, 0);
        else if (ctrl)
            SendMessage(hwnd, WM_COPY, 0, 0);
        break;
    default: return;
    }
    d.desiredX = -1;
}

void Edit_Char(HWND hwnd, const Edit_Ref& data, char32_t ch) {
    Edit_Data& d = *data;
    const bool multi = Edit_IsMultiLine(hwnd);
    switch (ch) {
    // The clipboard keys go through the field's own messages, so that a subclass handling them sees the keyboard.
    case 0x03: SendMessage(hwnd, WM_COPY, 0, 0); return;  // Ctrl+C
    case 0x16: SendMessage(hwnd, WM_PASTE, 0, 0); return; // Ctrl+V
    case 0x18: SendMessage(hwnd, WM_CUT, 0, 0); return;   // Ctrl+X
    case 0x1A: Edit_Undo(hwnd, data); return;             // Ctrl+Z
    default: break;
    }
    if (!Edit_Editable(hwnd)) return;
    if (ch == 0x08) {
        if (Edit_SelMin(d) == Edit_SelMax(d)) {
            if (d.caret == 0) return;
            d.anchor = Edit_PrevPos(d.text, d.caret);
        }
        Edit_ReplaceSelection(hwnd, data, {}, false);
        d.typing = false;
        return;
    }
    if (ch == '\r' || ch == '\n') {
        if (multi) Edit_ReplaceSelection(hwnd, data, "\r\n", true);
        return;
    }
    if (ch == '\t') {
        if (multi) Edit_ReplaceSelection(hwnd, data, "\t", true);
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;
    if ((StyleOf(hwnd) & ES_NUMBER) && (ch < '0' || ch > '9')) return;
    std::string utf8;
    if (ch < 0x80) {
        utf8 += static_cast<char>(ch);
    } else if (ch < 0x800) {
        utf8 += static_cast<char>(0xC0 | (ch >> 6));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (ch >> 12));
        utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (ch >> 18));
        utf8 += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    }
    Edit_ReplaceSelection(hwnd, data, utf8, true);
}

// ---- painting ----------------------------------------------------------------------------------------------------

// Draws Text[From, To) of a line whose stops are S, tabs as gaps; Options and Clip go to ExtTextOut.
void Edit_DrawRun(HWND hwnd, HDC dc, Edit_Data& d, const Edit_Stops& s, int left, int top, size_t from, size_t to,
                  UINT options = 0, const TRect* clip = nullptr) {
    const bool password = StyleOf(hwnd) & ES_PASSWORD;
    size_t runStart = from;
    auto flush = [&](size_t end) {
        if (end <= runStart) return;
        std::string shown;
        if (password) {
            for (size_t p = runStart; p < end; p += std::max<size_t>(1, CharLength(d.text, p))) shown += d.passwordChar;
        } else {
            shown = d.text.substr(runStart, end - runStart);
        }
        gdi::ExtTextOut(dc, left + Edit_XOf(s, runStart), top, options, clip, shown);
    };
    for (size_t p = from; p < to; p += std::max<size_t>(1, CharLength(d.text, p))) {
        if (!password && d.text[p] == '\t') {
            flush(p);
            runStart = p + 1;
        }
    }
    flush(to);
}

// A line that shows in another order than it is stored: drawn whole, then each band of selected characters filled
// and the line drawn again inside it in the selection's colour (a selection may show as several bands).
void Edit_PaintVisualLine(HWND hwnd, HDC dc, Edit_Data& d, const Edit_Stops& s, const std::vector<Edit_Glyph>& glyphs,
                          TPoint at, size_t selFrom, size_t selTo, COLORREF textColor) {
    const UINT options = Edit_ReadsRightToLeft(hwnd) ? UINT{gdi::ETO_RTLREADING} : UINT{0};
    const size_t start = s.bytes.front(), end = s.bytes.back();
    Edit_DrawRun(hwnd, dc, d, s, at.X, at.Y, start, end, options);
    auto selected = [&](const Edit_Glyph& g) { return g.from >= selFrom && g.from < selTo; };
    for (size_t k = 0; k < glyphs.size();) {
        if (!selected(glyphs[k])) {
            ++k;
            continue;
        }
        size_t last = k;
        while (last + 1 < glyphs.size() && selected(glyphs[last + 1])) ++last;
        const TRect band{at.X + glyphs[k].left, at.Y, at.X + glyphs[last].right, at.Y + d.lineHeight};
        gdi::FillRect(dc, band, gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT));
        gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT));
        Edit_DrawRun(hwnd, dc, d, s, at.X, at.Y, start, end, options | gdi::ETO_CLIPPED, &band);
        gdi::SetTextColor(dc, textColor);
        k = last + 1;
    }
}

void Edit_Paint(HWND hwnd, HDC dc, const Edit_Ref& data) {
    Edit_Data& d = *data;
    Edit_Layout(hwnd, d);
    const DWORD style = StyleOf(hwnd);
    const bool enabled = !(style & WS_DISABLED);
    const UINT colorMsg = (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    gdi::HBRUSH brush = ControlColors(GetParent(hwnd), hwnd, colorMsg, dc);
    if (!Lookup(hwnd)) return;
    TRect client;
    GetClientRect(hwnd, &client);
    gdi::FillRect(dc, client, brush);
    gdi::SelectObject(dc, d.font ? d.font : DefaultControlFont());
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    if (!enabled) gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_GRAYTEXT));
    const COLORREF textColor = gdi::GetTextColor(dc);
    const TRect format = Edit_FormatRect(hwnd, d);
    gdi::IntersectClipRect(dc, client.Left, format.Top, client.Right,
                           Edit_IsMultiLine(hwnd) ? client.Bottom : format.Bottom);
    const bool showSelection = d.focused || (style & ES_NOHIDESEL);
    const size_t selFrom = Edit_SelMin(d), selTo = Edit_SelMax(d);
    const int visible = Edit_VisibleLines(hwnd, d) + 1;
    for (int i = d.firstLine; i < static_cast<int>(d.lines.size()) && i < d.firstLine + visible; ++i) {
        const Edit_Line& l = d.lines[static_cast<size_t>(i)];
        const Edit_Stops s = Edit_Measure(hwnd, d, l.start, l.end);
        const int left = Edit_LineLeft(hwnd, d, format, s.x.back());
        const int top = format.Top + (i - d.firstLine) * d.lineHeight;
        const size_t a = std::clamp(selFrom, l.start, l.end), b = std::clamp(selTo, l.start, l.end);
        const std::vector<Edit_Glyph> glyphs = Edit_VisualLine(hwnd, d, s);
        if (!glyphs.empty()) {
            Edit_PaintVisualLine(hwnd, dc, d, s, glyphs, {left, top}, showSelection ? a : b, b, textColor);
            continue;
        }
        if (!showSelection || a == b) {
            Edit_DrawRun(hwnd, dc, d, s, left, top, l.start, l.end);
            continue;
        }
        Edit_DrawRun(hwnd, dc, d, s, left, top, l.start, a);
        Edit_DrawRun(hwnd, dc, d, s, left, top, b, l.end);
        const TRect band{left + Edit_XOf(s, a), top, left + Edit_XOf(s, b), top + d.lineHeight};
        gdi::FillRect(dc, band, gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT));
        gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT));
        Edit_DrawRun(hwnd, dc, d, s, left, top, a, b);
        gdi::SetTextColor(dc, textColor);
    }
}

// ---- focus and mouse ---------------------------------------------------------------------------------------------

void Edit_GotFocus(HWND hwnd, Edit_Data& d) {
    d.focused = true;
    CreateCaret(hwnd, nullptr, 1, d.lineHeight);
    Edit_MoveCaretMark(hwnd, d);
    ShowCaret(hwnd);
    Edit_Invalidate(hwnd, d);
}

void Edit_LostFocus(HWND hwnd, Edit_Data& d) {
    d.focused = false;
    d.typing = false;
    DestroyCaret();
    Edit_Invalidate(hwnd, d);
}

size_t Edit_LineNumberArg(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    const auto line = static_cast<intptr_t>(wParam);
    return line < 0 ? static_cast<size_t>(Edit_LineOf(hwnd, d, d.caret)) : static_cast<size_t>(line);
}

// ---- the edit messages' handlers ----

LRESULT Edit_OnGetSel(const Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(Edit_SelMin(d));
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(Edit_SelMax(d));
    return Edit_SelMax(d) > 0xFFFF ? -1
                                   : MAKELRESULT(static_cast<int>(Edit_SelMin(d)), static_cast<int>(Edit_SelMax(d)));
}

// A negative start takes the selection away (the caret stays); a negative end selects to the end of the text.
void Edit_OnSetSel(HWND hwnd, Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    const auto start = static_cast<intptr_t>(wParam), end = static_cast<intptr_t>(lParam);
    if (start < 0) {
        Edit_SetSelection(hwnd, d, d.caret, d.caret);
        return;
    }
    const size_t to = end < 0 ? d.text.size() : static_cast<size_t>(end);
    Edit_SetSelection(hwnd, d, static_cast<size_t>(start), to);
}

void Edit_OnReplaceSel(HWND hwnd, const Edit_Ref& data, WPARAM wParam, LPARAM lParam) {
    Edit_ReplaceSelection(hwnd, data, lParam ? reinterpret_cast<const char*>(lParam) : "", false);
    if (!wParam) data->canUndo = false;
}

LRESULT Edit_OnLineIndex(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    Edit_Layout(hwnd, d);
    const size_t line = Edit_LineNumberArg(hwnd, d, wParam);
    return line < d.lines.size() ? static_cast<LRESULT>(d.lines[line].start) : -1;
}

LRESULT Edit_OnLineLength(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    const auto pos = static_cast<intptr_t>(wParam);
    const int line = Edit_LineOf(hwnd, d, pos < 0 ? d.caret : static_cast<size_t>(pos));
    const Edit_Line& l = d.lines[static_cast<size_t>(line)];
    return static_cast<LRESULT>(l.end - l.start);
}

LRESULT Edit_OnLineFromChar(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    const auto pos = static_cast<intptr_t>(wParam);
    return Edit_LineOf(hwnd, d, pos < 0 ? d.caret : static_cast<size_t>(pos));
}

// The buffer's first two bytes hold its size; the line is copied without a terminating zero.
LRESULT Edit_OnGetLine(HWND hwnd, Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    Edit_Layout(hwnd, d);
    const auto line = static_cast<size_t>(wParam);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || line >= d.lines.size()) return 0;
    const size_t room =
        static_cast<unsigned char>(buffer[0]) | (static_cast<size_t>(static_cast<unsigned char>(buffer[1])) << 8);
    const Edit_Line& l = d.lines[line];
    const size_t n = std::min(room, l.end - l.start);
    d.text.copy(buffer, n, l.start);
    return static_cast<LRESULT>(n);
}

void Edit_OnEmptyUndoBuffer(Edit_Data& d) {
    d.canUndo = false;
    d.typing = false;
}

void Edit_OnSetReadOnly(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    const DWORD style = StyleOf(hwnd);
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
    Edit_Invalidate(hwnd, d);
}

void Edit_OnSetPasswordChar(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    const DWORD style = StyleOf(hwnd);
    if (wParam) {
        d.passwordChar.assign(1, static_cast<char>(wParam & 0x7F));
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style | ES_PASSWORD));
    } else {
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~ES_PASSWORD));
    }
    Edit_Relayout(hwnd, d);
}

LRESULT Edit_OnGetPasswordChar(HWND hwnd, const Edit_Data& d) {
    return (StyleOf(hwnd) & ES_PASSWORD) ? static_cast<unsigned char>(d.passwordChar[0]) : 0;
}

// A multi-line field answers its first visible line, a single-line one the first visible character.
LRESULT Edit_OnGetFirstVisibleLine(HWND hwnd, Edit_Data& d) {
    if (Edit_IsMultiLine(hwnd)) return d.firstLine;
    return static_cast<LRESULT>(Edit_PointToPos(hwnd, d, {Edit_FormatRect(hwnd, d).Left, 0}));
}

// Lines down (multi-line only) and characters across, in average character widths.
LRESULT Edit_OnLineScroll(HWND hwnd, Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    HDC dc = Edit_MeasureDC(d);
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc, &tm);
    Edit_ScrollBy(hwnd, d, Edit_IsMultiLine(hwnd) ? static_cast<int>(lParam) : 0,
                  static_cast<int>(wParam) * tm.tmAveCharWidth);
    return Edit_IsMultiLine(hwnd) ? 1 : 0;
}

LRESULT Edit_OnScroll(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    if (!Edit_IsMultiLine(hwnd)) return 0;
    const int page = Edit_VisibleLines(hwnd, d);
    const int lines = wParam == SB_LINEUP     ? -1
                      : wParam == SB_LINEDOWN ? 1
                      : wParam == SB_PAGEUP   ? -page
                      : wParam == SB_PAGEDOWN ? page
                                              : 0;
    const int before = d.firstLine;
    const bool moved = Edit_ScrollBy(hwnd, d, lines, 0);
    return MAKELRESULT(d.firstLine - before, moved ? 1 : 0);
}

void Edit_OnScrollCaret(HWND hwnd, Edit_Data& d) {
    Edit_ScrollToCaret(hwnd, d);
    Edit_MoveCaretMark(hwnd, d);
}

void Edit_OnGetRect(HWND hwnd, Edit_Data& d, LPARAM lParam) {
    if (lParam) *reinterpret_cast<TRect*>(lParam) = Edit_FormatRect(hwnd, d);
}

// Only a multi-line field takes a formatting rectangle; a null one goes back to the default. EM_SETRECTNP does not
// repaint.
void Edit_OnSetRect(HWND hwnd, Edit_Data& d, UINT msg, LPARAM lParam) {
    if (!Edit_IsMultiLine(hwnd)) return;
    d.formatRectSet = lParam != 0;
    if (lParam) d.formatRect = *reinterpret_cast<const TRect*>(lParam);
    Edit_Relayout(hwnd, d);
    if (msg == EM_SETRECT) InvalidateRect(hwnd, nullptr, true);
}

void Edit_OnSetMargins(HWND hwnd, Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    const int left =
        LOWORD(static_cast<uintptr_t>(lParam)) == EC_USEFONTINFO ? 1 : LOWORD(static_cast<uintptr_t>(lParam));
    const int right =
        HIWORD(static_cast<uintptr_t>(lParam)) == EC_USEFONTINFO ? 1 : HIWORD(static_cast<uintptr_t>(lParam));
    if (wParam & EC_LEFTMARGIN) d.leftMargin = left;
    if (wParam & EC_RIGHTMARGIN) d.rightMargin = right;
    Edit_Relayout(hwnd, d);
}

LRESULT Edit_OnPosFromChar(HWND hwnd, Edit_Data& d, WPARAM wParam) {
    if (wParam > d.text.size()) return -1;
    const TPoint p = Edit_PosToPoint(hwnd, d, static_cast<size_t>(wParam), true);
    return MAKELRESULT(p.X, p.Y);
}

LRESULT Edit_OnCharFromPos(HWND hwnd, Edit_Data& d, LPARAM lParam) {
    const size_t pos = Edit_PointToPos(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return MAKELRESULT(static_cast<int>(pos), Edit_LineOf(hwnd, d, pos));
}

LRESULT Edit_Message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Edit_Ref& data) {
    Edit_Data& d = *data;
    switch (msg) {
    case EM_GETSEL: return Edit_OnGetSel(d, wParam, lParam);
    case EM_SETSEL: Edit_OnSetSel(hwnd, d, wParam, lParam); return 0;
    case EM_REPLACESEL: Edit_OnReplaceSel(hwnd, data, wParam, lParam); return 0;
    case EM_GETMODIFY: return d.modified ? 1 : 0;
    case EM_SETMODIFY: d.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: Edit_Layout(hwnd, d); return static_cast<LRESULT>(d.lines.size());
    case EM_LINEINDEX: return Edit_OnLineIndex(hwnd, d, wParam);
    case EM_LINELENGTH: return Edit_OnLineLength(hwnd, d, wParam);
    case EM_LINEFROMCHAR: return Edit_OnLineFromChar(hwnd, d, wParam);
    case EM_GETLINE: return Edit_OnGetLine(hwnd, d, wParam, lParam);
    case EM_LIMITTEXT: d.limit = wParam == 0 ? kEdit_MaxLimit : std::min<size_t>(wParam, kEdit_MaxLimit); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(d.limit);
    case EM_CANUNDO: return d.canUndo ? 1 : 0;
    case EM_UNDO:
    case WM_UNDO: Edit_Undo(hwnd, data); return d.canUndo ? 1 : 0;
    case EM_EMPTYUNDOBUFFER: Edit_OnEmptyUndoBuffer(d); return 0;
    case EM_SETREADONLY: Edit_OnSetReadOnly(hwnd, d, wParam); return 1;
    case EM_SETPASSWORDCHAR: Edit_OnSetPasswordChar(hwnd, d, wParam); return 0;
    case EM_GETPASSWORDCHAR: return Edit_OnGetPasswordChar(hwnd, d);
    case EM_GETFIRSTVISIBLELINE: return Edit_OnGetFirstVisibleLine(hwnd, d);
    case EM_LINESCROLL: return Edit_OnLineScroll(hwnd, d, wParam, lParam);
    case EM_SCROLL: return Edit_OnScroll(hwnd, d, wParam);
    case EM_SCROLLCARET: Edit_OnScrollCaret(hwnd, d); return 1;
    case EM_GETRECT: Edit_OnGetRect(hwnd, d, lParam); return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: Edit_OnSetRect(hwnd, d, msg, lParam); return 0;
    case EM_SETMARGINS: Edit_OnSetMargins(hwnd, d, wParam, lParam); return 0;
    case EM_GETMARGINS: return MAKELRESULT(d.leftMargin, d.rightMargin);
    case EM_POSFROMCHAR: return Edit_OnPosFromChar(hwnd, d, wParam);
    case EM_CHARFROMPOS: return Edit_OnCharFromPos(hwnd, d, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void Edit_Scrolled(HWND hwnd, Edit_Data& d, int bar, WPARAM wParam) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &info);
    const bool vertical = bar == SB_VERT;
    const int current = vertical ? d.firstLine : d.xOffset;
    const int line = vertical ? 1 : std::max(1, d.lineHeight);
    const int page = std::max(1, static_cast<int>(info.nPage));
    int target = current;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = info.nTrackPos; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = info.nMax; break;
    default: return;
    }
    if (Edit_ScrollBy(hwnd, d, vertical ? target - current : 0, vertical ? 0 : target - current))
        Edit_Notify(hwnd, vertical ? EN_VSCROLL : EN_HSCROLL);
}

// ---- the window procedure's handlers ----

LRESULT Edit_OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Edit_Ref data = AttachData<Edit_Data>(hwnd);
    Edit_SetFont(*data, nullptr);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && cs->lpszName) data->text = cs->lpszName;
    return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

void Edit_OnSetFont(HWND hwnd, Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    Edit_SetFont(d, reinterpret_cast<gdi::HFONT>(wParam));
    if (d.focused) {
        CreateCaret(hwnd, nullptr, 1, d.lineHeight);
        ShowCaret(hwnd);
    }
    Edit_Relayout(hwnd, d);
    if (!lParam) ValidateRect(hwnd, nullptr);
}

void Edit_OnLButtonDown(HWND hwnd, Edit_Data& d, WPARAM wParam, LPARAM lParam) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!DataOf<Edit_Data>(hwnd) || GetFocus() != hwnd) return;
    const size_t pos = Edit_PointToPos(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    d.desiredX = -1;
    Edit_MoveCaret(hwnd, d, pos, (wParam & MK_SHIFT) != 0);
    d.selecting = true;
    SetCapture(hwnd);
}

// A double click selects the word under the pointer with the blanks after it.
void Edit_OnLButtonDblClk(HWND hwnd, Edit_Data& d, LPARAM lParam) {
    size_t pos = Edit_PointToPos(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    size_t from = pos, to = pos;
    if (pos < d.text.size() && Edit_IsWordChar(d.text, pos)) {
        while (from > 0 && Edit_IsWordChar(d.text, Edit_PrevPos(d.text, from))) from = Edit_PrevPos(d.text, from);
        while (to < d.text.size() && Edit_IsWordChar(d.text, to)) to = Edit_NextPos(d.text, to);
    }
    while (to < d.text.size() && d.text[to] == ' ') ++to;
    Edit_SetSelection(hwnd, d, from, to);
}

void Edit_OnLButtonUp(Edit_Data& d) {
    if (d.selecting) {
        d.selecting = false;
        ReleaseCapture();
    }
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return Edit_OnNcCreate(hwnd, wParam, lParam);
    Edit_Ref data = DataOf<Edit_Data>(hwnd);
    if (!data) return DefWindowProc(hwnd, msg, wParam, lParam);
    Edit_Data& d = *data;
    switch (msg) {
    case WM_CREATE: Edit_Relayout(hwnd, d); return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (Edit_IsMultiLine(hwnd) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT: Edit_OnSetFont(hwnd, d, wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d.font);
    case WM_SETTEXT: Edit_SetText(hwnd, data, reinterpret_cast<const char*>(lParam)); return 1;
    case WM_GETTEXT: return CopyWindowText(d.text, reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(d.text.size());
    case WM_SIZE: d.formatRectSet = false; [[fallthrough]];
    case WM_STYLECHANGED: Edit_Relayout(hwnd, d); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ENABLE: Edit_Invalidate(hwnd, d); return 0;
    case WM_SETREDRAW:
        d.redraw = wParam != 0;
        if (d.redraw) Edit_Relayout(hwnd, d);
        return 0;
    case WM_ERASEBKGND: return 1; // the paint fills the whole client area
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(hwnd, msg, wParam, [&](HDC dc) { Edit_Paint(hwnd, dc, data); });
    case WM_SETFOCUS:
        Edit_GotFocus(hwnd, d);
        Edit_Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Edit_LostFocus(hwnd, d);
        Edit_Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: Edit_KeyDown(hwnd, data, wParam); return 0;
    case WM_CHAR: Edit_Char(hwnd, data, static_cast<char32_t>(wParam)); return 0;
    case WM_LBUTTONDOWN: Edit_OnLButtonDown(hwnd, d, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: Edit_OnLButtonDblClk(hwnd, d, lParam); return 0;
    case WM_MOUSEMOVE:
        if (d.selecting)
            Edit_MoveCaret(hwnd, d, Edit_PointToPos(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP: Edit_OnLButtonUp(d); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) d.selecting = false;
        return 0;
    case WM_MOUSEWHEEL:
        if (Edit_IsMultiLine(hwnd)) {
            Edit_ScrollBy(hwnd, d, -WheelLines(d.wheelLeft, GET_WHEEL_DELTA_WPARAM(wParam), 3), 0);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_VSCROLL: Edit_Scrolled(hwnd, d, SB_VERT, wParam); return 0;
    case WM_HSCROLL: Edit_Scrolled(hwnd, d, SB_HORZ, wParam); return 0;
    case WM_CUT: Edit_Cut(hwnd, data); return 0;
    case WM_COPY: Edit_Copy(d, hwnd); return 0;
    case WM_PASTE: Edit_Paste(hwnd, data); return 0;
    case WM_CLEAR:
        if (Edit_Editable(hwnd) && Edit_SelMin(d) != Edit_SelMax(d)) Edit_ReplaceSelection(hwnd, data, {}, false);
        return 0;
    default: return Edit_Message(hwnd, msg, wParam, lParam, data);
    }
}

void RegisterEditClass() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = EditProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = kEditClass;
    RegisterClass(wc);
}

} // namespace wm::detail
