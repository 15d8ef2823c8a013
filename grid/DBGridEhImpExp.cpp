// The export walk, the tab-text and CSV exporters, the export entry points (stream and file) and the clipboard actions
// copy, cut and delete. The other formats are in DBGridEhImpExp_*.cpp; see DBGridEhImpExp.h for the whole unit.
#include "grid/DBGridEhImpExp.h"

#include "grid/GridConsts.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/GlobalMemory.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Messages.h"

#include <cerrno>
#include <cstring>

using namespace vcl;

char DBGridEhImpExpCsvSeparator = ';';
wm::UINT CF_VCLDBIF = 0;

namespace {

wm::UINT ImpExp_CfCsv = 0;
wm::UINT ImpExp_CfRtf = 0;

db::TDataSet* ImpExp_DataSet(TCustomDBGridEh* Grid) {
    db::TDataSource* source = Grid ? Grid->DataSource() : nullptr;
    return source ? source->DataSet() : nullptr;
}

// The columns an export or import takes for a kind of selection (the visible ones among them, in display order).
TColumnsEhList ImpExp_Columns(TCustomDBGridEh* Grid, TDBGridEhSelectionType Type) {
    switch (Type) {
    case gstRecordBookmarks:
    case gstAll:
    default:
        return Grid->VisibleColumns();
    }
}

// Brings the dataset back to the record it was on when the run began (when that record is still there).
class ImpExp_SavedPlace {
public:
    explicit ImpExp_SavedPlace(db::TDataSet* DataSet) : dataSet_(DataSet) {
        if (!dataSet_->Eof() || !dataSet_->Bof()) bookmark_ = dataSet_->Bookmark();
    }
    void Restore() {
        if (!bookmark_.empty() && dataSet_->BookmarkValid(bookmark_)) dataSet_->GotoBookmark(bookmark_);
    }

private:
    db::TDataSet* dataSet_;
    db::TBookmarkStr bookmark_;
};

} // namespace

wm::UINT DBGridEh_CsvClipboardFormat() {
    return ImpExp_CfCsv;
}
wm::UINT DBGridEh_RtfClipboardFormat() {
    return ImpExp_CfRtf;
}

void DBGridEhImpExpRegisterFormats() {
    CF_VCLDBIF = wm::RegisterClipboardFormat("VCLDBIF");
    ImpExp_CfCsv = wm::RegisterClipboardFormat("Csv");
    ImpExp_CfRtf = wm::RegisterClipboardFormat("Rich Text Format");
}

// ---- TDBGridEhExport -----------------------------------------------------------------------------------------------

TDBGridEhExport::TDBGridEhExport() = default;
TDBGridEhExport::~TDBGridEhExport() = default;

void TDBGridEhExport::ExportToStream(rtl::TStream& AStream, bool IsExportAll) {
    Stream = &AStream;
    const TDBGridEhSelectionType type = IsExportAll ? gstAll : DBGridEh->Selection()->SelectionType();
    if (type == gstNon) return;
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    if (!dataSet) return;
    dataSet->DisableControls();
    ImpExp_SavedPlace saved(dataSet);
    try {
        Export_Walk(type);
    } catch (...) {
        saved.Restore();
        dataSet->EnableControls();
        throw;
    }
    saved.Restore();
    dataSet->EnableControls();
    WriteSuffix();
}

void TDBGridEhExport::Export_Walk(TDBGridEhSelectionType SelectionType) {
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    ExpCols = ImpExp_Columns(DBGridEh, SelectionType);
    CheckExport(SelectionType, ExpCols);
    WritePrefix();
    if (DBGridEh->Options().Contains(dgTitles)) WriteTitle(ExpCols);
    switch (SelectionType) {
    case gstRecordBookmarks: {
        TBookmarkListEh* rows = DBGridEh->SelectedRows();
        for (int i = 0; i < rows->Count(); ++i) {
            dataSet->GotoBookmark(rows->Items(i));
            WriteRecord(ExpCols);
        }
        break;
    }
    default:
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) WriteRecord(ExpCols);
        break;
    }
}

