// The HTML 3.2 exporter, and the levels of a multi-level title that the HTML and RTF exporters share.
//
// A multi-level title is read from the captions: "|" separates the levels ("Name|First", "Name|Last"), and adjacent
// columns whose captions begin alike share the upper cells. A column with fewer levels than the others lets its own
// caption reach down over the levels it lacks.
#include "grid/DBGridEhImpExp.h"

#include "platform/gdi/Types.h"
#include "platform/rtl/SysUtils.h"

using namespace vcl;

// ---- title levels --------------------------------------------------------------------------------------------------

TDBGridEhTitleLevels::TDBGridEhTitleLevels(const TColumnsEhList& Columns) {
    const size_t n = Columns.size();
    std::vector<std::vector<std::string>> parts(n);
    size_t depth = 1;
    for (size_t c = 0; c < n; ++c) {
        std::string caption = Columns[c]->Title()->Caption();
        size_t start = 0;
        for (;;) {
            const size_t bar = caption.find('|', start);
            parts[c].push_back(caption.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        depth = std::max(depth, parts[c].size());
    }
    // The nodes: per column the leaf (its whole caption, as tall as the levels it lacks plus one), and above it one
    // node per upper part, shared by the run of adjacent columns with the same parts down to that one.
    std::vector<std::vector<int>> upper(depth, std::vector<int>(n, -1)); // upper[k][c]: the node of part k
    for (size_t k = 0; k + 1 < depth; ++k)
        for (size_t c = 0; c < n; ++c) {
            if (k + 1 >= parts[c].size()) continue;
            const bool sameAsLeft =
                c > 0 && k + 1 < parts[c - 1].size() &&
                std::equal(parts[c].begin(), parts[c].begin() + static_cast<long>(k) + 1, parts[c - 1].begin());
            upper[k][c] = sameAsLeft ? upper[k][c - 1] : AddNode(parts[c][k], 1, k > 0 ? upper[k - 1][c] : -1);
        }
    std::vector<int> leaves(n);
    for (size_t c = 0; c < n; ++c) {
        const size_t d = parts[c].size();
        leaves[c] = AddNode(parts[c][d - 1], static_cast<int>(depth - d + 1), d > 1 ? upper[d - 2][c] : -1);
    }
    // The levels: each pass records every column's current node, then the columns with the smallest height reached
    // move to their parents; once none can move (all stand on top nodes) the levels are complete.
    std::vector<int> current(n), height(n);
    for (size_t c = 0; c < n; ++c) {
        current[c] = leaves[c];
        height[c] = Nodes[static_cast<size_t>(current[c])].Height;
    }
    for (;;) {
        int least = INT32_MAX;
        for (int h : height) least = std::min(least, h);
        bool moved = false;
        std::vector<int> next = current;
        for (size_t c = 0; c < n; ++c) {
            const int parent = Nodes[static_cast<size_t>(current[c])].Parent;
            if (height[c] == least && parent >= 0) {
                next[c] = parent;
                height[c] += Nodes[static_cast<size_t>(parent)].Height;
                moved = true;
            }
        }
        Levels.push_back(current);
        if (!moved) break;
        current = next;
    }
    Empty.assign(Levels.size(), std::vector<bool>(n, false));
}

int TDBGridEhTitleLevels::AddNode(const std::string& Caption, int Height, int Parent) {
    Nodes.push_back({Caption, Height, Parent});
    return static_cast<int>(Nodes.size()) - 1;
}

bool TDBGridEhTitleLevels::CalcSpan(int Level, int Col, int& RowSpan, int& ColSpan) {
    RowSpan = ColSpan = 1;
    const size_t l = static_cast<size_t>(Level), c = static_cast<size_t>(Col);
    if (Empty[l][c]) return false;
    const int node = Levels[l][c];
    for (size_t k = l; k-- > 0;) {
        if (Levels[k][c] != node) break;
        ++RowSpan;
        Empty[k][c] = true;
    }
    for (size_t k = c + 1; k < Levels[l].size() && Levels[l][k] == node && !Empty[l][k]; ++k) {
        ++ColSpan;
        Empty[l][k] = true;
    }
    for (int v = Level - 1; v > Level - RowSpan; --v)
        for (int k = Col + 1; k < Col + ColSpan; ++k) Empty[static_cast<size_t>(v)][static_cast<size_t>(k)] = true;
    return true;
}

// ---- the HTML exporter ---------------------------------------------------------------------------------------------

namespace {

// Six hexadecimal digits red, green, blue; "none" is black.
std::string Html_Color(gdi::TColor Color) {
    if (Color == gdi::clNone) return "000000";
    const gdi::COLORREF rgb = gdi::ColorToRGB(Color);
    return rtl::Format("%.2X%.2X%.2X", static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                       static_cast<int>((rgb >> 16) & 0xFF));
}

const char* Html_Alignment(TAlignment Alignment) {
    switch (Alignment) {
    case taRightJustify: return "RIGHT";
    case taCenter: return "CENTER";
    default: return "LEFT";
    }
}

// The markup characters as entities (without the closing semicolon, as readers of this format have always taken
// them); characters beyond ASCII as numeric references, so the file reads the same in any character set.
std::string Html_Escape(std::string_view Text) {
    if (Text.empty()) return "&nbsp";
    std::string out;
    out.reserve(Text.size() + Text.size() / 8);
    for (size_t i = 0; i < Text.size();) {
        uint32_t cp = 0;
        const size_t len = DBGridEh_DecodeUtf8(Text, i, cp);
        i += len;
        switch (cp) {
        case '&': out += "&amp"; break;
        case '<': out += "&lt"; break;
        case '>': out += "&gt"; break;
        case '"': out += "&quot"; break;
        default:
            if (cp < 0x80)
                out += static_cast<char>(cp);
            else
                out += "&#" + std::to_string(cp) + ";";
        }
    }
    return out;
}

} // namespace

void TDBGridEhExportAsHTML::WritePrefix() {
    PutL("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    PutL("<HTML>");
    PutL("<HEAD>");
    PutL("<TITLE>");
    PutL(DBGridEh->Name().empty() ? std::string() : Html_Escape(DBGridEh->Name()));
    PutL("</TITLE>");
    PutL("</HEAD>");
    PutL("<BODY>");
    const TDBGridOptions options = DBGridEh->Options();
    std::string border;
    if (!options.Contains(dgColLines) && !options.Contains(dgRowLines))
        border = "BORDER=0 CELLSPACING=0 CELLPADDING=";
    else if (DBGridEh->Ctl3D())
        border = "BORDER=1 CELLSPACING=0 CELLPADDING=";
    else
        border = "BORDER=0 CELLSPACING=1 CELLPADDING=";
    PutL("<TABLE " + border + (DBGridEh->Flat() ? "1" : "2") + " BGCOLOR=#" + Html_Color(DBGridEh->Color()) + ">\r\n");
}

void TDBGridEhExportAsHTML::WriteSuffix() {
    PutL("</TABLE>");
    PutL("</BODY>");
    PutL("</HTML>");
}

void TDBGridEhExportAsHTML::PutText(TFont* Font, const std::string& Text) {
    // The name is escaped as a text is: a double quote in it would end the attribute.
    const std::string family = Font->Name().empty() ? std::string() : Html_Escape(Font->Name());
    Put("<FONT STYLE=\"font-family: " + family + "; font-size: " + std::to_string(Font->Size()) + "pt; color: #" +
        Html_Color(Font->Color()) + "\">");
    static constexpr std::pair<TFontStyle, const char*> kTags[] = {
        {fsBold, "B"}, {fsItalic, "I"}, {fsUnderline, "U"}, {fsStrikeOut, "STRIKE"}};
    for (const auto& [style, tag] : kTags)
        if (Font->Style().Contains(style)) Put(std::string("<") + tag + ">");
    Put(Html_Escape(Text));
    for (const auto& [style, tag] : kTags)
        if (Font->Style().Contains(style)) Put(std::string("</") + tag + ">");
    Put("</FONT>");
}

void TDBGridEhExportAsHTML::WriteTitle(const TColumnsEhList& ColumnsList) {
    if (ColumnsList.empty()) return;
    if (!DBGridEh->UseMultiTitle()) {
        PutL("<TR>");
        for (TColumnEh* column : ColumnsList) {
            Put("  <TD WIDTH=" + std::to_string(column->Width()) + " ALIGN=\"" +
                Html_Alignment(column->Title()->Alignment()) + "\">");
            PutText(column->Title()->Font(), column->Title()->Caption());
            PutL("</TD>");
        }
        PutL("</TR>");
        return;
    }
    TDBGridEhTitleLevels levels(ColumnsList);
    for (int l = static_cast<int>(levels.Levels.size()) - 1; l >= 0; --l) {
        PutL("<TR>");
        for (int c = 0; c < static_cast<int>(ColumnsList.size()); ++c) {
            int rowSpan = 1, colSpan = 1;
            if (!levels.CalcSpan(l, c, rowSpan, colSpan)) continue;
            TColumnEh* column = ColumnsList[static_cast<size_t>(c)];
            Put(l == 0 ? "  <TD WIDTH=" + std::to_string(column->Width()) + " ALIGN=\"CENTER\""
                       : std::string("  <TD ALIGN=\"CENTER\""));
            if (colSpan > 1) Put(" COLSPAN = \"" + std::to_string(colSpan) + "\"");
            if (rowSpan > 1) Put(" ROWSPAN = \"" + std::to_string(rowSpan) + "\"");
            Put(">");
            const auto& node =
                levels.Nodes[static_cast<size_t>(levels.Levels[static_cast<size_t>(l)][static_cast<size_t>(c)])];
            PutText(l == 0 ? column->Title()->Font() : DBGridEh->TitleFont(), node.Caption);
            PutL("</TD>");
        }
        PutL("</TR>");
    }
}

void TDBGridEhExportAsHTML::WriteRecord(const TColumnsEhList& ColumnsList) {
    PutL("<TR>");
    TDBGridEhExport::WriteRecord(ColumnsList);
    PutL("</TR>");
}

void TDBGridEhExportAsHTML::WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) {
    PutL("<TR>");
    TDBGridEhExport::WriteFooter(ColumnsList, FooterNo);
    PutL("</TR>");
}

void TDBGridEhExportAsHTML::WriteFooterCell(int, int Row, TColumnEh* Column, TFont* AFont, gdi::TColor Background,
                                            TAlignment, const std::string& Text) {
    // The alignment the footer itself has (the footer-parameters handler does not change it here).
    Put("  <TD WIDTH=" + std::to_string(Column->Width()) + " ALIGN=\"" +
        Html_Alignment(Column->UsedFooter(Row)->Alignment()) + "\" BGCOLOR=#" + Html_Color(Background) + ">");
    PutText(AFont, Text);
    PutL("</TD>");
}

void TDBGridEhExportAsHTML::WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) {
    Put("  <TD WIDTH=" + std::to_string(Column->Width()) + " ALIGN=\"" + Html_Alignment(FColCellParamsEh->Alignment) +
        "\" BGCOLOR=#" + Html_Color(FColCellParamsEh->Background) + ">");
    PutText(FColCellParamsEh->Font, FColCellParamsEh->Text);
    PutL("</TD>");
}
