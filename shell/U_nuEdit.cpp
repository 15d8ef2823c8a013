// The drawings editor's logic (see U_nuEdit.h).
#include "shell/U_nuEdit.h"

#include "controls/LMDLabel.h"
#include "controls/LMDSimplePanel.h"
#include "grid/DBGridEh.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"
#include "platform/gauge/Gauge.h"
#include "platform/rtl/Progress.h"
#include "shell/Generalunit.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/DrawsTextFile.h"
#include "shell/GaugeProgress.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"

#include <algorithm>
#include <cstdint>

namespace {

// The editor's show and LoadFromTxt both come through here. The query is closed before its SQL
// changes, and opening it runs AfterOpen, so the typed-text checks are back on the new fields
// after each call.
void Edit_SelectAllDraws(db::TQuery& q) {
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
        // The date field gets the handler too; StoreTypedDrawText tells it from the number fields
        // by its index.
        for (int i = 0; i < draws->FieldCount(); ++i)
            draws->Fields(i)->OnSetText = [](db::TField* field, const std::string& text) {
                // MaxNumber is read at the moment of typing, not captured when the handler is
                // installed, so the limit in force then applies.
                StoreTypedDrawText(*field, text, MaxNumber);
            };
    };
    q.BeforePost = [](db::TDataSet* draws) { CheckDrawBeforePost(*draws, MaxNumber); };
    // A draw stored or deleted reaches the range bar and the caption at once; a load replaces the draws in one
    // transaction and refreshes once it is done.
    q.AfterPost = q.AfterDelete = [](db::TDataSet*) {
        if (frmMain && !DaModule->ldDatabase->InTransaction()) frmMain->ReloadDraws(true);
    };
    // This comes after the handlers are set: AfterOpen installs the field checks, so opening first
    // would leave the fields of this opening unchecked.
    Edit_SelectAllDraws(q);
    q.Last();
}

namespace {

// It never returns, and StoreTypedDrawText relies on that: its SetAsString after a refused number
// must not be reached. With a limit of 49, typing 77 into PK1 gives "PK1: '77' is not a number
// from 1 to 49." and the closing line.
[[noreturn]] void Edit_RefuseField(const db::TField& field, const std::string& why) {
    throw rtl::EUserMessage(rtl::UserMessage{"Error!", field.FieldName() + ": " + why + "\nThe drawing was not stored.",
                                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error});
}

std::string Edit_NotANumber(std::string_view text, int maxNumber) {
    return rtl::Format("'%s' is not a number from 1 to %d.", rtl::ShortenedInput(text), maxNumber);
}

} // namespace

void StoreTypedDrawText(db::TField& field, std::string_view typed, int maxNumber) {
    if (field.Index() == 0) {
        rtl::TDateTime date = 0;
        // An empty date is accepted while typing, so the cell can be cleared and typed again;
        // CheckDrawBeforePost refuses it when the draw is posted.
        if (typed.empty())
            field.Clear();
        else if (TryDrawDate(typed, date))
            field.SetAsDateTime(date);
        else
            Edit_RefuseField(field, rtl::Format(rtl::msg::SInvalidDate, rtl::ShortenedInput(typed)) +
                                        ". Please type the date as month/day/year, like 5/24/2003.");
        return;
    }
    // This has to come before DrawNumberText, whose empty result means a refused text; an empty
    // cell would otherwise be reported as a bad number.
    if (typed.empty()) {
        field.Clear();
        return;
    }
    std::string text = DrawNumberText(typed, maxNumber);
    if (text.empty()) Edit_RefuseField(field, Edit_NotANumber(typed, maxNumber));
    field.SetAsString(text);
}

namespace {

// A number as it is stored (DrawNumberText gives it back unchanged): two digits, from 1 to MaxNumber. Checked for
// every draw a load stores, without making the text anew.
bool Edit_IsStoredNumber(std::string_view text, int maxNumber) {
    // The characters are tested before any arithmetic is done on them. "7" fails by its length,
    // "00" passes here but gives 0 and fails the range, and "50" fails when maxNumber is 49.
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    return value >= 1 && value <= maxNumber;
}

} // namespace

