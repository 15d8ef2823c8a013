// The element actions of the HTML parser: what each element of the document type builds or changes at each stage of
// its match (see LMDHTMLParser.h). A node that becomes current replaces the container in the action's variable, so
// that the element's content goes into it; "removed" takes it out of the document again.
#include "controls/LMDDTD.h"
#include "controls/LMDEmbdControl.h"
#include "controls/LMDHTMLParser.h"
#include "controls/LMDHTMLStyle.h"
#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "controls/LMDTree.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

#include "controls/LMDHTMLParser_Private.h"

namespace {

// Spans past this are taken as this; a table whose spans would make more grid positions than the table bound
// loses its spans (every cell one row and one column), so a few bytes of markup cannot make millions of cells.
constexpr int kHTMLParser_MaxSpan = 1000;
// This is compared with a 64-bit product of columns and rows that counts spans at their full size.
// A table of exactly 100000 positions keeps its spans, since the test in Table is "greater than".
constexpr int64_t kHTMLParser_MaxTablePositions = 100000;
// Integer attributes of tables (spacing, border) are kept within this.
constexpr int kHTMLParser_MaxTableInt = 1000;
// "POINT-SIZE" values outside 1 to this are not taken.
constexpr int kHTMLParser_MaxPointSize = 500;

// The first name of a face list ("Arial, Helvetica" gives "Arial").
std::string HTMLParser_FirstFace(const std::string& Face) {
    // Blanks around the name stay in it, and empty text or text that begins with a comma gives an
    // empty face. The FONT action tests the whole attribute for emptiness, not this result.
    const size_t comma = Face.find(',');
    return comma == std::string::npos ? Face : Face.substr(0, comma);
}

// No range is checked here. Callers do not rely on Value after a false result: they fetch their
// fallback again or skip the assignment.
bool HTMLParser_TryInt(const std::string& Text, int& Value) {
    return rtl::TryStrToInt(Text, Value);
}

// A span from a length: 1 unless it is a positive count, at most kHTMLParser_MaxSpan.
int HTMLParser_Span(const std::string& Text, int Current) {
    // The length reader also accepts relative forms, which come back negative and so count as 1:
    // "50%" is -50 and "3*" is -103. "0" gives 1 as well, "2000" gives 1000, and text it refuses,
    // such as "%" or "40000", leaves Current as it was.
    int v = 0;
    if (!TLMDHTMLParser::TryStrToLength(Text, v)) return Current;
    return v >= 1 ? std::min(v, kHTMLParser_MaxSpan) : 1;
}

// Grid positions the table's Prepare would make: columns (a row's spans and those reaching down into it) times rows.
int64_t HTMLParser_TablePositions(TLMDTable* Table) {
    // The count walks the rows once instead of building a grid. Example with two rows: the first
    // has one cell of ColSpan 2 and RowSpan 3, the second has one plain cell. Row 0 is 2 wide; row
    // 1 is 1 wide plus the 2 reaching down, so 3; the span ends at row 3, so the result is 3 * 3 =
    // 9. A table without rows gives 0.
    const int rows = Table->GetRowCount();
    // Holds changes, not totals: entry r is how many columns start or stop hanging down from
    // earlier rows at row r. The extra entry takes the writes at index "rows", made by a span that
    // begins in the last row or reaches the end; the loop does not read it.
    std::vector<int64_t> reaching(static_cast<size_t>(rows) + 1, 0);
    int64_t columns = 0, lastRow = rows, running = 0;
    for (int r = 0; r < rows; ++r) {
        // This must come before the row's own cells are counted, so that running holds just the
        // columns occupied from above.
        running += reaching[static_cast<size_t>(r)];
        TLMDTableRow* row = Table->GetRow(r);
        int64_t own = 0;
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TLMDCell* cell = row->GetCell(c);
            own += cell->ColSpan;
            // A span may reach below the last written row, and those positions count too, so the
            // height can exceed the number of rows.
            lastRow = std::max<int64_t>(lastRow, int64_t{r} + cell->RowSpan);
            if (cell->RowSpan > 1) {
                reaching[static_cast<size_t>(r) + 1] += cell->ColSpan;
                // The end is cut to the row count to keep the index inside the vector. In the last
                // row, start and end fall on the same entry and cancel out.
                const int64_t end = std::min<int64_t>(int64_t{r} + cell->RowSpan, rows);
                reaching[static_cast<size_t>(end)] -= cell->ColSpan;
            }
        }
        columns = std::max(columns, own + running);
    }
    return columns * lastRow;
}

