// The RTF exporter: table rows with cell borders, shading, widths in twips, fonts and colours. The colour and font
// tables must come before the body but are known only after it, so the body is written to memory first.
#include "grid/DBGridEhImpExp.h"

#include "platform/gdi/Types.h"
#include "platform/rtl/SysUtils.h"

#include <map>
#include <set>

using namespace vcl;

namespace {

// Turns the grid's titles, records and footers into RTF table rows. ExportToStream clears the
// tables, lets the base class drive the row and cell methods, and then puts the result of Rtf_Head
// in front of the body. While the body is written, GetColorIndex and GetFontIndex append to the
// colour and font tables and hand out positions, so entries must not be moved or removed during an
// export. A row is a definition with shading and right edges, followed by an open group that holds
// the cells; the method that starts a row must also close that group with \row}.
const char* Rtf_Alignment(TAlignment Alignment) {
    switch (Alignment) {
    case taRightJustify: return "\\qr";
    case taCenter: return "\\qc";
    default: return "\\ql";
    }
}

// Backslash and braces escaped; characters beyond ASCII as \u control words (UTF-16 units, signed) with "?" for
// readers that do not know them.
std::string Rtf_Escape(std::string_view Text) {
    std::string out;
    out.reserve(Text.size() + 8);
    for (size_t i = 0; i < Text.size();) {
        uint32_t cp = 0;
        i += DBGridEh_DecodeUtf8(Text, i, cp);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            auto unit = [&out](uint32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
            if (cp >= 0x10000) {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                unit(cp);
            }
        }
    }
    return out;
}

} // namespace

void TDBGridEhExportAsRTF::ExportToStream(rtl::TStream& AStream, bool IsExportAll) {
    colorTable_.clear();
    colorIndexCache_.clear();
    fontTable_.clear();
    cellRights_.clear();
    // The cached cell edges are recognised by the address of the column list, so they must be
    // dropped here: a list of a later export could sit at the same address with other widths.
    cellRightsOf_ = nullptr;
    pixelsPerInch_ = gdi::kPixelsPerInch;
    // Black has to be registered first, because the borders name it by the fixed index in
    // \brdrcf0.
    GetColorIndex(gdi::clBlack);
    GetColorIndex(gdi::clWhite);
    GetColorIndex(gdi::clBtnFace);
    // A memory target at its end takes the body where it belongs, and the tables are put in front of it afterwards:
    // the body (most of the bytes) is then written once, not written and copied. Other targets get the body
    // through memory.
    auto* memory = dynamic_cast<DBGridEhByteStream*>(&AStream);
    if (memory && memory->Position() == memory->Size()) {
        const int64_t start = memory->Position();
        TDBGridEhExport::ExportToStream(*memory, IsExportAll);
        std::string head = Rtf_Head();
        // An empty body means that no suffix was written either, so the brace opened by the head
        // is closed here to keep the document balanced.
        if (memory->Size() == start) head += '}';
        memory->InsertAt(start, head);
        return;
    }
    DBGridEhByteStream cache;
    TDBGridEhExport::ExportToStream(cache, IsExportAll);
    // The base export ran against the cache, so output is pointed back at the caller's stream
    // before the head and the body are put.
    Stream = &AStream;
    Put(Rtf_Head());
    if (cache.Size() == 0)
        Put("}");
    else
        Put(cache.Bytes());
}

// Cuts each nine-character colour key into three fields of three and trims the padding: "255
// 0128" gives \red255\green0\blue128. Entries are written in table order, which is what makes the
// indexes already used in the body match.
std::string TDBGridEhExportAsRTF::Rtf_Head() const {
    std::string head = "{\\rtf0\\ansi\r\n{\\colortbl";
    for (const std::string& key : colorTable_)
        head += "\\red" + rtl::Trim(key.substr(0, 3)) + "\\green" + rtl::Trim(key.substr(3, 3)) + "\\blue" +
                rtl::Trim(key.substr(6, 3)) + ";";
    head += "}\r\n{\\fonttbl";
    for (size_t i = 0; i < fontTable_.size(); ++i) head += "\\f" + std::to_string(i) + "\\fnil " + fontTable_[i] + ";";
    head += "}\r\n";
    return head;
}

void TDBGridEhExportAsRTF::WriteSuffix() {
    Put("}");
}

