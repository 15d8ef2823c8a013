// The grid's spreadsheet, HTML and RTF exports as an office suite reads them: one headless soffice call converts the
// files of a grid (text, numbers, dates, blanks, markup characters and non-ASCII text) without footers and with one
// and two footer rows to HTML, and every cell of the tables it writes must hold what the grid shows. Takes seconds: it
// runs under its own CTest label.
#include "grid/DBGridEhImpExp.h"

#include "platform/rtl/Files.h"
#include "tests/grid/GridTestSupport.h"

#include <sys/wait.h>

#include <cstdlib>
#include <regex>

namespace {

using gridtest::GridTest;

// The text of an HTML fragment: tags dropped, blanks folded, entities decoded.
std::string Soffice_CellText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const size_t semi = text.find(';', i);
            if (semi != std::string::npos && semi - i < 10) {
                const std::string name = text.substr(i + 1, semi - i - 1);
                std::string value;
                if (name == "amp")
                    value = "&";
                else if (name == "lt")
                    value = "<";
                else if (name == "gt")
                    value = ">";
                else if (name == "quot")
                    value = "\"";
                else if (name == "nbsp")
                    value = " ";
                else if (!name.empty() && name[0] == '#') {
                    const unsigned long cp = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                                                 ? std::strtoul(name.c_str() + 2, nullptr, 16)
                                                 : std::strtoul(name.c_str() + 1, nullptr, 10);
                    if (cp < 0x80)
                        value = static_cast<char>(cp);
                    else if (cp < 0x800)
                        value = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
                    else
                        value = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                                 static_cast<char>(0x80 | (cp & 0x3F))};
                }
                out += value;
                i = semi;
                continue;
            }
        }
        out += text[i];
    }
    // Trim and fold runs of blanks.
    std::string folded;
    for (char c : out) {
        if (c == ' ' && (folded.empty() || folded.back() == ' ')) continue;
        folded += c;
    }
    while (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

// The rows of the first table of an HTML document, each a list of cell texts.
std::vector<std::vector<std::string>> Soffice_Table(const std::string& html) {
    std::vector<std::vector<std::string>> rows;
    const std::regex row("<tr[^>]*>([\\s\\S]*?)</tr>", std::regex::icase);
    const std::regex cell("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>", std::regex::icase);
    for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string inner = (*r)[1].str();
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell); c != std::sregex_iterator(); ++c)
            cells.push_back(Soffice_CellText((*c)[1].str()));
        rows.push_back(std::move(cells));
    }
    return rows;
}

class SofficeTest : public GridTest {};