// BeforePost calls this for typed and loaded draws alike. It reports by raising, which keeps the
// post from happening; returning normally lets the draw be stored.
void CheckDrawBeforePost(db::TDataSet& draw, int maxNumber) {
    // Guards Fields(0) below when the dataset has no fields.
    if (draw.FieldCount() == 0) return;
    if (draw.Fields(0)->IsNull()) Edit_RefuseField(*draw.Fields(0), "a drawing needs its date.");
    for (int i = 1; i < draw.FieldCount(); ++i) {
        const std::string text = draw.Fields(i)->AsString();
        // An empty number field passes, so a draw may be stored with some numbers still unfilled.
        // Each field is judged alone, without comparing the numbers of the draw with one another.
        if (!text.empty() && !Edit_IsStoredNumber(text, maxNumber))
            Edit_RefuseField(*draw.Fields(i), Edit_NotANumber(text, maxNumber));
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
    // With a closed query or no draws there is nothing to delete, so the user is not asked.
    if (!q.Active() || q.IsEmpty()) return false;
    if (rtl::ShowUserMessage("Delete?", "Delete current line?", rtl::MessageButtons::YesNo) != rtl::MessageAnswer::Yes)
        return false;
    // Outside a transaction AfterDelete then refreshes the main window, so callers need not do it.
    q.Delete();
    return true;
}

std::string DrawsTextFileName(const std::string& chosen) {
    // Copy counts from 1: "May.txt" has 7 characters, so 4 characters from position 4 give ".txt".
    // The comparison below knows two spellings, so "May.TXT" becomes "May.TXT.Txt".
    std::string ext = rtl::Copy(chosen, rtl::Length(chosen) - 3, 4);
    return ext == ".Txt" || ext == ".txt" ? chosen : chosen + ".Txt";
}

bool SaveToTxt(const std::string& chosen) {
    // The name is completed before the existence test, so choosing "May" asks about "May.Txt", the
    // file that would really be replaced.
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
    // The walk below moves the query's current record, so its number is kept to return there on
    // success and on failure.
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
        // The file is written after the last draw has been read, so an error while reading leaves
        // an existing file as it was.
        lines.SaveToFile(fileName);
    } catch (...) {
        // The same restoring as on success, then the error goes on to the caller.
        q.EnableControls();
        q.SetRecNo(current);
        throw;
    }
    q.EnableControls();
    q.SetRecNo(current);
}

namespace {

// The draws of a checked file as Load From Txt keeps them until they are stored: each date, and for each number
// field a byte, the number or 0 for an empty field (the texts a file gives are two digits or empty).
struct Edit_CheckedDraws {
    // A query without fields gives a count of -1, which would turn into a huge size_t; it is held
    // at 0 instead.
    explicit Edit_CheckedDraws(int numberFields) : Fields(static_cast<size_t>(std::max(numberFields, 0))) {}
    void Add(const TDrawLine& draw) {
        Dates.push_back(draw.Date);
        // "07" is kept as 7 and "42" as 42. Two digits reach 99 at most, which fits a byte, and 0
        // is free to mark an empty field because numbers start at 1. Both characters are read
        // without a test, so the texts must have been checked before.
        for (const std::string& number : draw.Numbers)
            Numbers.push_back(number.empty() ? 0 : static_cast<uint8_t>((number[0] - '0') * 10 + (number[1] - '0')));
    }
    // The text of number field Field (from 0) of draw Draw, as the file's check gave it.
    std::string NumberText(size_t draw, int field) const {
        // The numbers of all draws lie in one row: with 6 fields, field 3 of draw 2 is at 2 * 6 +
        // 3 = 15. This holds as long as every Add brought exactly Fields numbers.
        const uint8_t n = Numbers[draw * Fields + static_cast<size_t>(field)];
        if (n == 0) return {};
        // Restores the leading zero: 7 gives '0' and '7', the two-digit form that
        // CheckDrawBeforePost demands.
        const char digits[2] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        return std::string(digits, 2);
    }
    size_t Fields;
    std::vector<rtl::TDateTime> Dates;
    std::vector<uint8_t> Numbers;
};

} // namespace