// Looks the colour up by its TColor value first, which saves resolving and formatting it again for
// each cell. Two different TColor values with the same RGB get separate cache entries but share
// one table index.
int TDBGridEhExportAsRTF::GetColorIndex(gdi::TColor Color) {
    for (const auto& [color, index] : colorIndexCache_)
        if (color == Color) return index;
    const int index = Rtf_ColorIndexOfRgb(Color);
    colorIndexCache_.emplace_back(Color, index);
    return index;
}

// Builds a fixed-width key, red first, from the low byte upwards: 0x8000FF gives red 255, green 0,
// blue 128 and the key "255  0128". The padding to three characters is what lets Rtf_Head split
// the key by position.
int TDBGridEhExportAsRTF::Rtf_ColorIndexOfRgb(gdi::TColor Color) {
    const gdi::COLORREF rgb = gdi::ColorToRGB(Color);
    const std::string key = rtl::Format("%3d%3d%3d", static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                                        static_cast<int>((rgb >> 16) & 0xFF));
    for (size_t i = 0; i < colorTable_.size(); ++i)
        if (colorTable_[i] == key) return static_cast<int>(i);
    colorTable_.push_back(key);
    return static_cast<int>(colorTable_.size()) - 1;
}

// The position in the table is the number used after \f, so a new name may only be appended.
int TDBGridEhExportAsRTF::GetFontIndex(const std::string& FontName) {
    for (size_t i = 0; i < fontTable_.size(); ++i)
        if (fontTable_[i] == FontName) return static_cast<int>(i);
    fontTable_.push_back(FontName);
    return static_cast<int>(fontTable_.size()) - 1;
}

void TDBGridEhExportAsRTF::WriteCellBorder(bool Left, bool Top, bool Right, bool Bottom) {
    if (Left) PutL("\\clbrdrl\\brdrs\\brdrcf0");
    if (Top) PutL("\\clbrdrt\\brdrs\\brdrcf0");
    if (Bottom) PutL("\\clbrdrb\\brdrs\\brdrcf0");
    if (Right) PutL("\\clbrdrr\\brdrs\\brdrcf0");
}

void TDBGridEhExportAsRTF::PutText(TFont* Font, const std::string& Text, gdi::TColor BackColor) {
    // \fs counts half points, so a 10 point font is written as \fs20.
    std::string head = "\\fs" + std::to_string(Font->Size() * 2);
    if (Font->Style().Contains(fsBold)) head += "\\b";
    if (Font->Style().Contains(fsItalic)) head += "\\i";
    if (Font->Style().Contains(fsStrikeOut)) head += "\\strike";
    if (Font->Style().Contains(fsUnderline)) head += "\\ul";
    head += "\\f" + std::to_string(GetFontIndex(Font->Name()));
    head += "\\cf" + std::to_string(GetColorIndex(Font->Color()));
    head += "\\cb" + std::to_string(GetColorIndex(BackColor));
    // The space ends the last control word. Without it a text starting with a digit would run into
    // the colour number: \cb1 followed by "5" would read as \cb15.
    head += ' ';
    Put(head);
    Put(Rtf_Escape(Text));
}

// Asks the grid's event for the background, since the shading stands in the row definition and
// must be known before the cell's text is written. The handler gets a scratch copy of the font, so
// its changes do not reach the column, and only the colour is kept.
gdi::TColor TDBGridEhExportAsRTF::GetDataCellColor(TColumnEh* Column) {
    gdi::TColor color = Column->Color();
    if (DBGridEh->OnGetCellParams) {
        TFont& font = *ScratchFont();
        font.Assign(Column->Font());
        DBGridEh->OnGetCellParams(DBGridEh, Column, &font, color, {});
    }
    return color;
}

int TDBGridEhExportAsRTF::Rtf_Spacing() const {
    return DBGridEh->Flat() ? 12 : 24;
}

