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
    // The checks follow every opening: the fields are made anew by each.
    q.AfterOpen = [](db::TDataSet* draws) {
        for (int i = 0; i < draws->FieldCount(); ++i)
            draws->Fields(i)->OnSetText = [](db::TField* field, const std::string& text) {
                StoreTypedDrawText(*field, text, MaxNumber);
            };
    };
    q.BeforePost = [](db::TDataSet* draws) { CheckDrawBeforePost(*draws, MaxNumber); };
    SelectAllDraws(q);
    q.Last();
}

namespace {

[[noreturn]] void RefuseField(const db::TField& field, const std::string& why) {
    throw rtl::EUserMessage(rtl::UserMessage{"Error!", field.FieldName() + ": " + why + "\nThe drawing was not stored.",
                                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
}

std::string NotANumber(std::string_view text, int maxNumber) {
    return rtl::Format("'%s' is not a number from 1 to %d.", rtl::ShortenedInput(text), maxNumber);
}

} // namespace

void StoreTypedDrawText(db::TField& field, std::string_view typed, int maxNumber) {
    if (field.Index() == 0) {
        rtl::TDateTime date = 0;
        if (typed.empty())
            field.Clear();
        else if (TryDrawDate(typed, date))
            field.SetAsDateTime(date);
        else
            RefuseField(field, rtl::Format(rtl::msg::SInvalidDate, rtl::ShortenedInput(typed)) +
                                   ". Please type the date as month/day/year, like 5/24/2003.");
        return;
    }
    if (typed.empty()) {
        field.Clear();
        return;
    }
    std::string text = DrawNumberText(typed, maxNumber);
    if (text.empty()) RefuseField(field, NotANumber(typed, maxNumber));
    field.SetAsString(text);
}

void CheckDrawBeforePost(db::TDataSet& draw, int maxNumber) {
    if (draw.FieldCount() == 0) return;
    if (draw.Fields(0)->IsNull()) RefuseField(*draw.Fields(0), "a drawing needs its date.");
    for (int i = 1; i < draw.FieldCount(); ++i) {
        const std::string text = draw.Fields(i)->AsString();
        if (!text.empty() && DrawNumberText(text, maxNumber) != text)
            RefuseField(*draw.Fields(i), NotANumber(text, maxNumber));
    }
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

    // The whole file is read and checked before the table is touched; the draws are not kept apart from the file's
    // text but read from it again while the table is filled, so memory stays near the file's size.
    const std::string text = rtl::ReadWholeFile(fileName);
    int drawCount = 0;
    TDrawsTextError error;
    if (!ForEachDrawLine(text, numberFields, MaxNumber, error, [&](const TDrawLine&) { ++drawCount; })) {
        rtl::ShowUserMessage("Error!",
                             rtl::Format("Line %d of %s is not a drawing: %s.\nThe drawings were not changed.",
                                         error.Line, rtl::ExtractFileName(fileName), error.Reason),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    if (drawCount == 0) {
        rtl::ShowUserMessage(
            "Empty!",
            rtl::Format("%s holds no drawing.\nThe drawings were not changed.", rtl::ExtractFileName(fileName)),
            rtl::MessageButtons::Ok, rtl::MessageIcon::Warning);
        return false;
    }
    if (rtl::ShowUserMessage("Replace?",
                             rtl::Format("Replace the %d drawings of %s by the %d drawings of %s?", current, GameTitle,
                                         drawCount, rtl::ExtractFileName(fileName)),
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
        ForEachDrawLine(text, numberFields, MaxNumber, error, [&](const TDrawLine& draw) {
            q.Append();
            q.Fields(0)->SetAsDateTime(draw.Date);
            for (int i = 0; i < numberFields; ++i) q.Fields(i + 1)->SetAsString(draw.Numbers[static_cast<size_t>(i)]);
            q.Post();
        });
        database.Commit();
    } catch (...) {
        database.Rollback();
        SelectAllDraws(q);
        throw;
    }
    return true;
}

void UpdateDrawsAndEnd() {
    LaunchUpdateProgram();
    if (frmMain && frmMain->TerminateApplication) frmMain->TerminateApplication();
}
