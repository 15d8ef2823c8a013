// DrawText: prefix characters, line breaks, word wrapping, tabs, ellipses, alignment, measuring and clipping.
#include "platform/gdi/Draw.h"

#include "platform/gdi/Bidi.h"
#include "platform/gdi/Paint.h"

#include <optional>

namespace gdi {

namespace {

struct DrawText_Ch {
    char32_t c;
    bool underline = false; // the character after a prefix "&"
    size_t at = 0;          // the index of the character it shows in the decoded text
};
using DrawText_Line = std::vector<DrawText_Ch>;

struct DrawText_Layout {
    HDC dc;
    FontFace* face;
    int extra;
    int tabWidth;
    bool expandTabs;
    // Advance of each character of a line, tabs expanded to the next stop from the line's start.
    std::vector<int> Advances(const DrawText_Line& line) const {
        std::vector<int> adv;
        adv.reserve(line.size());
        int x = 0;
        for (const DrawText_Ch& ch : line) {
            int a = (ch.c == U'\t' && expandTabs && tabWidth > 0) ? (x / tabWidth + 1) * tabWidth - x
                                                                  : face->Advance(ch.c) + extra;
            adv.push_back(a);
            x += a;
        }
        return adv;
    }
    int Width(const DrawText_Line& line) const { return Extend(0, line, 0, line.size()); }
    // The width of a line of width X after characters [From, To) of Text are appended to it.
    int Extend(int x, const DrawText_Line& text, size_t from, size_t to) const {
        for (size_t k = from; k < to; ++k) {
            char32_t c = text[k].c;
            x += (c == U'\t' && expandTabs && tabWidth > 0) ? (x / tabWidth + 1) * tabWidth - x
                                                            : face->Advance(c) + extra;
        }
        return x;
    }
};

bool DrawText_IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Removes prefix characters: "&x" marks x, "&&" is one "&", a lone "&" at the end disappears.
DrawText_Line DrawText_ApplyPrefixes(const std::u32string& text, bool noPrefix) {
    DrawText_Line out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (!noPrefix && text[i] == U'&') {
            if (i + 1 >= text.size()) break;
            ++i;
            out.push_back({text[i], text[i] != U'&', i});
            continue;
        }
        out.push_back({text[i], false, i});
    }
    return out;
}

std::vector<DrawText_Line> DrawText_SplitParagraphs(const DrawText_Line& text, bool singleLine) {
    std::vector<DrawText_Line> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i].c;
        if (!singleLine && (c == U'\r' || c == U'\n')) {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1].c == U'\n') ++i;
            out.emplace_back();
            continue;
        }
        out.back().push_back(text[i]);
    }
    return out;
}

// Greedy word wrap: a line takes words while they fit; the blanks where a line breaks are dropped. A word wider than
// the line is cut between characters only when BreakWords is set.
std::vector<DrawText_Line> DrawText_Wrap(const DrawText_Line& para, int maxWidth, bool breakWords,
                                         const DrawText_Layout& lay) {
    std::vector<DrawText_Line> lines;
    DrawText_Line current;
    int width = 0; // of current
    size_t i = 0;
    while (i < para.size()) {
        size_t blanksEnd = i;
        while (blanksEnd < para.size() && DrawText_IsBlank(para[blanksEnd].c)) ++blanksEnd;
        size_t wordEnd = blanksEnd;
        while (wordEnd < para.size() && !DrawText_IsBlank(para[wordEnd].c)) ++wordEnd;
        int extended = lay.Extend(width, para, i, wordEnd);
        if (current.empty() || extended <= maxWidth) {
            current.insert(current.end(), para.begin() + i, para.begin() + wordEnd);
            width = extended;
        } else {
            lines.push_back(std::move(current));
            current.assign(para.begin() + blanksEnd, para.begin() + wordEnd);
            width = lay.Width(current);
        }
        // A word that does not fit a line of its own.
        while (breakWords && current.size() > 1 && width > maxWidth) {
            size_t keep = 1;
            for (int w = lay.Extend(0, current, 0, 1); keep + 1 < current.size(); ++keep) {
                w = lay.Extend(w, current, keep, keep + 1);
                if (w > maxWidth) break;
            }
            lines.emplace_back(current.begin(), current.begin() + keep);
            current.erase(current.begin(), current.begin() + keep);
            width = lay.Width(current);
        }
        i = wordEnd;
    }
    lines.push_back(std::move(current));
    return lines;
}