// Writes the definition that precedes the cells and leaves a group open, which the caller must
// close with \row}. Shading needs one entry for each column of the list, in the same order.
void TDBGridEhExportAsRTF::Rtf_RowDefinition(const TColumnsEhList& ColumnsList,
                                             const std::vector<gdi::TColor>& Shading) {
    // One piece of output per row: the cell definitions of a long export are most of its bytes.
    if (cellRightsOf_ != &ColumnsList || cellRights_.size() != ColumnsList.size()) {
        cellRights_.clear();
        int64_t right = 0;
        for (TColumnEh* column : ColumnsList) {
            // \cellx takes the right edge measured from the start of the row, so the widths are
            // summed. At 96 pixels per inch, widths of 64 and 100 pixels give 960 and 2460 twips.
            // The multiplication comes before the division to keep the fraction loss below one
            // twip per column.
            right += static_cast<int64_t>(column->Width()) * 1440 / pixelsPerInch_;
            cellRights_.push_back(right);
        }
        cellRightsOf_ = &ColumnsList;
    }
    std::string row = "\\trowd\\trgaph40\r\n";
    for (size_t i = 0; i < ColumnsList.size(); ++i) {
        row += "\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n"
               "\\clbrdrr\\brdrs\\brdrcf0\r\n\\clshdng10000\\clcfpat";
        row += std::to_string(GetColorIndex(Shading[i]));
        row += "\\cellx";
        row += std::to_string(cellRights_[i]);
        row += "\r\n";
    }
    row += "{\\trrh0\r\n";
    Put(row);
}

// Collects all background colours first, then writes the definition, the cells through the base
// class, and the end of the row. The order is fixed by RTF, where the cell definitions come before
// the cell contents.
void TDBGridEhExportAsRTF::WriteRecord(const TColumnsEhList& ColumnsList) {
    std::vector<gdi::TColor> shading;
    shading.reserve(ColumnsList.size());
    for (TColumnEh* column : ColumnsList) shading.push_back(GetDataCellColor(column));
    Rtf_RowDefinition(ColumnsList, shading);
    TDBGridEhExport::WriteRecord(ColumnsList);
    PutL("\\pard\\intbl\\row}");
}

void TDBGridEhExportAsRTF::WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) {
    (void)Column;
    const std::string spacing = std::to_string(Rtf_Spacing());
    Put(std::string("\\pard\\intbl{") + Rtf_Alignment(FColCellParamsEh->Alignment) + "\\sb" + spacing + "\\sa" +
        spacing);
    PutText(FColCellParamsEh->Font, FColCellParamsEh->Text, FColCellParamsEh->Background);
    PutL("\\cell}");
}

// Gives the footer cell's background after the grid's event has had its say. Font, alignment and
// text are passed so that the handler sees a full cell, but whatever it does to them here is
// dropped.
gdi::TColor TDBGridEhExportAsRTF::GetFooterCellColor(const TColumnsEhList& ColumnsList, int Pos, int FooterNo) {
    TColumnEh* column = ColumnsList[static_cast<size_t>(Pos)];
    TColumnFooterEh* footer = column->UsedFooter(FooterNo);
    gdi::TColor color = footer->Color();
    if (DBGridEh->OnGetFooterParams) {
        TFont& font = *ScratchFont();
        font.Assign(footer->Font());
        TAlignment alignment = footer->Alignment();
        const TFooterValueType type = footer->ValueType();
        // The exporter's own totals are looked up by position, which is only meaningful when the
        // list is ExpCols itself, hence the comparison of addresses. Other lists and footer types
        // take the grid's value.
        std::string text = (type == fvtSum || type == fvtCount) && &ColumnsList == &ExpCols
                               ? GetFooterValue(FooterNo, Pos)
                               : DBGridEh->GetFooterValue(FooterNo, column);
        DBGridEh->OnGetFooterParams(DBGridEh, column->Index(), FooterNo, column, &font, color, alignment, {}, text);
    }
    return color;
}

void TDBGridEhExportAsRTF::WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) {
    std::vector<gdi::TColor> shading;
    shading.reserve(ColumnsList.size());
    for (size_t i = 0; i < ColumnsList.size(); ++i)
        shading.push_back(GetFooterCellColor(ColumnsList, static_cast<int>(i), FooterNo));
    Rtf_RowDefinition(ColumnsList, shading);
    TDBGridEhExport::WriteFooter(ColumnsList, FooterNo);
    PutL("\\pard\\intbl\\row}");
}

void TDBGridEhExportAsRTF::WriteFooterCell(int, int, TColumnEh*, TFont* AFont, gdi::TColor Background,
                                           TAlignment Alignment, const std::string& Text) {
    const std::string spacing = std::to_string(Rtf_Spacing());
    Put(std::string("\\pard\\intbl{") + Rtf_Alignment(Alignment) + "\\sb" + spacing + "\\sa" + spacing);
    PutText(AFont, Text, Background);
    PutL("\\cell}");
}

