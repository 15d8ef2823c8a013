// Import and paste: where the values of a document go (the placement), how one value is stored and what happens when
// its field refuses it, the tab-text reader and the paste action.
#include "grid/DBGridEhImpExp.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Messages.h"

#include <algorithm>
#include <cstring>

using namespace vcl;

namespace {

// Yes goes on, No stops the import, All goes on and asks no more.
int Import_DefaultQuestion(const std::string& Text) {
    return MessageDlg(Text, mtError, TMsgDlgButtons{mbYes, mbNo, mbAll}, 0);
}

// A null grid or a grid without a data source gives null, which ImportFromStream takes as nothing
// to import into.
db::TDataSet* Import_DataSet(TCustomDBGridEh* Grid) {
    db::TDataSource* source = Grid ? Grid->DataSource() : nullptr;
    return source ? source->DataSet() : nullptr;
}

// The visible columns of the grid's collection from the column at Index to the last.
TColumnsEhList Import_ColumnsFrom(TCustomDBGridEh* Grid, int Index) {
    TColumnsEhList list;
    TDBGridColumnsEh* columns = Grid->Columns();
    // Index counts hidden columns too, so it is a position in the collection. A negative one
    // starts at 0, and one past the end gives an empty list.
    for (int i = std::max(Index, 0); i < columns->Count(); ++i)
        if (columns->GetColumn(i)->Visible()) list.push_back(columns->GetColumn(i));
    return list;
}

} // namespace

static_assert(DBGridEh_ImportAnswerAll == wm::IDALL, "the import question answers All as the question box does");
// StoreValue calls this for a refused value: wm::IDNO stops the import, DBGridEh_ImportAnswerAll
// silences later questions, and other answers skip just that value.
TDBGridEhImportErrorQuestion DBGridEhImportErrorQuestion = Import_DefaultQuestion;

// ---- placement -----------------------------------------------------------------------------------------------------

void TDBGridEhImport::ReadRecord(const TColumnsEhList& ColumnsList) {
    for (TColumnEh* column : ColumnsList) ReadDataCell(column);
}

// Writes the rest of the document as new records, one for each ReadRecord. The loop ends only
// through Eos, so ReadRecord has to use up input on every pass.
void TDBGridEhImport::Import_InsertDocument(db::TDataSet* DataSet, bool AppendMode) {
    while (!Eos) {
        if (AppendMode)
            DataSet->Append();
        else
            DataSet->Insert();
        ReadRecord(ImpCols);
        DataSet->Post();
        // The posted record is current, so Next returns to the one it was inserted before, and the
        // following Insert lands between them. With records A, B, the cursor on B and lines x, y,
        // the order becomes A, x, y, B.
        if (!AppendMode) DataSet->Next();
    }
}