// What a style element puts in force, told once from its name when its action is made.
enum class HTMLParser_StyleKind {
    None,
    Bold,
    Italic,
    Underline,
    StrikeOut,
    BoldItalic,
    Face,
    Big,
    Small,
    Sunken,
    Raised,
    PColor,
    Font
};

// The comparison is exact, so the element name must be in upper case. A name not listed gives
// None, for which both StyleOpen and StyleClose do nothing, so the style's areas stay balanced.
HTMLParser_StyleKind HTMLParser_StyleOf(const std::string& E) {
    using S = HTMLParser_StyleKind;
    if (E == "B" || E == "STRONG" || E == "ABBR" || E == "ACRONYM") return S::Bold;
    if (E == "I" || E == "EM" || E == "DFN") return S::Italic;
    if (E == "U") return S::Underline;
    if (E == "S" || E == "STRIKE") return S::StrikeOut;
    if (E == "VAR" || E == "CITE") return S::BoldItalic;
    if (E == "TT" || E == "CODE" || E == "SAMP" || E == "KBD") return S::Face;
    if (E == "BIG") return S::Big;
    if (E == "SMALL") return S::Small;
    if (E == "SUNKEN") return S::Sunken;
    if (E == "RAISED") return S::Raised;
    if (E == "PCOLOR") return S::PColor;
    if (E == "FONT") return S::Font;
    return S::None;
}

} // namespace

// The actions, as members of a friend so that they reach the parser's style and band.
struct HTMLParser_Actions {
    // Not owned. The struct is made anew for each call of an action, so anything that must last
    // from a start tag to its end tag belongs in the parser or its style, as fontFaces_ does.
    TLMDHTMLParser* P;

    TLMDHTMLStyle& Style() const { return *P->style_; }

    // The hidden depth goes up after the start tag is stored and comes down when the element has
    // succeeded or failed, not at its end tag. Lowering it at the close stage too would count one
    // element twice and could end an enclosing hidden area early.
    void Hidden(const std::string& E, TLMDParsedTextList*& C, TLMDEntryStage S) const {
        switch (S) {
        case esOpenTag:
            P->StoreHiddenText(C);
            P->OpenHiddenArea();
            break;
        case esCloseTag:
            // An element closed by the end tag of an enclosing one has no end tag of its own to keep.
            if (P->Tag("/" + E)) P->StoreHiddenText(C);
            break;
        case esElementSuccess:
        case esElementFail: P->CloseHiddenArea(); break;
        default: break;
        }
    }

    // With no container nothing is built. The close stage needs no work here, because the
    // paragraph is already in its parent; failure and rollback take it out again together with
    // what was put into it.
    void Paragraph(TLMDParsedTextList*& C, TLMDEntryStage S) const {
        if (S == esOpenTag && C) {
            C = static_cast<TLMDParsedTextList*>(C->AddSubitem(new TLMDParagraph(C, P->Attr("Align"))));
        } else if (S == esElementFail || S == esRollBack) {
            TLMDHTMLParser::ChopAndNil(C);
        }
    }

    void Heading(const std::string& E, TLMDParsedTextList*& C, TLMDEntryStage S) const {
        // Point sizes for levels 1 to 6, as text because the style's size areas take text. "H3"
        // gives index 2 and so "16"; a name that is not one character followed by a digit from 1
        // to 6 gets the last entry, "10".
        static const char* const sizes[] = {"24", "18", "16", "14", "12", "10"};
        if (S == esOpenTag) {
            const int level = E.size() == 2 && E[1] >= '1' && E[1] <= '6' ? E[1] - '1' : 5;
            Style().OpenFontSizeArea(sizes[level]);
            Paragraph(C, S);
        } else if (S == esCloseTag) {
            // The paragraph was opened along with a size area, and this area must be popped once
            // per heading. Rollback below removes only the node: popping again there after the
            // close stage would take away an enclosing element's size.
            Style().CloseFontSizeArea();
        } else if (S == esElementFail) {
            Style().CloseFontSizeArea();
            TLMDHTMLParser::ChopAndNil(C);
        } else if (S == esRollBack) {
            TLMDHTMLParser::ChopAndNil(C);
        }
    }