void TDBGridEhExportAsRTF::WriteTitle(const TColumnsEhList& ColumnsList) {
    if (ColumnsList.empty()) return;
    const std::string spacing = std::to_string(Rtf_Spacing());
    if (!DBGridEh->UseMultiTitle()) {
        std::vector<gdi::TColor> shading;
        for (TColumnEh* column : ColumnsList) shading.push_back(column->Title()->Color());
        Rtf_RowDefinition(ColumnsList, shading);
        for (TColumnEh* column : ColumnsList) {
            Put(std::string("\\pard\\intbl{") + Rtf_Alignment(column->Title()->Alignment()) + "\\sb" + spacing +
                "\\sa" + spacing);
            PutText(column->Title()->Font(), column->Title()->Caption(), column->Title()->Color());
            PutL("\\cell}");
        }
        PutL("\\pard\\intbl\\row}");
        return;
    }
    // Multi-level: one row per level from the top; a cell spanning columns or levels is several RTF cells whose
    // inner borders are left out.
    TDBGridEhTitleLevels levels(ColumnsList);
    const int count = static_cast<int>(ColumnsList.size());
    // Filled across levels: a title spanning downwards also marks cells of lower levels, which are
    // written in later passes. The sets must therefore outlive one level, and the levels must run
    // from the top down to 0.
    std::set<std::pair<int, int>> noLeft, noRight, noTop, noBottom; // (column, level)
    // Half the title margin in twips, less 20: a margin of 10 pixels at 96 pixels per inch gives
    // 75 - 20 = 55.
    const int multiSpacing =
        static_cast<int>(static_cast<double>(DBGridEh->VTitleMargin()) / 2 / pixelsPerInch_ * 1440 - 20);
    for (int l = static_cast<int>(levels.Levels.size()) - 1; l >= 0; --l) {
        std::vector<bool> holds(static_cast<size_t>(count), false);
        for (int c = 0; c < count; ++c) {
            int rowSpan = 1, colSpan = 1;
            // Only the cell where a title starts yields a span; the others stay unmarked in holds
            // and get no text.
            if (!levels.CalcSpan(l, c, rowSpan, colSpan)) continue;
            holds[static_cast<size_t>(c)] = true;
            for (int k = c; k < c + colSpan; ++k)
                for (int v = l; v > l - rowSpan; --v) {
                    // Borders inside the span are dropped and its outline stays. A title over
                    // columns 1 and 2 on one level removes the right border of column 1 and the
                    // left border of column 2.
                    if (k != c) noLeft.insert({k, v});
                    if (k != c + colSpan - 1) noRight.insert({k, v});
                    if (v != l) noTop.insert({k, v});
                    if (v != l - rowSpan + 1) noBottom.insert({k, v});
                }
        }
        auto cellColor = [&](int c) {
            return l == 0 ? ColumnsList[static_cast<size_t>(c)]->Title()->Color() : DBGridEh->FixedColor();
        };
        Put("\\trowd");
        PutL("\\trgaph40");
        int64_t right = 0;
        for (int c = 0; c < count; ++c) {
            WriteCellBorder(!noLeft.contains({c, l}), !noTop.contains({c, l}), !noRight.contains({c, l}),
                            !noBottom.contains({c, l}));
            Put("\\clshdng10000\\clcfpat" + std::to_string(GetColorIndex(cellColor(c))));
            right += static_cast<int64_t>(ColumnsList[static_cast<size_t>(c)]->Width()) * 1440 / pixelsPerInch_;
            PutL("\\cellx" + std::to_string(right));
        }
        PutL("{\\trrh0");
        // Cells without a title of their own are still written, with empty text, because each
        // \cellx of the definition needs its \cell.
        for (int c = 0; c < count; ++c) {
            TFont* font = l == 0 ? ColumnsList[static_cast<size_t>(c)]->Title()->Font() : DBGridEh->TitleFont();
            Put("\\pard\\intbl{\\qc");
            std::string text;
            if (holds[static_cast<size_t>(c)]) {
                Put("\\sb" + std::to_string(multiSpacing) + "\\sa" + std::to_string(multiSpacing));
                text = levels.Nodes[static_cast<size_t>(levels.Levels[static_cast<size_t>(l)][static_cast<size_t>(c)])]
                           .Caption;
            }
            PutText(font, text, cellColor(c));
            PutL("\\cell}");
        }
        PutL("\\pard\\intbl\\row}");
    }
}