int64_t TDBGridEhExport::CountExportRecords(TDBGridEhSelectionType SelectionType) {
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    switch (SelectionType) {
    case gstNon:
        return 0;
    case gstRecordBookmarks:
        return DBGridEh->SelectedRows()->Count();
    default:
        return dataSet->RecordCount();
    }
}

void TDBGridEhExport::WriteRecord(const TColumnsEhList& ColumnsList) {
    for (TColumnEh* column : ColumnsList) {
        TFont font;
        font.Assign(column->Font());
        TColCellParamsEh& p = FColCellParamsEh;
        p.Row = -1;
        p.Col = -1;
        p.State = {};
        p.Font = &font;
        p.Background = column->Color();
        p.Alignment = column->Alignment();
        p.ImageIndex = column->GetImageIndex();
        p.Text = column->DisplayText();
        p.CheckState = column->GetCheckboxState();
        if (DBGridEh->OnGetCellParams) DBGridEh->OnGetCellParams(DBGridEh, column, &font, p.Background, p.State);
        column->GetColCellParams(false, &p);
        WriteDataCell(column, &p);
        p.Font = nullptr;
    }
}

void TDBGridEhExport::ExportToFile(const std::string& FileName, bool IsExportAll) {
    // The file is made beside its target and takes its place only when whole: a failed export leaves the old file (or
    // none) and no partial one.
    const std::string target = rtl::ResolvePath(FileName);
    const std::string folder = rtl::ExtractFilePath(target);
    if (!folder.empty() && !rtl::DirectoryExists(folder))
        throw rtl::EFCreateError(rtl::Format(gridmsg::SExportFailed, FileName, "the folder does not exist."));
    const std::string scratch = rtl::ScratchFileName(target, "save");
    try {
        {
            rtl::TBufferedFileWriter writer(scratch, 1 << 20, FileName);
            // The exporter writes through a stream; the buffered writer keeps the system calls few.
            class ImpExp_WriterStream : public rtl::TStream {
            public:
                explicit ImpExp_WriterStream(rtl::TBufferedFileWriter& W) : w_(W) {}
                int64_t Read(void*, int64_t) override { return 0; }
                int64_t Write(const void* Buffer, int64_t Count) override {
                    w_.Write(std::string_view(static_cast<const char*>(Buffer), static_cast<size_t>(Count)));
                    size_ += Count;
                    return Count;
                }
                int64_t Seek(int64_t Offset, rtl::TSeekOrigin Origin) override {
                    return Origin == rtl::TSeekOrigin::soEnd ? size_ + Offset : size_;
                }

            private:
                rtl::TBufferedFileWriter& w_;
                int64_t size_ = 0;
            } stream(writer);
            ExportToStream(stream, IsExportAll);
            writer.Close();
        }
        if (!rtl::ReplaceByScratchFile(scratch, target))
            throw rtl::EFCreateError(rtl::Format(gridmsg::SExportFailed, FileName, std::strerror(errno)));
    } catch (...) {
        rtl::DeleteFile(scratch);
        throw;
    }
}

// ---- TDBGridEhExportAsText and TDBGridEhExportAsCSV --------------------------------------------------------------

void TDBGridEhExportAsText::ExportToStream(rtl::TStream& AStream, bool IsExportAll) {
    FirstRec = true;
    TDBGridEhExport::ExportToStream(AStream, IsExportAll);
}

void TDBGridEhExportAsText::CheckFirstRec() {
    if (FirstRec)
        FirstRec = false;
    else
        Put("\r\n");
}

void TDBGridEhExportAsText::CheckFirstCell() {
    if (FirstCell)
        FirstCell = false;
    else
        PutSeparator();
}

void TDBGridEhExportAsText::WriteTitle(const TColumnsEhList& ColumnsList) {
    CheckFirstRec();
    FirstCell = true;
    for (TColumnEh* column : ColumnsList) {
        CheckFirstCell();
        PutValue(column->Title()->Caption());
    }
}

void TDBGridEhExportAsText::WriteRecord(const TColumnsEhList& ColumnsList) {
    CheckFirstRec();
    FirstCell = true;
    TDBGridEhExport::WriteRecord(ColumnsList);
}

