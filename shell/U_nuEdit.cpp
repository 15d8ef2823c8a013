// The drawings editor's logic (see U_nuEdit.h).
#include "shell/U_nuEdit.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/DrawsTextFile.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"

namespace {

void SelectAllDraws(db::TQuery& q) {
    q.Close();
    q.SQL().Clear();
    q.SQL().Add("select * from " + DrawTable);
    q.Open();
}

} // namespace

void OpenDrawsForEditing() {
    db::TQuery& q = *DaModule->priQuery;
    SelectAllDraws(q);
    q.Last();
}

void AddDraw() {
    DaModule->priQuery->Append();
}

void InsertDraw() {
    DaModule->priQuery->Insert();
}

bool DeleteCurrentDraw() {
    db::TQuery& q = *DaModule->priQuery;
    if (!q.Active() || q.IsEmpty()) return false;
    if (rtl::ShowUserMessage("Delete?", "Delete current line?", rtl::MessageButtons::YesNo) != rtl::MessageAnswer::Yes)
        return false;
    q.Delete();
    return true;
}

std::string DrawsTextFileName(const std::string& chosen) {
    std::string ext = rtl::Copy(chosen, rtl::Length(chosen) - 3, 4);
    return ext == ".Txt" || ext == ".txt" ? chosen : chosen + ".Txt";
}

bool SaveToTxt(const std::string& chosen) {
    std::string name = DrawsTextFileName(chosen);
    if (rtl::FileExists(name) &&
        rtl::ShowUserMessage("Replace?", "The file has exist, replace? ", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return false;
    SaveDrawsToText(name);
    return true;
}

void SaveDrawsToText(const std::string& fileName) {
    db::TQuery& q = *DaModule->priQuery;
    int current = q.RecNo();
    rtl::TStringList lines;
    q.DisableControls();
    try {
        q.First();
        std::vector<std::string> fields;
        while (!q.Eof()) {
            fields.clear();
            for (int i = 0; i < q.FieldCount(); ++i) fields.push_back(q.Fields(i)->AsString());
            lines.Add(FormatDrawLine(fields));
            q.Next();
        }
        lines.SaveToFile(fileName);
    } catch (...) {
        q.EnableControls();
        q.SetRecNo(current);
        throw;
    }
    q.EnableControls();
    q.SetRecNo(current);
}

bool LoadFromTxt(const std::string& fileName) {
    db::TQuery& q = *DaModule->priQuery;
    if (!q.Active()) SelectAllDraws(q);
    int numberFields = q.FieldCount() - 1;
    int current = q.RecordCount();

    // The whole file is read and checked before the table is touched.
    std::vector<TDrawLine> draws;
    TDrawsTextError error;
    if (!ParseDrawsText(rtl::ReadWholeFile(fileName), numberFields, MaxNumber, draws, error)) {
        rtl::ShowUserMessage("Error!",
                             rtl::Format("Line %d of %s is not a drawing: %s.\nThe drawings were not changed.",
                                         error.Line, rtl::ExtractFileName(fileName), error.Reason),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    if (draws.empty()) {
        rtl::ShowUserMessage(
            "Empty!",
            rtl::Format("%s holds no drawing.\nThe drawings were not changed.", rtl::ExtractFileName(fileName)),
            rtl::MessageButtons::Ok, rtl::MessageIcon::Warning);
        return false;
    }
    if (rtl::ShowUserMessage("Replace?",
                             rtl::Format("Replace the %d drawings of %s by the %d drawings of %s?", current, GameTitle,
                                         static_cast<int>(draws.size()), rtl::ExtractFileName(fileName)),
                             rtl::MessageButtons::YesNo, rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return false;

    // All or nothing: a failure rolls back to the previous draws.
    db::TDatabase& database = *DaModule->ldDatabase;
    q.Close();
    database.StartTransaction();
    try {
        q.SQL().Clear();
        q.SQL().Add("delete from " + DrawTable);
        q.ExecSQL();
        SelectAllDraws(q);
        for (const auto& draw : draws) {
            q.Append();
            q.Fields(0)->SetAsDateTime(draw.Date);
            for (int i = 0; i < numberFields; ++i) q.Fields(i + 1)->SetAsString(draw.Numbers[i]);
            q.Post();
        }
        database.Commit();
    } catch (...) {
        database.Rollback();
        SelectAllDraws(q);
        throw;
    }
    return true;
}