    // The light colour and depth of a 3D-text tag: its own attributes, else the levels in force.
    void OpenLight() const {
        // The colour in force is the starting value, and it is fetched again after a failed
        // conversion because TryStrToColor sets clDefault when it returns false. An unknown colour
        // name is not a failure and does put clDefault in force.
        gdi::TColor color = Style().GetLightColor();
        const std::string lightColor = P->Attr("LIGHTCOLOR", true);
        if (!lightColor.empty() && !TLMDHTMLParser::TryStrToColor(lightColor, color)) color = Style().GetLightColor();
        // Opened even when the tag has no LIGHTCOLOR, as is the depth below, because StyleClose
        // pops one level of both without knowing which attributes were present.
        Style().OpenLightColorArea(color);
        int depth = Style().GetLightDepth();
        if (!HTMLParser_TryInt(P->Attr("LIGHTDEPTH", true), depth)) depth = Style().GetLightDepth();
        Style().OpenLightDepthArea(static_cast<uint8_t>(depth));
    }

    // Whatever areas a case opens here, the same case in StyleClose must close. A kind added or
    // changed on one side only would leave its style in force after the element or remove one that
    // belongs to an enclosing element.
    void StyleOpen(HTMLParser_StyleKind E) const {
        using K = HTMLParser_StyleKind;
        TLMDHTMLStyle& st = Style();
        auto withStyles = [&](std::initializer_list<vcl::TFontStyle> add) {
            // Starts from the styles in force and opens an area with the whole combined set, so
            // "I" inside "B" gives bold italic, and closing the inner element brings back plain
            // bold.
            vcl::TFontStyles s = st.GetFontStyle();
            for (vcl::TFontStyle f : add) s.Include(f);
            st.OpenFontStyleArea(s);
        };
        switch (E) {
        case K::Bold: withStyles({vcl::fsBold}); break;
        case K::Italic: withStyles({vcl::fsItalic}); break;
        case K::Underline: withStyles({vcl::fsUnderline}); break;
        case K::StrikeOut: withStyles({vcl::fsStrikeOut}); break;
        case K::BoldItalic: withStyles({vcl::fsBold, vcl::fsItalic}); break;
        case K::Face: st.OpenFontFaceArea("Courier"); break;
        case K::Big:
            st.OpenFontFaceArea("Courier");
            withStyles({vcl::fsBold});
            break;
        case K::Small:
            st.OpenFontFaceArea("Courier");
            // HTML size 2 through the size table: the bare "2" would be a 2-point font.
            st.OpenFontSizeArea(P->StrToFontSize("2"));
            break;
        case K::Sunken:
        case K::Raised:
            st.OpenTextStyleArea(E == K::Sunken ? tsSunken : tsRaised);
            OpenLight();
            break;
        case K::PColor: {
            // Any value other than "RAISED", compared without case, means sunken, and so does a
            // missing attribute.
            st.OpenTextStyleArea(rtl::SameText(P->Attr("STYLE", true), "RAISED") ? tsPColorRaised : tsPColorSunken);
            OpenLight();
            // Read after OpenLight, so the fallback for the shadow is the light colour now in
            // force, which is the tag's own LIGHTCOLOR if it gave one. The shadow depth below
            // falls back to the light depth in the same way.
            gdi::TColor shadow = st.GetLightColor();
            const std::string shadowColor = P->Attr("SHADOWCOLOR", true);
            if (!shadowColor.empty() && !TLMDHTMLParser::TryStrToColor(shadowColor, shadow))
                shadow = st.GetLightColor();
            st.OpenShadowColorArea(shadow);
            int depth = st.GetLightDepth();
            if (!HTMLParser_TryInt(P->Attr("SHADOWDEPTH", true), depth)) depth = st.GetLightDepth();
            st.OpenShadowDepthArea(static_cast<uint8_t>(depth));
            break;
        }
        case K::Font: {
            const std::string face = P->Attr("FACE");
            // Recorded for every FONT, with or without a face, so that the entries pair up with
            // the end tags. In a FONT with a face that holds one without, the inner close pops
            // false and leaves the outer face alone.
            P->fontFaces_.push_back(!face.empty());
            if (!face.empty()) st.OpenFontFaceArea(HTMLParser_FirstFace(face));
            const std::string size = P->Attr("SIZE");
            const std::string pointSize = P->Attr("POINT-SIZE");
            int points = 0;
            // SIZE wins over POINT-SIZE. POINT-SIZE="12" is used as it stands, while "600" or
            // unreadable text falls through to the base font size. That fallback is the base size
            // and not the current one, so a FONT that sets only a colour inside a heading also
            // returns to the base size.
            if (!size.empty())
                st.OpenFontSizeArea(P->StrToFontSize(size));
            else if (HTMLParser_TryInt(pointSize, points) && points >= 1 && points <= kHTMLParser_MaxPointSize)
                st.OpenFontSizeArea(pointSize);
            else
                st.OpenFontSizeArea(st.GetBaseFontSize());
            gdi::TColor color = st.GetFontColor();
            const std::string colorText = P->Attr("COLOR", true, true);
            if (!colorText.empty() && !TLMDHTMLParser::TryStrToColor(colorText, color)) color = st.GetFontColor();
            st.OpenFontColorArea(color);
            break;
        }
        case K::None: break;
        }
    }