bool LoadFromTxt(const std::string& fileName, rtl::ProgressSink* progress, std::vector<std::string>* dates) {
    if (dates) dates->clear();
    db::TQuery& q = *DaModule->priQuery;
    // The column count below comes from the open query, so it is opened here if need be.
    if (!q.Active()) Edit_SelectAllDraws(q);
    // The first field is the date; the rest are numbers.
    int numberFields = q.FieldCount() - 1;
    // Used in the question to the user; the deletion does not depend on it.
    int current = q.RecordCount();

    // The whole file is read and checked before the table is touched. Its draws are kept small meanwhile (a date and
    // a byte a number), and its text goes before the table is filled, so memory stays near the file's size.
    std::string text = rtl::ReadWholeFile(fileName);
    Edit_CheckedDraws draws(numberFields);
    int cutCount = 0;
    TDrawsTextError error;
    auto keep = [&](const TDrawLine& draw) {
        draws.Add(draw);
        // Counts lines, not texts: a line with three texts too many adds one.
        if (draw.IgnoredTexts) ++cutCount;
    };
    const bool checked = ForEachDrawLine(text, numberFields, MaxNumber, error, keep);
    // Swapping with a temporary releases the buffer, whereas clear() may keep its capacity.
    std::string().swap(text);
    const int drawCount = static_cast<int>(draws.Dates.size());
    // Draws kept before the bad line are simply dropped with the local list. The early returns
    // from here to the question leave the query open and the table untouched.
    if (!checked) {
        rtl::ShowUserMessage("Error!",
                             rtl::Format("Line %d of %s is not a drawing: %s.\nThe drawings were not changed.",
                                         error.Line, rtl::ShownName(rtl::ExtractFileName(fileName)), error.Reason),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    if (drawCount == 0) {
        rtl::ShowUserMessage("Empty!",
                             rtl::Format("%s holds no drawing.\nThe drawings were not changed.",
                                         rtl::ShownName(rtl::ExtractFileName(fileName))),
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Warning);
        return false;
    }
    std::string question =
        rtl::Format("Replace the %d drawings of %s by the %d drawings of %s?", current, rtl::ShownName(GameTitle),
                    drawCount, rtl::ShownName(rtl::ExtractFileName(fileName)));
    if (cutCount > 0)
        question += rtl::Format("\n%d %s more than the %d numbers of a drawing of this game: the texts after them "
                                "are ignored.",
                                cutCount, cutCount == 1 ? "line holds" : "lines hold", numberFields);
    if (rtl::ShowUserMessage("Replace?", question, rtl::MessageButtons::YesNo, rtl::MessageIcon::Warning) !=
        rtl::MessageAnswer::Yes)
        return false;

    // All or nothing: a failure rolls back to the previous draws. The grid is detached meanwhile and shows the new
    // draws once, when they are all stored.
    db::TDatabase& database = *DaModule->ldDatabase;
    q.DisableControls();
    // The destructor turns the controls on again on every way out, after the commit as well as
    // when the catch block raises the error again.
    struct ControlsBack {
        db::TQuery& Draws;
        ~ControlsBack() { Draws.EnableControls(); }
    } controlsBack{q};
    rtl::ProgressReporter reporter(progress, drawCount);
    reporter.SetPosition(0);
    q.Close();
    database.StartTransaction();
    try {
        q.SQL().Clear();
        // Without a condition this empties the table; the open transaction is what makes it
        // reversible. It also takes the place of the query's select, which is why
        // Edit_SelectAllDraws follows.
        q.SQL().Add("delete from " + DrawTable);
        q.ExecSQL();
        Edit_SelectAllDraws(q);
        if (dates) dates->reserve(static_cast<size_t>(drawCount));
        for (size_t k = 0; k < draws.Dates.size(); ++k) {
            q.Append();
            q.Fields(0)->SetAsDateTime(draws.Dates[k]);
            for (int i = 0; i < numberFields; ++i) q.Fields(i + 1)->SetAsString(draws.NumberText(k, i));
            // Read back from the field before Post, while this draw is surely the current one, so
            // the caller gets the field's own date format.
            if (dates) dates->push_back(q.Fields(0)->AsString());
            // Post runs CheckDrawBeforePost, and a refusal there lands in the catch block and
            // undoes the whole load. AfterPost leaves the main window alone because the
            // transaction is open.
            q.Post();
            reporter.Step();
        }
        database.Commit();
    } catch (...) {
        // Dates collected so far belong to draws that are about to be rolled back, so the caller
        // must not see them.
        if (dates) dates->clear();
        database.Rollback();
        // Selecting after the rollback opens the query on the previous draws again, so the editor
        // stays usable when the error is raised.
        Edit_SelectAllDraws(q);
        throw;
    }
    reporter.Finish();
    return true;
}

void UpdateDrawsAndEnd() {
    // When the update program did not start, this program must keep running.
    if (!LaunchUpdateProgram()) return;
    if (frmMain && frmMain->TerminateApplication) frmMain->TerminateApplication();
}

// ---- the window -----------------------------------------------------------------------------------------------------

#include "U_nuEdit.form.h"

TFrmEdit* FrmEdit = nullptr;
std::function<void(TDBGridEh* Grid, int Column, const std::string& ColumnTitle)> ShowDrawsGraph;

TFrmEdit::TFrmEdit(vcl::TComponent* AOwner) : TEditMenuChild(AOwner) {
    vcl::ReadComponentDescription(this, U_nuEdit_form, "U_nuEdit.form");
}

TFrmEdit::~TFrmEdit() {
    // FrmEdit may already point to a newer editor when an older one is destroyed; clearing it
    // without this test would lose the newer one.
    if (FrmEdit == this) FrmEdit = nullptr;
}

void TFrmEdit::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TFrmEdit, LMDSimplePanel1, Panel1, LMDLabel, LoadGauge, Panel2, SpeedButton1, SpeedButton3,
               SpeedButton2, SpeedButton5, SpeedButton4, DBGridEh, editPopupMenu, CopyC1, CopySelectedS1, N1,
               SaveGridToHtmlH1, SaveSelectedGridToHtmlH1, N2, SaveGridToTxtT1, SaveSelectedGridToTxtT1, N3,
               SaveGridToExcelE1, SaveSelectedGridToExcelE1, N4, SaveToTxt1, LoadFromText1, N5, Add1, InsertDrawn1,
               Delete1, SaveDialog1, OpenDialog1);
    VCL_METHODS(p, TFrmEdit, FormShow, FormClose, SpeedButton1Click, Add1Click, SpeedButton3Click, InsertDrawn1Click,
                SpeedButton2Click, SaveToTxt1Click, LoadFromText1Click, SpeedButton5Click, DBGridEhDblClick,
                DBGridEhKeyDown, DBGridEhDrawColumnCell);
}

