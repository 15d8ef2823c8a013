// The grid's spreadsheet, HTML and RTF exports as an office suite reads them: one headless soffice call converts the
// three files of a grid (text, numbers, dates, blanks, markup characters and non-ASCII text) to HTML, and every cell
// of the tables it writes must hold what the grid shows. Takes seconds: it runs under its own CTest label.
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
                if (name == "amp") value = "&";
                else if (name == "lt") value = "<";
                else if (name == "gt") value = ">";
                else if (name == "quot") value = "\"";
                else if (name == "nbsp") value = " ";
                else if (!name.empty() && name[0] == '#') {
                    const unsigned long cp = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                                                 ? std::strtoul(name.c_str() + 2, nullptr, 16)
                                                 : std::strtoul(name.c_str() + 1, nullptr, 10);
                    if (cp < 0x80) value = static_cast<char>(cp);
                    else if (cp < 0x800) value = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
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
    const std::vector<std::vector<std::string>> expected = {{"Name", "Num", "Price", "Dates"},
                                                            {"ann", "3", "1.5", "3/7/2024"},
                                                            {"Zoë & <Brød>", "", "", ""},
                                                            {"\"quoted\"", "-12", "2.25", "12/31/1999"}};
    const std::string in = dir / "in", out = dir / "out";
    rtl::CreateDir(in);
    rtl::CreateDir(out);
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsXLS>(), grid.get(), in + "/grid.xls", true);
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsHTML>(), grid.get(), in + "/grid.html", true);
    SaveDBGridEhToExportFile(ExportClassOf<TDBGridEhExportAsRTF>(), grid.get(), in + "/grid.rtf", true);
    // Writer keeps RTF and HTML files apart from Calc's by their names; each gets a name of its own.
    rtl::RenameFile(in + "/grid.html", in + "/page.html");
    rtl::RenameFile(in + "/grid.rtf", in + "/text.rtf");

    const std::string command = "'" + soffice + "' -env:UserInstallation=file://" + (dir / "profile") +
                                " --headless --norestore --convert-to html --outdir '" + out + "' '" + in +
                                "/grid.xls' '" + in + "/page.html' '" + in + "/text.rtf' > '" + (dir / "soffice.log") +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rtl::ReadWholeFile(dir / "soffice.log");
    for (const char* name : {"grid.html", "page.html", "text.html"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(rtl::FileExists(out + "/" + name)) << rtl::ReadWholeFile(dir / "soffice.log");
        const auto table = Soffice_Table(rtl::ReadWholeFile(out + "/" + name));
        ASSERT_GE(table.size(), expected.size());
        for (size_t r = 0; r < expected.size(); ++r) {
            std::vector<std::string> cells = table[r];
            cells.resize(expected[r].size());
            EXPECT_EQ(cells, expected[r]) << "row " << r;
        }
    }
    // The worksheet's numbers are numbers there, not texts.
    const std::string sheet = rtl::ReadWholeFile(out + "/grid.html");
    for (const char* number : {"sdval=\"3\"", "sdval=\"1.5\"", "sdval=\"-12\"", "sdval=\"2.25\""})
        EXPECT_NE(sheet.find(number), std::string::npos) << number;
}

} // namespace