    void StyleClose(HTMLParser_StyleKind E) const {
        using K = HTMLParser_StyleKind;
        TLMDHTMLStyle& st = Style();
        switch (E) {
        case K::Bold:
        case K::Italic:
        case K::Underline:
        case K::StrikeOut:
        case K::BoldItalic: st.CloseFontStyleArea(); break;
        case K::Face: st.CloseFontFaceArea(); break;
        case K::Big:
            st.CloseFontFaceArea();
            st.CloseFontStyleArea();
            break;
        case K::Small:
            st.CloseFontFaceArea();
            st.CloseFontSizeArea();
            break;
        case K::Sunken:
        case K::Raised:
        case K::PColor:
            st.CloseTextStyleArea();
            st.CloseLightColorArea();
            st.CloseLightDepthArea();
            if (E == K::PColor) {
                st.CloseShadowColorArea();
                st.CloseShadowDepthArea();
            }
            break;
        case K::Font:
            // Only a FONT that put a face in force takes one away: an enclosing element's face stays.
            if (!P->fontFaces_.empty()) {
                if (P->fontFaces_.back()) st.CloseFontFaceArea();
                P->fontFaces_.pop_back();
            }
            // Unlike the face, size and colour are opened by every FONT, so they are closed
            // without a test.
            st.CloseFontSizeArea();
            st.CloseFontColorArea();
            break;
        case K::None: break;
        }
    }

    // Rollback has no branch because a style element adds no node that would have to be taken out.
    // The balance of the areas depends on each open stage being followed by exactly one close or
    // fail stage.
    void StyleAction(HTMLParser_StyleKind E, TLMDEntryStage S) const {
        if (S == esOpenTag)
            StyleOpen(E);
        else if (S == esCloseTag || S == esElementFail)
            StyleClose(E);
    }

    void BaseFont(const std::string& E, TLMDEntryStage S) const {
        // Nothing is undone at a close or fail stage: a base font stays in force until a
        // CLOSEBASEFONT element pops its three areas.
        if (S != esOpenTag) return;
        TLMDHTMLStyle& st = Style();
        if (E == "CLOSEBASEFONT") {
            st.CloseBaseFontFaceArea();
            st.CloseBaseFontSizeArea();
            st.CloseBaseFontColorArea();
            return;
        }
        // All three areas are opened whatever attributes are present, so that one CLOSEBASEFONT
        // undoes one BASEFONT. Without attributes they hold an empty face, the point size "10" and
        // black.
        st.OpenBaseFontFaceArea(HTMLParser_FirstFace(P->Attr("FACE")));
        const std::string size = P->Attr("SIZE");
        st.OpenBaseFontSizeArea(size.empty() ? std::string("10") : P->StrToFontSize(size));
        gdi::TColor color = gdi::clBlack;
        const std::string colorText = P->Attr("COLOR", true, true);
        if (!colorText.empty() && !TLMDHTMLParser::TryStrToColor(colorText, color)) color = gdi::clBlack;
        st.OpenBaseFontColorArea(color);
    }

