// The main window's grid commands (see GridCommands.h).
#include "shell/GridCommands.h"

#include "grid/DBGridEh.h"
#include "grid/DBGridEhImpExp.h"
#include "platform/db/DB.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

#include <algorithm>

namespace {

// Exports a grid to a file or copies its selection, with one table row per kind giving the dialog
// filter, the extension to append and the spellings accepted as already present. SaveGridToFile
// checks for an open table, then for a selection unless all is saved, and only then shows the
// dialog. The chosen name goes through GridExportTarget, whose empty result ends the command. The
// checks tell the user themselves, so their callers simply return.
struct GridCommands_GridExportKind {
    const char* Filter;
    const char* Appended;
    const char* Spellings[3];
};

const GridCommands_GridExportKind* GridCommands_ExportKind(int kind) {
    static const GridCommands_GridExportKind kinds[] = {
        {"Txt File(*.txt)|*.txt", ".txt", {".Txt", ".txt", ".TXT"}},
        {"Excel File(*.xls)|*.xls", ".xls", {".Xls", ".xls", ".XLS"}},
        {"Html File(*.html)|*.html", ".html", {".Html", ".html", ".HTML"}},
    };
    // Kinds 1 to 3 become indexes 0 to 2, so the rows must stay in the order of the GridExport
    // constants. The table is static, which keeps the returned pointer valid after the call.
    return kind >= GridExportText && kind <= GridExportHtml ? &kinds[kind - 1] : nullptr;
}

} // namespace

std::string GridExportFilter(int kind) {
    const GridCommands_GridExportKind* k = GridCommands_ExportKind(kind);
    return k ? k->Filter : std::string();
}

std::string GridExportFileName(const std::string& chosen, int kind) {
    const GridCommands_GridExportKind* k = GridCommands_ExportKind(kind);
    if (!k) return chosen;
    const std::string name = rtl::ExtractFileName(chosen);
    const size_t dot = name.find('.');
    // Five characters are enough for the longest spelling, ".html"; a shorter rest is taken whole,
    // so "list.txt" gives ".txt".
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot, 5);
    for (const char* spelling : k->Spellings)
        if (extension == spelling) return chosen;
    return chosen + k->Appended;
}

std::string GridExportTarget(const std::string& chosen, int kind) {
    // Tested first because GridExportFileName hands back the chosen name for an unknown kind,
    // which would then pass for a target.
    if (!GridCommands_ExportKind(kind)) return {};
    const std::string name = GridExportFileName(chosen, kind);
    // The question concerns the final name: "list" chosen for a text export asks about "list.txt".
    if (rtl::FileExists(name) &&
        rtl::ShowUserMessage("Tip!", "File：" + rtl::ShownName(name) + "Exists Replace ？", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return {};
    return name;
}

bool GridHasTable(TDBGridEh* Grid, const char* Nothing) {
    db::TDataSource* source = Grid->DataSource();
    if (source && source->DataSet() && source->DataSet()->Active()) return true;
    rtl::ShowUserMessage("Tip!", Nothing, rtl::MessageButtons::Ok, rtl::MessageIcon::Information);
    return false;
}

bool GridHasSelection(TDBGridEh* Grid) {
    if (Grid->Selection()->SelectionType() != gstNon) return true;
    rtl::ShowUserMessage("Tip!", "Nothing selected.", rtl::MessageButtons::Ok, rtl::MessageIcon::Information);
    return false;
}

void SaveGridToFile(TDBGridEh* Grid, bool SaveAll, int Kind) {
    // A null grid ends the command silently, which is what the GridExport hook passes for a
    // control that is not a TDBGridEh.
    if (!Grid || !GridHasTable(Grid, GridNothingToSave)) return;
    if (!SaveAll && !GridHasSelection(Grid)) return;
    vcl::TObjectPtr<vcl::TSaveDialog> dialog(vcl::New<vcl::TSaveDialog>(vcl::Application));
    dialog->Title = "Save As";
    dialog->Filter = GridExportFilter(Kind);
    if (!dialog->Execute()) return;
    const std::string target = GridExportTarget(dialog->FileName, Kind);
    if (target.empty()) return;
    // Only kinds 1 to 3 get this far, since the others gave an empty target, so the last branch
    // stands for HTML alone.
    TDBGridEhExportClass exporter = Kind == GridExportText          ? ExportClassOf<TDBGridEhExportAsText>()
                                    : Kind == GridExportSpreadsheet ? ExportClassOf<TDBGridEhExportAsXLS>()
                                                                    : ExportClassOf<TDBGridEhExportAsHTML>();
    SaveDBGridEhToExportFile(exporter, Grid, target, SaveAll);
}

void CopyGridSelection(TDBGridEh* Grid) {
    // The tests run from left to right and stop at the first failure, so the user sees at most one
    // message.
    if (Grid && GridHasTable(Grid, GridNothingToCopy) && GridHasSelection(Grid)) DBGridEh_DoCopyAction(Grid, false);
}