// The selection type decides which columns go to ImpCols and which records are visited, while the
// reader's ReadRecord takes one document row for each record. A dataset that is already inserting
// gets the whole document as new records instead, whatever the selection.
void TDBGridEhImport::ImportFromStream(rtl::TStream& AStream, bool IsImportAll) {
    Stream = &AStream;
    Eos = false;
    db::TDataSet* dataSet = Import_DataSet(DBGridEh);
    if (!dataSet) return;
    // This runs before the position is saved below, so restore leads back to the first record and
    // not to where the user stood.
    if (IsImportAll) {
        DBGridEh->Selection()->Clear();
        dataSet->First();
        if (!DBGridEh->VisibleColumns().empty())
            DBGridEh->SetSelectedIndex(DBGridEh->VisibleColumns().front()->Index());
    }
    bool appendMode = dataSet->Eof();
    bool insertMode = dataSet->State() == db::dsInsert;
    db::TBookmarkStr saved;
    // Eof and Bof together mean an empty dataset, which has no record to mark, and a record still
    // being inserted has no place to return to.
    if (!insertMode && (!dataSet->Eof() || !dataSet->Bof())) saved = dataSet->Bookmark();
    // insertMode is captured by reference, so setting it later in the import also turns this off.
    auto restore = [&] {
        if (!insertMode && !saved.empty() && dataSet->BookmarkValid(saved)) dataSet->GotoBookmark(saved);
    };
    dataSet->DisableControls();
    try {
        switch (DBGridEh->Selection()->SelectionType()) {
        case gstNon: {
            const int selected = DBGridEh->GetSelectedIndex();
            ImpCols = Import_ColumnsFrom(DBGridEh, selected < 0 ? 0 : selected);
            ReadPrefix();
            if (insertMode) {
                Import_InsertDocument(dataSet, appendMode);
                break;
            }
            restore();
            // Existing records are overwritten first and only the surplus is appended. With the
            // cursor on record 4 of 5 and three lines, two lines fill records 4 and 5, and the
            // third becomes a new record if appending is allowed.
            while (!dataSet->Eof() && !Eos) {
                ReadRecord(ImpCols);
                dataSet->Next();
            }
            if (!Eos && DBGridEh->AllowedOperations.Contains(alopAppendEh)) {
                // Keeps the final restore from moving back, so the cursor stays with the appended
                // records.
                insertMode = true;
                Import_InsertDocument(dataSet, true);
            }
            break;
        }
        case gstRecordBookmarks: {
            ImpCols = DBGridEh->VisibleColumns();
            ReadPrefix();
            if (insertMode) {
                Import_InsertDocument(dataSet, appendMode);
                break;
            }
            TBookmarkListEh* rows = DBGridEh->SelectedRows();
            // The selection sets the number of records, not the document: surplus lines go unread,
            // and once a text runs out its ReadRecord does nothing, so the remaining rows keep
            // their values.
            for (int i = 0; i < rows->Count(); ++i) {
                dataSet->GotoBookmark(rows->Items(i));
                ReadRecord(ImpCols);
            }
            break;
        }
        case gstRectangle: {
            TDBGridEhSelectionRect* rect = DBGridEh->Selection()->Rect();
            ImpCols.clear();
            const int right = std::min(rect->GetRightCol(), DBGridEh->Columns()->Count() - 1);
            for (int i = std::max(rect->GetLeftCol(), 0); i <= right; ++i)
                if (DBGridEh->Columns()->GetColumn(i)->Visible()) ImpCols.push_back(DBGridEh->Columns()->GetColumn(i));
            ReadPrefix();
            if (insertMode) {
                Import_InsertDocument(dataSet, appendMode);
                break;
            }
            const db::TBookmarkStr bottom = rect->GetBottomRow();
            dataSet->GotoBookmark(rect->GetTopRow());
            while (!dataSet->Eof()) {
                ReadRecord(ImpCols);
                // Comparing after the read includes the bottom row, and a rectangle one row high
                // reads exactly one record.
                if (dataSet->CompareBookmarks(dataSet->Bookmark(), bottom) == 0) break;
                dataSet->Next();
            }
            break;
        }
        default:
            // Columns: the selected ones; everything: the visible ones. Either way every record from the first.
            ImpCols = DBGridEh->Selection()->SelectionType() == gstColumns ? DBGridEh->Selection()->Columns()->Columns()
                                                                           : DBGridEh->VisibleColumns();
            ReadPrefix();
            if (insertMode) {
                Import_InsertDocument(dataSet, appendMode);
                break;
            }
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) ReadRecord(ImpCols);
            break;
        }
        // The last record may still be in edit, as the rectangle loop leaves before its Next.
        // Settling it inside the try gives a refused post the same cleanup as any other error.
        dataSet->CheckBrowseMode();
    } catch (...) {
        // The values already stored stay: the record being written (an existing one or a new one) is posted with
        // what it holds, and dropped when even that fails. The dataset is left browsing, never half-edited.
        try {
            if (dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert) dataSet->CheckBrowseMode();
        } catch (...) {
            dataSet->Cancel();
        }
        // An error while repositioning is swallowed, so the controls are enabled again and the
        // throw below passes on the error that stopped the import.
        try {
            restore();
        } catch (...) {
        }
        dataSet->EnableControls();
        throw;
    }
    restore();
    dataSet->EnableControls();
    ReadSuffix();
}

void TDBGridEhImport::ImportFromFile(const std::string& FileName, bool IsImportAll) {
    rtl::TStringStream stream(rtl::ReadWholeFile(FileName));
    ImportFromStream(stream, IsImportAll);
}