    void Input(TLMDParsedTextList* C, bool Control) const {
        if (!C) return;
        std::string cls, caption;
        // Sizes stay text and go to the control unread. Only the INPUT branch below fills in
        // defaults, 40 by 20; a CONTROL without a size passes empty text.
        std::string width = P->Attr("WIDTH", true), height = P->Attr("HEIGHT", true);
        if (Control) {
            cls = P->Attr("VCLCLASS", true);
        } else {
            const std::string type = rtl::UpperCase(P->Attr("TYPE", true));
            if (type == "CHECKBOX") {
                cls = "TCheckBox";
            } else if (type == "RADIO") {
                cls = "TRadioButton";
            } else if (type == "SUBMIT" || type == "RESET" || type == "BUTTON") {
                cls = "TButton";
                // Only submit and reset buttons get a caption here; the other controls leave with
                // an empty one.
                caption = type == "SUBMIT" ? "Submit" : type == "RESET" ? "Reset" : "";
            } else {
                cls = "TEdit";
            }
            if (width.empty()) width = "40";
            if (height.empty()) height = "20";
        }
        // The control is a leaf: C is left unchanged, so what follows goes on in the same
        // container.
        auto* piece = new TLMDEmbdControl(C, cls, P->Attr("NAME", true), width, height, P->FOnEmbdControl);
        piece->Caption = caption;
        C->AddSubitem(piece);
    }

    void Table(TLMDParsedTextList*& C, TLMDEntryStage S) const {
        if (S == esOpenTag && C) {
            auto* table = new TLMDTable(C);
            C->AddSubitem(table);
            C = table;
            // True when the attribute was written at all, even with an empty value. ALIGN="" on a
            // table is therefore converted and assigned, whereas Row and Cell skip empty values.
            auto present = [&](const char* name, std::string& value) {
                value = P->Attr(name, true);
                return P->TokenAsTag() && P->TokenAsTag()->Attributes.IndexOfName(name) >= 0;
            };
            std::string v;
            gdi::TColor color;
            int n = 0;
            if (present("BGCOLOR", v) && TLMDHTMLParser::TryStrToColor(v, color)) table->BgColor = color;
            if (present("CELLSPACING", v) && HTMLParser_TryInt(v, n))
                table->CellSpacing = std::clamp(n, 0, kHTMLParser_MaxTableInt);
            if (present("BORDER", v) && HTMLParser_TryInt(v, n))
                table->Border = std::clamp(n, 0, kHTMLParser_MaxTableInt);
            // Read as a length, but a relative one ends up as no padding: "10%" is -10, which the
            // clamp raises to 0.
            if (present("CELLPADDING", v) && TLMDHTMLParser::TryStrToLength(v, n))
                table->CellPadding = std::clamp(n, 0, kHTMLParser_MaxTableInt);
            if (present("WIDTH", v) && TLMDHTMLParser::TryStrToLength(v, n)) table->WidthSpec = n;
            if (present("ALIGN", v)) table->HAlign = StrToLMDParaAlign(v);
            if (present("VALIGN", v)) table->VAlign = StrToLMDVAlign(v);
            // Widths from -1 to -100 are percentages. The "N*" form comes back below that range,
            // so "2*" is -102 and becomes -100, the full width.
            if (table->WidthSpec < -100) table->WidthSpec = -100;
        } else if (S == esCloseTag) {
            auto* table = dynamic_cast<TLMDTable*>(C);
            if (!table) return;
            // Has to run before Prepare, which lays out the grid from the spans. A single cell
            // with ROWSPAN and COLSPAN of 1000 would give 1000 * 1000 positions, ten times the
            // bound, so it is cut back to one by one.
            if (HTMLParser_TablePositions(table) > kHTMLParser_MaxTablePositions)
                for (int r = 0; r < table->GetRowCount(); ++r)
                    for (int c = 0; c < table->GetRow(r)->GetCellCount(); ++c) {
                        table->GetRow(r)->GetCell(c)->RowSpan = 1;
                        table->GetRow(r)->GetCell(c)->ColSpan = 1;
                    }
            table->Prepare();
        } else if (S == esElementFail || S == esRollBack) {
            TLMDHTMLParser::ChopAndNil(C);
        }
    }