TEST_F(SofficeTest, SpreadsheetHtmlAndRtfExportsOpenWithEveryCell) {
    const std::string soffice = rtl::FindProgram("soffice");
    if (soffice.empty()) GTEST_SKIP() << "soffice is not installed (libreoffice-calc-nogui, libreoffice-writer-nogui)";
    DBGridEhUnitStart();
    OpenTable("ldData", "Clients", "Name char(16), Num integer, Price float, Dates date",
              {{"ann", "3", "1.5", "3/7/2024"}, {"Zoë & <Brød>"}, {"\"quoted\"", "-12", "2.25", "12/31/1999"}});
    grid->SetOptions({dgTitles, dgColLines, dgRowLines});
    const std::vector<std::vector<std::string>> records = {{"Name", "Num", "Price", "Dates"},
                                                           {"ann", "3", "1.5", "3/7/2024"},
                                                           {"Zoë & <Brød>", "", "", ""},
                                                           {"\"quoted\"", "-12", "2.25", "12/31/1999"}};
    TDBGridColumnsEh* columns = grid->Columns();
    auto column = [&](int i) { return columns->GetColumn(i); };
    const std::string in = dir / "in", out = dir / "out";
    rtl::CreateDir(in);
    rtl::CreateDir(out);

    // The same grid without footers, with one footer row (each column's single footer) and with two (its list of
    // footers); the files of all three go through one office start. Writer keeps RTF and HTML files apart from
    // Calc's by their names, so each kind has a name of its own.
    struct Variant {
        std::string name;
        std::vector<std::vector<std::string>> expected;
        std::vector<std::string> sheetNumbers; // values the worksheet must hold as numbers
    };
    std::vector<Variant> variants;
    auto write = [&](const std::string& name, std::vector<std::vector<std::string>> footers,
                     std::vector<std::string> numbers) {
        Variant v{name, records, std::move(numbers)};
        v.expected.insert(v.expected.end(), footers.begin(), footers.end());
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), in + "/sheet" + name + ".xls",
                                 true);
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), in + "/page" + name + ".html",
                                 true);
        SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), in + "/text" + name + ".rtf", true);
        variants.push_back(std::move(v));
    };
    write("0", {}, {"3", "1.5", "-12", "2.25"});

    grid->SetFooterRowCount(1);
    column(0)->Footer()->SetValueType(fvtStaticText);
    column(0)->Footer()->SetValue("Sum & count");
    column(1)->Footer()->SetValueType(fvtSum);
    column(2)->Footer()->SetValueType(fvtSum);
    column(2)->Footer()->SetDisplayFormat("0.00");
    column(3)->Footer()->SetValueType(fvtCount);
    write("1", {{"Sum & count", "-9", "3.75", "3"}}, {"-9", "3.75"});

    grid->SetFooterRowCount(2);
    const struct {
        TFooterValueType type;
        const char* value;
    } second[] = {{fvtStaticText, "Count"}, {fvtCount, ""}, {fvtNon, ""}, {fvtStaticText, "<end>"}};
    for (int i = 0; i < 4; ++i) {
        column(i)->Footers()->Add()->Assign(column(i)->Footer());
        TColumnFooterEh* footer = column(i)->Footers()->Add();
        footer->SetValueType(second[i].type);
        footer->SetValue(second[i].value);
    }
    write("2", {{"Sum & count", "-9", "3.75", "3"}, {"Count", "3", "", "<end>"}}, {"-9", "3.75"});

    std::string files;
    for (const Variant& v : variants)
        files += " '" + in + "/sheet" + v.name + ".xls' '" + in + "/page" + v.name + ".html' '" + in + "/text" +
                 v.name + ".rtf'";
    const std::string command = "'" + soffice + "' -env:UserInstallation=file://" + (dir / "profile") +
                                " --headless --norestore --convert-to html --outdir '" + out + "'" + files + " > '" +
                                (dir / "soffice.log") + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rtl::ReadWholeFile(dir / "soffice.log");
    for (const Variant& v : variants) {
        for (const std::string kind : {"sheet", "page", "text"}) {
            const std::string name = kind + v.name + ".html";
            SCOPED_TRACE(name);
            ASSERT_TRUE(rtl::FileExists(out + "/" + name)) << rtl::ReadWholeFile(dir / "soffice.log");
            const auto table = Soffice_Table(rtl::ReadWholeFile(out + "/" + name));
            ASSERT_GE(table.size(), v.expected.size());
            for (size_t r = 0; r < v.expected.size(); ++r) {
                std::vector<std::string> cells = table[r];
                cells.resize(v.expected[r].size());
                EXPECT_EQ(cells, v.expected[r]) << "row " << r;
            }
            // Nothing after the last footer row but empty rows.
            for (size_t r = v.expected.size(); r < table.size(); ++r)
                for (const std::string& cell : table[r]) EXPECT_EQ(cell, "") << "row " << r;
        }
        // The worksheet's numbers, footer totals among them, are numbers there, not texts.
        const std::string sheet = rtl::ReadWholeFile(out + "/sheet" + v.name + ".html");
        for (const std::string& number : v.sheetNumbers)
            EXPECT_NE(sheet.find("sdval=\"" + number + "\""), std::string::npos) << v.name << ": " << number;
    }
}

} // namespace