// Stores either Text, converted to suit the column, or Value as it is; Value must not be null when
// Text is. A column or dataset that cannot be modified is passed over silently, and the reader
// goes on to its next cell.
void TDBGridEhImport::StoreValue(TColumnEh* Column, const std::string* Text, const rtl::Variant* Value) {
    if (!Column->CanModify(false)) return;
    db::TField* field = Column->Field();
    db::TField* target = DBGridEh_ValueField(Column);
    if (!field || !target) return;
    db::TDataSet* dataSet = target->DataSet();
    if (!dataSet->CanModify()) return;
    try {
        // Being inside the try, an Edit that raises leads to the same question as a refused value.
        dataSet->Edit();
        if (dataSet->State() != db::dsEdit && dataSet->State() != db::dsInsert) return;
        if (!Text) {
            target->SetValue(*Value);
        } else if (field->Lookup()) {
            // The text is what the lookup displays, so the matching row is found first and its key
            // is stored. Case is ignored and a beginning is enough: "ber" finds "Berlin". Without
            // a match the old value stays.
            db::TDataSet* lookup = field->LookupDataSet();
            if (lookup &&
                lookup->Locate(field->LookupResultField, rtl::Variant(*Text), db::loCaseInsensitive | db::loPartialKey))
                if (db::TField* key = lookup->FindField(field->LookupKeyFields)) target->SetValue(key->Value());
        } else if (Column->GetColumnType() == ctKeyPickList) {
            // The position in PickList selects the entry of KeyList: with "Yes", "No" and keys
            // "1", "0", the text "No" stores "0". Unlike a lookup, an unknown text clears the
            // field.
            const int index = Column->PickList()->IndexOf(*Text);
            if (index < 0)
                target->Clear();
            else
                target->SetAsString(index < Column->KeyList()->Count() ? Column->KeyList()->Get(index) : std::string());
        } else {
            target->SetAsString(*Text);
        }
    } catch (const rtl::EAbort&) {
        // An abort is already a decision to stop, so it passes without a question.
        throw;
    } catch (const rtl::Exception& e) {
        if (IgnoreAll) return;
        const int answer = DBGridEhImportErrorQuestion(std::string(gridmsg::SErrorDuringInsertValue) + "\n" +
                                                       e.Message + "\n\n" + gridmsg::SIgnoreError);
        // The abort leaves StoreValue and reaches the catch in ImportFromStream, which settles the
        // current record before passing it on.
        if (answer == wm::IDNO) rtl::Abort();
        if (answer == DBGridEh_ImportAnswerAll) IgnoreAll = true;
    }
}

// ---- text ----------------------------------------------------------------------------------------------------------

void TDBGridEhImportAsText::ImportFromStream(rtl::TStream& AStream, bool IsImportAll) {
    // An answer of All holds for one run only, even if the importer is used again.
    IgnoreAll = false;
    lastString_.clear();
    lastState_ = itssEof;
    // The text ends at a zero byte: what this system's copy leaves after its text.
    buffer_.clear();
    bufferPos_ = 0;
    const int64_t size = AStream.Size() - AStream.Position();
    if (size > 0) {
        buffer_.resize(static_cast<size_t>(size));
        // Read may deliver less than asked for, so the buffer shrinks to what arrived.
        buffer_.resize(static_cast<size_t>(AStream.Read(buffer_.data(), size)));
        const size_t zero = buffer_.find('\0');
        if (zero != std::string::npos) buffer_.resize(zero);
    }
    TDBGridEhImport::ImportFromStream(AStream, IsImportAll);
}

bool TDBGridEhImportAsText::GetChar(char& C) {
    if (bufferPos_ >= buffer_.size()) return false;
    C = buffer_[bufferPos_++];
    return true;
}

// Reads one character ahead and classifies it; the other readers act on lastState_ and lastChar_.
// Eos is set only on trying to read beyond the last character. A line break must be "\r\n", while
// a lone "\n" counts as an ordinary character of the value.
TImportTextSreamState TDBGridEhImportAsText::CheckState() {
    if (!GetChar(lastChar_)) {
        Eos = true;
        lastState_ = itssEof;
    } else if (lastChar_ == '\t') {
        lastState_ = itssTab;
    } else if (lastChar_ == '\r') {
        char next = 0;
        if (!GetChar(next) || next != '\n') throw rtl::Exception(gridmsg::SImportTextInvalidFormat);
        lastState_ = itssNewLine;
    } else {
        lastState_ = itssChar;
    }
    return lastState_;
}