void TDBGridEhExportAsText::WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) {
    (void)Column;
    CheckFirstCell();
    PutValue(FColCellParamsEh->Text);
}

TDBGridEhExportAsCSV::TDBGridEhExportAsCSV() : Separator(DBGridEhImpExpCsvSeparator) {}

void TDBGridEhExportAsCSV::PutValue(std::string_view Text) {
    std::string quoted;
    quoted.reserve(Text.size() + 2);
    quoted += '"';
    for (char c : Text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    Put(quoted);
}

// ---- entry points --------------------------------------------------------------------------------------------------

void WriteDBGridEhToExportStream(TDBGridEhExportClass ExportClass, TCustomDBGridEh* DBGridEh, rtl::TStream& Stream,
                                 bool IsExportAll) {
    std::unique_ptr<TDBGridEhExport> exporter = ExportClass();
    exporter->DBGridEh = DBGridEh;
    exporter->ExportToStream(Stream, IsExportAll);
}

void SaveDBGridEhToExportFile(TDBGridEhExportClass ExportClass, TCustomDBGridEh* DBGridEh,
                              const std::string& FileName, bool IsSaveAll) {
    std::unique_ptr<TDBGridEhExport> exporter = ExportClass();
    exporter->DBGridEh = DBGridEh;
    exporter->ExportToFile(FileName, IsSaveAll);
}

// ---- clipboard -----------------------------------------------------------------------------------------------------

namespace {

// Hands the bytes to the clipboard as one format (the clipboard owns the block from then on).
void ImpExp_PutOnClipboard(wm::UINT Format, std::string_view Bytes) {
    rtl::HGLOBAL block = rtl::GlobalAlloc(rtl::GMEM_MOVEABLE | rtl::GMEM_DDESHARE, Bytes.size());
    if (!block) throw rtl::EOutOfMemory("Out of memory");
    void* p = rtl::GlobalLock(block);
    if (!Bytes.empty()) std::memcpy(p, Bytes.data(), Bytes.size());
    rtl::GlobalUnlock(block);
    Clipboard()->SetAsHandle(Format, block);
}

// UTF-16 units (little-endian) of a UTF-8 text; a byte that starts no character stands for itself.
std::string ImpExp_Utf8ToUtf16(std::string_view Text) {
    std::string units;
    units.reserve(Text.size() * 2);
    auto put = [&units](uint32_t u) {
        units += static_cast<char>(u & 0xFF);
        units += static_cast<char>(u >> 8);
    };
    for (size_t i = 0; i < Text.size();) {
        uint32_t cp = 0;
        i += DBGridEh_DecodeUtf8(Text, i, cp);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
    }
    return units;
}

} // namespace

size_t DBGridEh_DecodeUtf8(std::string_view Text, size_t Pos, uint32_t& CodePoint) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(Text[Pos + k]); };
    const unsigned char c = b(0);
    const size_t left = Text.size() - Pos;
    auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) {
        CodePoint = c;
        return 1;
    }
    if (c >= 0xC2 && c < 0xE0 && cont(1)) {
        CodePoint = ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        return 2;
    }
    if (c >= 0xE0 && c < 0xF0 && cont(1) && cont(2)) {
        const uint32_t cp = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            CodePoint = cp;
            return 3;
        }
    }
    if (c >= 0xF0 && c < 0xF5 && cont(1) && cont(2) && cont(3)) {
        const uint32_t cp =
            ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            CodePoint = cp;
            return 4;
        }
    }
    // Not UTF-8: the byte as a Latin-1 character.
    CodePoint = c;
    return 1;
}