    void Row(TLMDParsedTextList*& C, TLMDEntryStage S) const {
        if (S == esOpenTag && C) {
            auto* row = new TLMDTableRow(C);
            C->AddSubitem(row);
            C = row;
            int n = 0;
            // The row's height and vertical alignment must be set at its start tag, because Cell
            // copies them as defaults when each TD opens.
            const std::string height = P->Attr("height", true);
            if (!height.empty() && TLMDHTMLParser::TryStrToLength(height, n)) row->RowHeight = n;
            const std::string valign = P->Attr("VALIGN", true);
            if (!valign.empty()) row->RowVAlign = StrToLMDVAlign(valign);
        } else if (S == esElementFail || S == esRollBack) {
            TLMDHTMLParser::ChopAndNil(C);
        }
    }

    void Cell(const std::string& E, TLMDParsedTextList*& C, TLMDEntryStage S) const {
        if (S == esOpenTag && C) {
            // Taken before C is replaced by the new cell; afterwards the row would no longer be at
            // hand. It is null when the container is not a row, and the fixed defaults below then
            // apply.
            auto* row = dynamic_cast<TLMDTableRow*>(C);
            auto* cell = new TLMDCell(C);
            C->AddSubitem(cell);
            C = cell;
            // A cell made under another element name keeps the values it was constructed with: it
            // takes neither the row's defaults nor its own attributes.
            if (E != "TD") return;
            // The order matters: the row's values go in first, so that the cell's own VALIGN and
            // HEIGHT further down can replace them.
            cell->VAlign = row ? row->RowVAlign : vaTop;
            cell->HeightSpec = row ? row->RowHeight : 0;
            std::string v;
            int n = 0;
            gdi::TColor color;
            if (!(v = P->Attr("BGCOLOR", true)).empty() && TLMDHTMLParser::TryStrToColor(v, color))
                cell->BgColor = color;
            if (!(v = P->Attr("WIDTH", true)).empty() && TLMDHTMLParser::TryStrToLength(v, n)) cell->WidthSpec = n;
            if (!(v = P->Attr("ALIGN", true)).empty()) cell->HAlign = StrToLMDParaAlign(v);
            if (!(v = P->Attr("VALIGN", true)).empty()) cell->VAlign = StrToLMDVAlign(v);
            if (!(v = P->Attr("HEIGHT", true)).empty() && TLMDHTMLParser::TryStrToLength(v, n)) cell->HeightSpec = n;
            // Text that cannot be read as a length keeps the span the cell already has, while zero
            // and relative values give 1.
            if (!(v = P->Attr("ROWSPAN", true)).empty()) cell->RowSpan = HTMLParser_Span(v, cell->RowSpan);
            if (!(v = P->Attr("COLSPAN", true)).empty()) cell->ColSpan = HTMLParser_Span(v, cell->ColSpan);
        } else if (S == esElementFail || S == esRollBack) {
            TLMDHTMLParser::ChopAndNil(C);
        }
    }