// The dots stand for the characters they replace, from the one at At on.
DrawText_Line DrawText_Dots(size_t at) {
    return {{U'.', false, at}, {U'.', false, at}, {U'.', false, at}};
}

DrawText_Line DrawText_Concat(DrawText_Line a, const DrawText_Line& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shortens a line that is wider than MaxWidth with "..." at its end, in the middle of a path, or after a word.
DrawText_Line DrawText_Ellipsize(const DrawText_Line& line, int maxWidth, UINT format, const DrawText_Layout& lay) {
    if (line.empty() || lay.Width(line) <= maxWidth) return line;
    if (format & DT_PATH_ELLIPSIS) {
        size_t slash = line.size();
        for (size_t k = line.size(); k-- > 0;)
            if (line[k].c == U'\\' || line[k].c == U'/') {
                slash = k;
                break;
            }
        if (slash < line.size()) {
            DrawText_Line tail(line.begin() + slash, line.end());
            for (size_t keep = slash; keep-- > 0;) {
                DrawText_Line candidate = DrawText_Concat(
                    DrawText_Concat(DrawText_Line(line.begin(), line.begin() + keep), DrawText_Dots(line[keep].at)),
                    tail);
                if (lay.Width(candidate) <= maxWidth) return candidate;
            }
            DrawText_Line shortest = DrawText_Concat(DrawText_Dots(line[0].at), tail);
            if (lay.Width(shortest) <= maxWidth) return shortest;
        }
    }
    bool wordCut = (format & DT_WORD_ELLIPSIS) && !(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS));
    if (!wordCut && lay.extra >= 0) {
        // The longest start that fits with the dots after it (widths only grow with the start's length when no
        // character has a negative advance).
        const DrawText_Line dots = DrawText_Dots(0);
        size_t keep = 0;
        for (int w = 0; keep < line.size(); ++keep) {
            int longer = lay.Extend(w, line, keep, keep + 1);
            if (lay.Extend(longer, dots, 0, dots.size()) > maxWidth) break;
            w = longer;
        }
        if (keep == line.size()) --keep; // the whole line did not fit (checked above): at least one character goes
        return DrawText_Concat(DrawText_Line(line.begin(), line.begin() + keep), DrawText_Dots(line[keep].at));
    }
    size_t keep = line.size();
    while (keep > 0) {
        --keep;
        if (wordCut) {
            while (keep > 0 && !DrawText_IsBlank(line[keep].c)) --keep; // cut at a word's start
            while (keep > 0 && DrawText_IsBlank(line[keep - 1].c)) --keep;
        }
        DrawText_Line candidate =
            DrawText_Concat(DrawText_Line(line.begin(), line.begin() + keep), DrawText_Dots(line[keep].at));
        if (lay.Width(candidate) <= maxWidth) return candidate;
    }
    return DrawText_Dots(line[0].at);
}