void DBGridEh_DoCopyAction(TCustomDBGridEh* DBGridEh, bool IsCopyAll) {
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    if (!dataSet) return;
    if (!CF_VCLDBIF) DBGridEhImpExpRegisterFormats();
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    dataSet->DisableControls();
    try {
        rtl::TMemoryStream stream;
        auto format = [&](TDBGridEhExportClass cls, bool zero) {
            stream.Clear();
            WriteDBGridEhToExportStream(cls, DBGridEh, stream, IsCopyAll);
            if (zero) stream.WriteBuffer("", 1);
        };
        format(ExportClassOf<TDBGridEhExportAsText>(), true);
        ImpExp_PutOnClipboard(wm::CF_TEXT, stream.Bytes());
        ImpExp_PutOnClipboard(wm::CF_UNICODETEXT, ImpExp_Utf8ToUtf16(stream.Bytes()));
        format(ExportClassOf<TDBGridEhExportAsCSV>(), true);
        ImpExp_PutOnClipboard(ImpExp_CfCsv, stream.Bytes());
        format(ExportClassOf<TDBGridEhExportAsRTF>(), true);
        ImpExp_PutOnClipboard(ImpExp_CfRtf, stream.Bytes());
        format(ExportClassOf<TDBGridEhExportAsVCLDBIF>(), false);
        ImpExp_PutOnClipboard(CF_VCLDBIF, stream.Bytes());
    } catch (...) {
        clipboard->Close();
        dataSet->EnableControls();
        throw;
    }
    clipboard->Close();
    dataSet->EnableControls();
}

void DBGridEh_DoCutAction(TCustomDBGridEh* DBGridEh, bool IsCutAll) {
    DBGridEh_DoCopyAction(DBGridEh, IsCutAll);
    DBGridEh_DoDeleteAction(DBGridEh, IsCutAll);
}

namespace {

bool ImpExp_Confirm(const char* Question) {
    const int answer = wm::MessageBox(nullptr, Question, "Confirm", wm::MB_OKCANCEL | wm::MB_ICONQUESTION);
    return answer == wm::IDOK;
}

// Clears the cells of the current record that can take it (the key field of a lookup column).
void ImpExp_ClearCells(const TColumnsEhList& Columns) {
    for (TColumnEh* column : Columns) {
        if (!column->CanModify(false)) continue;
        db::TField* field = column->Field();
        if (!field) continue;
        if (field->Lookup()) {
            field = field->DataSet()->FindField(field->KeyFields);
            if (!field) continue;
        }
        db::TDataSet* dataSet = field->DataSet();
        if (!dataSet->CanModify()) continue;
        dataSet->Edit();
        if (dataSet->State() == db::dsEdit || dataSet->State() == db::dsInsert) field->Clear();
    }
}

} // namespace

void DBGridEh_DoDeleteAction(TCustomDBGridEh* DBGridEh, bool IsDeleteAll) {
    const TDBGridEhSelectionType type = IsDeleteAll ? gstAll : DBGridEh->Selection()->SelectionType();
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    if (type == gstNon || !dataSet) return;
    // Every kind of deletion is confirmed when the grid asks for it: deleting all records or clearing whole columns
    // loses more than deleting one record does.
    if (DBGridEh->Options().Contains(dgConfirmDelete)) {
        const char* question = gridmsg::SClearSelectedCellsEh;
        if (type == gstRecordBookmarks)
            question = DBGridEh->SelectedRows()->Count() < 2 ? gridmsg::SDeleteRecordQuestion
                                                              : gridmsg::SDeleteMultipleRecordsQuestion;
        else if (type == gstAll)
            question = gridmsg::SDeleteMultipleRecordsQuestion;
        if (!ImpExp_Confirm(question)) return;
    }
    ImpExp_SavedPlace saved(dataSet);
    dataSet->DisableControls();
    try {
        switch (type) {
        case gstRecordBookmarks: {
            // Bookmarks keep their order across deletes, so the list is taken as it was at the start.
            TBookmarkListEh* rows = DBGridEh->SelectedRows();
            std::vector<db::TBookmarkStr> marks;
            for (int i = 0; i < rows->Count(); ++i) marks.push_back(rows->Items(i));
            for (const db::TBookmarkStr& mark : marks) {
                if (!dataSet->BookmarkValid(mark)) continue;
                dataSet->GotoBookmark(mark);
                dataSet->Delete();
            }
            DBGridEh->Selection()->Clear();
            break;
        }
        case gstAll:
            dataSet->First();
            while (!dataSet->Eof()) dataSet->Delete();
            break;
        default: {
            const TColumnsEhList columns = ImpExp_Columns(DBGridEh, type);
            for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) ImpExp_ClearCells(columns);
            dataSet->CheckBrowseMode();
            saved.Restore();
            break;
        }
        }
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}