// Expects lastChar_ to hold the first character of the cell already. A tab that ends the cell is
// consumed, leaving the state at the start of the next cell; a line break or the end stays in
// lastState_ for ReadRecord to see.
TImportTextSreamState TDBGridEhImportAsText::GetString(std::string& Str) {
    Str.assign(1, lastChar_);
    while (CheckState() == itssChar) Str += lastChar_;
    const TImportTextSreamState ended = lastState_;
    if (ended == itssTab) CheckState();
    return ended;
}

// Loads the first character, which ReadRecord relies on; an empty text sets Eos here.
void TDBGridEhImportAsText::ReadPrefix() {
    CheckState();
}

// Splits one line into cells. For "a", tab, tab, "b", GetString takes "a" and the first tab, the
// second tab gives an empty cell, and "b" goes to the third column. Columns beyond the last cell
// are not touched.
void TDBGridEhImportAsText::ReadRecord(const TColumnsEhList& ColumnsList) {
    if (lastState_ == itssEof) return;
    size_t i = 0;
    if (lastState_ == itssChar) {
        GetString(lastString_);
        if (!ColumnsList.empty()) ReadDataCell(ColumnsList[0]);
        i = 1;
    }
    while (lastState_ != itssNewLine && lastState_ != itssEof) {
        if (lastState_ == itssTab) {
            lastString_.clear();
            CheckState();
        } else {
            GetString(lastString_);
        }
        // Cells beyond the last column are still read, so that the next record starts at its own
        // line.
        if (i < ColumnsList.size()) ReadDataCell(ColumnsList[i]);
        ++i;
    }
    // Moves past the line break to the next line's first character. After a final line break this
    // finds the end and sets Eos, so no blank record follows.
    CheckState();
}

void TDBGridEhImportAsText::ReadDataCell(TColumnEh* Column) {
    StoreValue(Column, &lastString_, nullptr);
}

// ---- entry points --------------------------------------------------------------------------------------------------

void ReadDBGridEhFromImportStream(TDBGridEhImportClass ImportClass, TCustomDBGridEh* DBGridEh, rtl::TStream& Stream,
                                  bool IsImportAll) {
    std::unique_ptr<TDBGridEhImport> importer = ImportClass();
    importer->DBGridEh = DBGridEh;
    importer->ImportFromStream(Stream, IsImportAll);
}

void LoadDBGridEhFromImportFile(TDBGridEhImportClass ImportClass, TCustomDBGridEh* DBGridEh,
                                const std::string& FileName, bool IsLoadAll) {
    std::unique_ptr<TDBGridEhImport> importer = ImportClass();
    importer->DBGridEh = DBGridEh;
    importer->ImportFromFile(FileName, IsLoadAll);
}

void DBGridEh_DoPasteAction(TCustomDBGridEh* DBGridEh, bool IsPasteAll) {
    if (!CF_VCLDBIF) DBGridEhImpExpRegisterFormats();
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    try {
        // Copies the block while it is locked; a missing handle or a failed lock gives an empty
        // string.
        auto blockBytes = [&](wm::UINT format) {
            std::string bytes;
            rtl::HGLOBAL block = clipboard->GetAsHandle(format);
            if (void* p = block ? rtl::GlobalLock(block) : nullptr) {
                bytes.assign(static_cast<const char*>(p), rtl::GlobalSize(block));
                rtl::GlobalUnlock(block);
            }
            return bytes;
        };
        // The grid's own format is preferred when both are present, and with neither the paste
        // does nothing.
        if (clipboard->HasFormat(CF_VCLDBIF)) {
            rtl::TStringStream stream(blockBytes(CF_VCLDBIF));
            ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsVCLDBIF>(), DBGridEh, stream, IsPasteAll);
        } else if (clipboard->HasFormat(wm::CF_TEXT)) {
            std::string text = blockBytes(wm::CF_TEXT);
            // GlobalSize can exceed the length of the text, so whatever follows the terminating
            // zero is cut off.
            const size_t zero = text.find('\0');
            if (zero != std::string::npos) text.resize(zero);
            rtl::TStringStream stream(text);
            ReadDBGridEhFromImportStream(ImportClassOf<TDBGridEhImportAsText>(), DBGridEh, stream, IsPasteAll);
        }
    } catch (...) {
        clipboard->Close();
        throw;
    }
    clipboard->Close();
}