std::string DrawText_EncodeUtf8(const DrawText_Line& line) {
    std::string s;
    for (const DrawText_Ch& ch : line) {
        char32_t c = ch.c;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// A line as it shows, left to right: reordered by the bidirectional algorithm as a right-to-left paragraph
// (DT_RTLREADING) or a left-to-right one; each character keeps its access-key mark.
DrawText_Line DrawText_VisualLine(const DrawText_Line& line, bool rightToLeft) {
    std::u32string chars;
    chars.reserve(line.size());
    for (const DrawText_Ch& ch : line) chars.push_back(ch.c);
    if (!rightToLeft && !BidiNeedsWork(chars)) return line;
    BidiLine shown = BidiReorder(chars, rightToLeft);
    DrawText_Line out;
    out.reserve(shown.Visual.size());
    for (size_t k = 0; k < shown.Visual.size(); ++k)
        out.push_back({shown.Visual[k], line[shown.LogicalIndex[k]].underline, line[shown.LogicalIndex[k]].at});
    return out;
}

// A text broken into the lines DrawText shows, with what it needs to place them.
struct DrawText_Lines {
    DrawText_Layout lay;
    TEXTMETRIC tm;
    std::vector<DrawText_Line> lines; // each in the order of the text
    TRect area;                       // the rectangle less the margins
    int leftMargin, rightMargin, lineHeight;
};

// Nothing for an empty text: DrawText measures it on its own.
std::optional<DrawText_Lines> DrawText_Break(HDC dc, std::string_view text, UINT& format, DRAWTEXTPARAMS* params,
                                             const TRect& rect, std::string* modified) {
    int tabChars = params && params->iTabLength > 0 ? params->iTabLength : 8;
    if (format & DT_TABSTOP) {
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u; // those bits hold the tab size, not flags
    }
    if (params) params->uiLengthDrawn = static_cast<UINT>(text.size());
    if (text.empty()) return std::nullopt;

    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    if (!dc->st.face) dc->st.face = RealizeFont(dc->st.logFont);
    DrawText_Lines out{
        {dc, dc->st.face.get(), dc->st.charExtra, tabChars * tm.tmAveCharWidth, (format & DT_EXPANDTABS) != 0},
        tm,
        {},
        {},
        params ? params->iLeftMargin : 0,
        params ? params->iRightMargin : 0,
        tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0)};
    out.area = {rect.Left + out.leftMargin, rect.Top, rect.Right - out.rightMargin, rect.Bottom};
    const int maxWidth = out.area.Width();
    const bool singleLine = format & DT_SINGLELINE, calc = format & DT_CALCRECT;
    DrawText_Line all = DrawText_ApplyPrefixes(DecodeUtf8(text), format & DT_NOPREFIX);
    for (const DrawText_Line& para : DrawText_SplitParagraphs(all, singleLine)) {
        if ((format & DT_WORDBREAK) && !singleLine) {
            for (auto& l : DrawText_Wrap(para, maxWidth, format & DT_EDITCONTROL, out.lay))
                out.lines.push_back(std::move(l));
        } else {
            out.lines.push_back(para);
        }
    }
    if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && !calc) {
        for (auto& l : out.lines) l = DrawText_Ellipsize(l, maxWidth, format, out.lay);
        if (modified && (format & DT_MODIFYSTRING) && out.lines.size() == 1)
            *modified = DrawText_EncodeUtf8(out.lines[0]);
    }
    // An edit control shows no partly visible last line.
    if ((format & DT_EDITCONTROL) && !calc && !singleLine) {
        int fit = std::max(1, out.area.Height() / std::max(1, out.lineHeight));
        if (static_cast<int>(out.lines.size()) > fit) out.lines.resize(fit);
    }
    return out;
}

// A line where DrawText puts it: its characters in the order they show, their advances, its start.
struct DrawText_Placed {
    DrawText_Line line;
    std::vector<int> adv;
    int x, y;
};

std::vector<DrawText_Placed> DrawText_Place(const DrawText_Lines& text, UINT format) {
    const TRect& area = text.area;
    int y = area.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = area.Top + (area.Height() - text.lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = area.Bottom - text.lineHeight;
    }
    std::vector<DrawText_Placed> out;
    out.reserve(text.lines.size());
    for (const auto& storedLine : text.lines) {
        DrawText_Line line = DrawText_VisualLine(storedLine, format & DT_RTLREADING);
        auto adv = text.lay.Advances(line);
        int width = 0;
        for (int a : adv) width += a;
        int x = area.Left;
        if (format & DT_CENTER)
            x = area.Left + (area.Width() - width) / 2;
        else if (format & DT_RIGHT)
            x = area.Right - width;
        out.push_back({std::move(line), std::move(adv), x, y});
        y += text.lineHeight;
    }
    return out;
}

