// Helpers that several windows share (see Generalunit.h).
#include "shell/Generalunit.h"

#include "grid/DBGridEh.h"
#include "grid/DBGridEhImpExp.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>

std::string GetAppPath() { return rtl::ApplicationDir(); }

std::string GetScreenResolution() {
    const rtl::TScreenSize size = rtl::PrimaryScreenSize();
    return rtl::IntToStr(size.Width) + "*" + rtl::IntToStr(size.Height);
}

std::string RemoveSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

int FirstLineLength(std::string_view fileName) {
    const std::string head = rtl::ReadFileHead(fileName, 51);
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\0') return 0;
        if (head[i] == '\n') return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace {

bool EndsLine(char c) {
    return c == '\n' || c == '\0';
}
bool EndsToken(char c) {
    return c == ' ' || c == '\r';
}

// The refused token: from its first byte to the next separator or the end of what may be read.
[[noreturn]] void TokenError(const char* text, int start, int length) {
    int end = start;
    const int far = start + static_cast<int>(rtl::QuotedInputBytes) + 1; // enough to show that it goes on
    while (end < length && end < far && !EndsLine(text[end]) && !EndsToken(text[end])) ++end;
    std::string_view token(text + start, static_cast<size_t>(end - start));
    throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, rtl::ShortenedInput(token)));
}

} // namespace

void ParseNumberLine(const char* text, int length, std::vector<int>& numbers) {
    numbers.clear();
    constexpr int kTokenBytes = 3;
    int tokenStart = 0, tokenLength = 0, tokenValue = 0;
    int previous = 0;
    bool hasPrevious = false;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (EndsLine(c)) return;
        if (EndsToken(c)) {
            if (tokenLength > 0) {
                previous = tokenValue;
                hasPrevious = true;
            } else if (!hasPrevious) {
                TokenError(text, i, length);
            }
            numbers.push_back(previous);
            tokenLength = tokenValue = 0;
            tokenStart = i + 1;
            continue;
        }
        if (c < '0' || c > '9' || tokenLength == kTokenBytes) TokenError(text, tokenStart, length);
        tokenValue = tokenValue * 10 + (c - '0');
        ++tokenLength;
    }
}

namespace {

struct GridExportKind {
    const char* Filter;
    const char* Appended;
    const char* Spellings[3];
};

const GridExportKind* ExportKind(int kind) {
    static const GridExportKind kinds[] = {
        {"Txt File(*.txt)|*.txt", ".txt", {".Txt", ".txt", ".TXT"}},
        {"Excel File(*.xls)|*.xls", ".xls", {".Xls", ".xls", ".XLS"}},
        {"Html File(*.html)|*.html", ".html", {".Html", ".html", ".HTML"}},
    };
    return kind >= GridExportText && kind <= GridExportHtml ? &kinds[kind - 1] : nullptr;
}

} // namespace

std::string GridExportFilter(int kind) {
    const GridExportKind* k = ExportKind(kind);
    return k ? k->Filter : std::string();
}

std::string GridExportFileName(const std::string& chosen, int kind) {
    const GridExportKind* k = ExportKind(kind);
    if (!k) return chosen;
    const std::string name = rtl::ExtractFileName(chosen);
    const size_t dot = name.find('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot, 5);
    for (const char* spelling : k->Spellings)
        if (extension == spelling) return chosen;
    return chosen + k->Appended;
}

std::string GridExportTarget(const std::string& chosen, int kind) {
    if (!ExportKind(kind)) return {};
    const std::string name = GridExportFileName(chosen, kind);
    if (rtl::FileExists(name) &&
        rtl::ShowUserMessage("Tip!", "File：" + name + "Exists Replace ？", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return {};
    return name;
}

bool GridHasSelection(TDBGridEh* Grid) {
    if (Grid->Selection()->SelectionType() != gstNon) return true;
    rtl::ShowUserMessage("Tip!", "Nothing selected.", rtl::MessageButtons::Ok, rtl::MessageIcon::Information);
    return false;
}

void SaveGridToFile(TDBGridEh* Grid, bool SaveAll, int Kind) {
    if (!Grid) return;
    if (!SaveAll && !GridHasSelection(Grid)) return;
    vcl::TObjectPtr<vcl::TSaveDialog> dialog(vcl::New<vcl::TSaveDialog>(vcl::Application));
    dialog->Title = "Save As";
    dialog->Filter = GridExportFilter(Kind);
    if (!dialog->Execute()) return;
    const std::string target = GridExportTarget(dialog->FileName, Kind);
    if (target.empty()) return;
    TDBGridEhExportClass exporter = Kind == GridExportText            ? ExportClassOf<TDBGridEhExportAsText>()
                                    : Kind == GridExportSpreadsheet ? ExportClassOf<TDBGridEhExportAsXLS>()
                                                                    : ExportClassOf<TDBGridEhExportAsHTML>();
    SaveDBGridEhToExportFile(exporter, Grid, target, SaveAll);
}

void CopyGridSelection(TDBGridEh* Grid) {
    if (Grid && GridHasSelection(Grid)) DBGridEh_DoCopyAction(Grid, false);
}

void StartPrintCanvas(vcl::TCanvas& Canvas, const std::string& FontName, int FontSize) {
    vcl::TFont& font = *Canvas.Font();
    font.SetName(FontName);
    font.SetSize(FontSize);
    font.SetColor(gdi::clBlack);
    font.SetStyle({});
    Canvas.Brush()->SetColor(gdi::clWhite);
    Canvas.Brush()->SetStyle(vcl::bsSolid);
    Canvas.Pen()->SetColor(gdi::clBlack);
    Canvas.Pen()->SetStyle(vcl::psSolid);
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetMode(vcl::pmCopy);
}