vcl::TForm* CreateDrawingsEditor(vcl::TComponent* Owner) {
    FrmEdit = vcl::New<TFrmEdit>(Owner);
    return FrmEdit;
}

void TFrmEdit::FormShow(vcl::TObject*) {
    LMDLabel->SetCaption(RegionName + ": " + GameTitle);
    OpenDrawsForEditing();
    // The layout comes last because it works on the columns present once the query is open.
    ApplyColumnLayout();
}

void TFrmEdit::FormClose(vcl::TObject*, vcl::TCloseAction& Action) {
    DrawEditOpen = false;
    // Without this an MDI child would by default be minimized on closing. Freeing it also runs the
    // destructor, which clears FrmEdit.
    Action = vcl::caFree;
}

void TFrmEdit::ApplyColumnLayout() {
    TDBGridColumnsEh* columns = DBGridEh->Columns();
    const int count = columns->Count();
    for (int i = 0; i < count; ++i) {
        TColumnEh* column = columns->GetColumn(i);
        if (i == 0) {
            column->SetWidth(100);
            continue;
        }
        column->SetWidth(50);
        column->Title()->Font()->SetSize(8);
        // With 8 columns and a BonusCount of 1, column 7 turns blue; with a BonusCount of 0 the
        // condition is never true.
        if (i >= count - BonusCount) column->Font()->SetColor(gdi::clBlue);
    }
}