int DrawText_Impl(HDC dc, std::string_view text, TRect* rect, UINT format, DRAWTEXTPARAMS* params,
                  std::string* modified) {
    if (!dc || !rect) return 0;
    const std::optional<DrawText_Lines> broken = DrawText_Break(dc, text, format, params, *rect, modified);
    const bool singleLine = format & DT_SINGLELINE, calc = format & DT_CALCRECT;
    if (!broken) {
        if (calc) {
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            rect->Right = rect->Left;
            rect->Bottom =
                rect->Top + (singleLine ? tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0) : 0);
        }
        return 0;
    }
    const DrawText_Lines& lines = *broken;
    const DrawText_Layout& lay = lines.lay;
    const TEXTMETRIC& tm = lines.tm;
    const int lineHeight = lines.lineHeight;
    int height = static_cast<int>(lines.lines.size()) * lineHeight;
    if (calc) {
        int widest = 0;
        for (const auto& l : lines.lines)
            widest = std::max(widest, lay.Width(DrawText_VisualLine(l, format & DT_RTLREADING)));
        rect->Right = rect->Left + lines.leftMargin + widest + lines.rightMargin;
        rect->Bottom = rect->Top + height;
        return height;
    }

    const std::vector<DrawText_Placed> placed = DrawText_Place(lines, format);
    const int top = placed.empty() ? lines.area.Top : placed.front().y;
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    bool clip = !(format & DT_NOCLIP);
    FontFace& face = *lay.face;
    for (const DrawText_Placed& p : placed) {
        const DrawText_Line& line = p.line;
        const std::vector<int>& adv = p.adv;
        const int x = p.x, y = p.y;
        if (!(format & DT_PREFIXONLY)) {
            DrawText_Line shown;
            std::vector<int> dx;
            for (size_t k = 0; k < line.size(); ++k) {
                shown.push_back(line[k]);
                dx.push_back(adv[k]);
                // Expanded tabs draw nothing: their advance moves the next character.
                if (line[k].c == U'\t' && lay.expandTabs) shown.back().c = U' ';
            }
            const UINT options = (clip ? UINT{ETO_CLIPPED} : 0u) | ETO_IGNORELANGUAGE;
            ExtTextOut(dc, x, y, options, rect, DrawText_EncodeUtf8(shown), &dx);
        }
        if (!(format & DT_HIDEPREFIX)) {
            int cx = x;
            for (size_t k = 0; k < line.size(); ++k) {
                if (line[k].underline) {
                    TRect u{cx, y + tm.tmAscent + face.UnderlinePosition(), cx + adv[k] - lay.extra,
                            y + tm.tmAscent + face.UnderlinePosition() + face.LineThickness()};
                    if (!clip || IntersectRect(u, u, *rect)) {
                        TPoint a = dc->ToSurface(u.TopLeft());
                        paint::PenRegion(*dc, Region(TRect{a.X, a.Y, a.X + u.Width(), a.Y + u.Height()}),
                                         paint::EncodeColor(*dc->Surface(), dc->st.textColor), R2_COPYPEN);
                    }
                }
                cx += adv[k];
            }
        }
    }
    SetTextAlign(dc, oldAlign);
    return singleLine && (format & (DT_VCENTER | DT_BOTTOM)) ? top + lineHeight - rect->Top : height;
}

} // namespace

int DrawTextEx(HDC dc, std::string_view text, TRect* rect, UINT format, DRAWTEXTPARAMS* params) {
    return DrawText_Impl(dc, text, rect, format, params, nullptr);
}

int DrawText(HDC dc, std::string_view text, TRect* rect, UINT format) {
    return DrawText_Impl(dc, text, rect, format, nullptr, nullptr);
}

int DrawTextModify(HDC dc, std::string& text, TRect* rect, UINT format) {
    std::string copy = text;
    return DrawText_Impl(dc, copy, rect, format, nullptr, &text);
}

std::vector<DrawTextBox> DrawTextBoxes(HDC dc, std::string_view text, const TRect& rect, UINT format,
                                       const DRAWTEXTPARAMS* params) {
    std::vector<DrawTextBox> out;
    if (!dc) return out;
    DRAWTEXTPARAMS copy = params ? *params : DRAWTEXTPARAMS{};
    // With DT_TABSTOP the bits of DT_CALCRECT are part of the tab size, which DrawText_Break takes out of the format.
    if (!(format & DT_TABSTOP)) format &= ~UINT{DT_CALCRECT};
    const std::optional<DrawText_Lines> lines = DrawText_Break(dc, text, format, &copy, rect, nullptr);
    if (!lines) return out;
    const std::vector<size_t> offsets = Utf8Offsets(text);
    for (const DrawText_Placed& p : DrawText_Place(*lines, format)) {
        int x = p.x;
        for (size_t k = 0; k < p.line.size(); ++k) {
            out.push_back({offsets[p.line[k].at], TRect{x, p.y, x + p.adv[k], p.y + lines->lineHeight}});
            x += p.adv[k];
        }
    }
    return out;
}

} // namespace gdi