    // Containers replace C at the open stage and are chopped on failure or rollback. Rules, line
    // breaks, images and controls are added as leaves with C left alone; chopping C for one of
    // them would remove the container around it.
    void Run(HTMLParser_ActionKind Kind, const std::string& E, HTMLParser_StyleKind StyleKind, TLMDParsedTextList*& C,
             TLMDEntryStage S) const {
        using K = HTMLParser_ActionKind;
        switch (Kind) {
        case K::None: break;
        case K::Hidden: Hidden(E, C, S); break;
        case K::Paragraph: Paragraph(C, S); break;
        case K::Heading: Heading(E, C, S); break;
        case K::List:
            if (S == esOpenTag && C)
                C = static_cast<TLMDParsedTextList*>(
                    C->AddSubitem(new TLMDList(C, E == "OL" ? ltOrdered : ltUnordered)));
            else if (S == esElementFail || S == esRollBack)
                TLMDHTMLParser::ChopAndNil(C);
            break;
        case K::ListItem:
            if (S == esOpenTag && C)
                C = static_cast<TLMDParsedTextList*>(C->AddSubitem(new lmdtext::TLMDListItem(C)));
            else if (S == esElementFail || S == esRollBack)
                TLMDHTMLParser::ChopAndNil(C);
            break;
        case K::Quotation:
            if (S == esOpenTag && C)
                C = static_cast<TLMDParsedTextList*>(C->AddSubitem(new TLMDParagraph(C)));
            else if (S == esElementFail || S == esRollBack)
                TLMDHTMLParser::ChopAndNil(C);
            break;
        case K::Line:
            if (S == esOpenTag && C) C->AddSubitem(new TLMDLine(C));
            break;
        case K::LineBreak:
            if (S == esOpenTag && C) C->AddSubitem(new TLMDLineBreak(C));
            break;
        case K::Image:
            // These attributes are handed over without variable replacement, since Resolve is left
            // at its default of false.
            if (S == esOpenTag && C)
                C->AddSubitem(new TLMDImage(C, P->Attr("SRC"), P->Attr("WIDTH"), P->Attr("HEIGHT"),
                                            P->Attr("IMAGEINDEX"), P->FOnGraphicError));
            break;
        case K::Style: StyleAction(StyleKind, S); break;
        case K::Subscript:
            if (S == esOpenTag)
                Style().OpenSubscriptStyleArea(E == "SUB" ? ssSubscript : ssSuperscript);
            else if (S == esCloseTag || S == esElementFail)
                Style().CloseSubscriptStyleArea();
            break;
        case K::Link:
            // Both areas are opened even without an HREF, which then holds empty text, so that the
            // close below can pop both.
            if (S == esOpenTag) {
                Style().OpenLinkArea();
                Style().OpenHREFArea(P->Attr("HREF"));
            } else if (S == esCloseTag || S == esElementFail) {
                Style().CloseLinkArea();
                Style().CloseHREFArea();
            }
            break;
        case K::BaseFont: BaseFont(E, S); break;
        case K::InputControl:
        case K::EmbeddedControl:
            if (S == esOpenTag) Input(C, Kind == K::EmbeddedControl);
            break;
        case K::Table: Table(C, S); break;
        case K::Row: Row(C, S); break;
        case K::Cell: Cell(E, C, S); break;
        case K::Tree:
        case K::TreeItem:
            if (S == esOpenTag && C)
                C = static_cast<TLMDParsedTextList*>(C->AddSubitem(new TLMDTree(C, Kind == K::Tree)));
            else if (S == esElementFail || S == esRollBack)
                TLMDHTMLParser::ChopAndNil(C);
            break;
        case K::Repeat:
            if (S == esOpenTag && C)
                C = static_cast<TLMDParsedTextList*>(C->AddSubitem(new TLMDRepeat(C, P->Attr("COUNT"), P->FOnRepeat)));
            else if (S == esElementFail || S == esRollBack)
                TLMDHTMLParser::ChopAndNil(C);
            break;
        case K::ImpliedParagraph:
            // No tag of its own starts this paragraph, so it is built at the data stage instead of
            // the open stage, and a cancelled data match takes it out again.
            if (S == esData && C) {
                C = static_cast<TLMDParsedTextList*>(C->AddSubitem(new TLMDParagraph(C)));
            } else if (S == esDataCancel) {
                TLMDHTMLParser::ChopAndNil(C);
            } else if (S == esRollBack && dynamic_cast<TLMDParagraph*>(C)) {
                // The element's own record holds the container it was tried in (a list item, cell, tree item or
                // repeat), not a paragraph it made: that container goes with its own element.
                TLMDHTMLParser::ChopAndNil(C);
            }
            break;
        }
    }
};

// The action keeps a plain pointer to the parser, so it must not be called after the parser is
// gone. Element is copied into it, while the container comes in by reference, which is how an
// action makes its new node current for the caller.
TLMDParseAction HTMLParser_MakeAction(TLMDHTMLParser* Parser, HTMLParser_ActionKind Kind, const std::string& Element) {
    if (Kind == HTMLParser_ActionKind::None) return nullptr;
    const HTMLParser_StyleKind style = HTMLParser_StyleOf(Element);
    return TLMDParseAction([Parser, Kind, Element, style](TLMDParsedTextList*& C, TLMDEntryStage S) {
        HTMLParser_Actions{Parser}.Run(Kind, Element, style, C, S);
    });
}