void TFrmEdit::SpeedButton1Click(vcl::TObject*) {
    // The date column is selected first, so typing into the new draw starts with the date it
    // needs.
    DBGridEh->SetSelectedIndex(0);
    AddDraw();
}

void TFrmEdit::Add1Click(vcl::TObject* Sender) {
    SpeedButton1Click(Sender);
}

void TFrmEdit::SpeedButton3Click(vcl::TObject*) {
    DBGridEh->SetSelectedIndex(0);
    InsertDraw();
}

void TFrmEdit::InsertDrawn1Click(vcl::TObject*) {
    InsertDraw();
}

void TFrmEdit::SpeedButton2Click(vcl::TObject*) {
    // The result is not needed: the handler set by OpenDrawsForEditing reports a deletion to the
    // main window.
    DeleteCurrentDraw();
}

void TFrmEdit::SaveToTxt1Click(vcl::TObject*) {
    if (!SaveDialog1->Execute()) return;
    SaveToTxt(SaveDialog1->FileName);
}

void TFrmEdit::LoadFromText1Click(vcl::TObject*) {
    if (!OpenDialog1->Execute()) return;
    bool loaded = false;
    std::vector<std::string> dates;
    {
        // The inner block ends the gauge's progress before the columns are laid out and the main
        // window is refreshed.
        GaugeProgress progress(LoadGauge);
        loaded = LoadFromTxt(OpenDialog1->FileName, &progress, &dates);
    }
    if (!loaded) return;
    // The load closed and reopened the query, so the widths and colours are set again.
    ApplyColumnLayout();
    // New draws: the range starts again from the default, as on loading the game.
    if (frmMain) frmMain->ShowLoadedDraws(dates);
}

void TFrmEdit::SpeedButton5Click(vcl::TObject*) {
    UpdateDrawsAndEnd();
}

void TFrmEdit::DBGridEhDblClick(vcl::TObject*) {
    const int column = DBGridEh->SelectedIndex();
    // Column 0 is the date and has no graph. ShowDrawsGraph is tested because calling an empty
    // std::function throws.
    if (column < 1 || column >= DBGridEh->Columns()->Count() || !ShowDrawsGraph) return;
    ShowDrawsGraph(DBGridEh, column, DBGridEh->Columns()->GetColumn(column)->Title()->Caption());
}

void TFrmEdit::DBGridEhKeyDown(vcl::TObject*, uint16_t&, vcl::TShiftState) {
    // Enter moves one cell like Tab through the grid's Enter-as-Tab; a second, injected Tab would move two.
}

void TFrmEdit::DBGridEhDrawColumnCell(vcl::TObject*, const gdi::TRect& Rect, int DataCol, TColumnEh* Column,
                                      vcl::TGridDrawState State) {
    // The brush is set before the default drawing, which paints the cell with it; other cells keep
    // the colour the grid chose.
    if (State.Contains(vcl::gdFocused)) DBGridEh->Canvas()->Brush()->SetColor(gdi::clGreen);
    DBGridEh->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}
