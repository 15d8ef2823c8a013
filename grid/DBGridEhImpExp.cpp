// The export walk, the tab-text and CSV exporters, the export entry points (stream and file) and the clipboard actions
// copy, cut and delete. The other formats are in DBGridEhImpExp_*.cpp; see DBGridEhImpExp.h for the whole unit.
#include "grid/DBGridEhImpExp.h"

#include "grid/GridConsts.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LargePages.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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
    case gstRectangle: {
        // The collection's columns from the rectangle's left to its right one, the hidden ones left out.
        TColumnsEhList list;
        TDBGridEhSelectionRect* rect = Grid->Selection()->Rect();
        const int right = std::min(rect->GetRightCol(), Grid->Columns()->Count() - 1);
        for (int i = std::max(rect->GetLeftCol(), 0); i <= right; ++i)
            if (Grid->Columns()->GetColumn(i)->Visible()) list.push_back(Grid->Columns()->GetColumn(i));
        return list;
    }
    case gstColumns: return Grid->Selection()->Columns()->Columns();
    default: return Grid->VisibleColumns();
    }
}

// Calls Proc on every record of the rectangle, from its top bookmark down to its bottom one (or the last record).
template <class F> void ImpExp_ForRectangleRecords(TCustomDBGridEh* Grid, db::TDataSet* DataSet, F Proc) {
    TDBGridEhSelectionRect* rect = Grid->Selection()->Rect();
    const db::TBookmarkStr bottom = rect->GetBottomRow();
    DataSet->GotoBookmark(rect->GetTopRow());
    while (!DataSet->Eof()) {
        Proc();
        if (DataSet->CompareBookmarks(DataSet->Bookmark(), bottom) == 0) break;
        DataSet->Next();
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

// A size for a message: whole kilobytes below a megabyte (at least 1), else megabytes or gigabytes with one decimal.
std::string ImpExp_Size(int64_t Bytes) {
    constexpr double kMB = 1024.0 * 1024.0;
    if (Bytes < 1024 * 1024) return rtl::Format("%d KB", static_cast<int>(std::max<int64_t>(1, (Bytes + 1023) / 1024)));
    if (Bytes < 1024 * 1024 * 1024) return rtl::Format("%.1f MB", static_cast<double>(Bytes) / kMB);
    return rtl::Format("%.1f GB", static_cast<double>(Bytes) / (kMB * 1024.0));
}

// The stream an export to a file writes through: a buffered writer keeps the system calls few. Once the first
// records show how long the file will be, it is refused while next to nothing is on the disk when the disk has not
// room for it, instead of failing when the disk is full many gigabytes later.
class ImpExp_FileStream : public rtl::TStream {
public:
    ImpExp_FileStream(rtl::TBufferedFileWriter& W, std::string FileName, std::string Folder)
        : w_(W), fileName_(std::move(FileName)), folder_(std::move(Folder)) {}
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* Buffer, int64_t Count) override {
        w_.Write(std::string_view(static_cast<const char*>(Buffer), static_cast<size_t>(Count)));
        size_ += Count;
        return Count;
    }
    int64_t Seek(int64_t Offset, rtl::TSeekOrigin Origin) override {
        return Origin == rtl::TSeekOrigin::soEnd ? size_ + Offset : size_;
    }
    int64_t Size() const { return size_; }
    // Expected: the size the whole file will reach. What was written so far may be on the disk already (its room taken
    // from the free room): only the rest is asked of the free room.
    void CheckRoom(int64_t Expected) const {
        const int64_t free = rtl::DiskFree(folder_);
        if (free >= 0 && Expected - size_ > free)
            throw rtl::EFCreateError(
                rtl::Format(gridmsg::SExportFailed, rtl::ShownName(fileName_),
                            rtl::Format(gridmsg::SExportNoRoom, ImpExp_Size(Expected), ImpExp_Size(free))));
    }

private:
    rtl::TBufferedFileWriter& w_;
    std::string fileName_, folder_;
    int64_t size_ = 0;
};

// Once the first records show how long a record is, works out how long the whole run's output will be: a memory
// target gets room for all of it at once (a block of many megabytes that grows step by step is copied at every step,
// and each copy fills pages the system has to hand out afresh); a file checks that the disk has room for it. Other
// targets are left alone.
class ImpExp_Presizer {
public:
    ImpExp_Presizer(rtl::TStream* Target, int64_t Records)
        : memory_(dynamic_cast<DBGridEhByteStream*>(Target)), file_(dynamic_cast<ImpExp_FileStream*>(Target)),
          records_(Records), start_(Size()) {}
    void Written(int64_t Done) {
        if ((!memory_ && !file_) || Done != kSample || records_ <= Done) return;
        const int64_t now = Size();
        const int64_t perRecord = (now - start_) / Done + 1;
        const int64_t rest = perRecord * (records_ - Done);
        // An eighth more for records longer than the first ones, and room for what follows the records.
        const int64_t expected = now + rest + rest / 8 + 4096;
        if (memory_) memory_->Reserve(static_cast<size_t>(expected));
        if (file_) file_->CheckRoom(expected);
    }

private:
    int64_t Size() const { return memory_ ? static_cast<int64_t>(memory_->Bytes().size()) : file_ ? file_->Size() : 0; }

    static constexpr int64_t kSample = 64;
    DBGridEhByteStream* memory_;
    ImpExp_FileStream* file_;
    int64_t records_;
    int64_t start_;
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

TFont* TDBGridEhExport::ScratchFont() {
    if (!scratchFont_) scratchFont_ = std::make_unique<TFont>();
    return scratchFont_.get();
}

int64_t DBGridEhByteStream::Read(void* Buffer, int64_t Count) {
    const int64_t n = std::max<int64_t>(0, std::min<int64_t>(Count, static_cast<int64_t>(data_.size()) - position_));
    if (n > 0) std::memcpy(Buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t DBGridEhByteStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    const auto* bytes = static_cast<const char*>(Buffer);
    const size_t needed = static_cast<size_t>(std::max<int64_t>(position_ + Count, static_cast<int64_t>(data_.size())));
    // Room for half as much again: a block that ends exactly full is moved again for the next byte (the zero the
    // clipboard's text formats end with).
    if (needed > data_.capacity()) Reserve(std::max(needed + needed / 2, 2 * data_.capacity()));
    if (position_ == static_cast<int64_t>(data_.size())) {
        data_.append(bytes, static_cast<size_t>(Count));
    } else {
        if (position_ + Count > static_cast<int64_t>(data_.size()))
            data_.resize(static_cast<size_t>(position_ + Count));
        std::memcpy(data_.data() + position_, bytes, static_cast<size_t>(Count));
    }
    position_ += Count;
    return Count;
}

void DBGridEhByteStream::Reserve(size_t Bytes) {
    if (Bytes <= data_.capacity()) return;
    data_.reserve(Bytes);
    // The new block is touched only as it is written: large pages save most of the faults of its first touch.
    rtl::AdviseLargePages(data_.data() + data_.size(), data_.capacity() - data_.size());
}

std::string DBGridEhByteStream::TakeBytes() {
    std::string bytes = std::move(data_);
    Clear();
    return bytes;
}

void DBGridEhByteStream::InsertAt(int64_t Pos, std::string_view Text) {
    const size_t at = static_cast<size_t>(std::clamp<int64_t>(Pos, 0, static_cast<int64_t>(data_.size())));
    data_.insert(at, Text);
    if (position_ >= static_cast<int64_t>(at)) position_ += static_cast<int64_t>(Text.size());
}

int64_t DBGridEhByteStream::Seek(int64_t Offset, rtl::TSeekOrigin Origin) {
    const int64_t base = Origin == rtl::TSeekOrigin::soBeginning ? 0
                         : Origin == rtl::TSeekOrigin::soCurrent ? position_
                                                                 : static_cast<int64_t>(data_.size());
    position_ = std::max<int64_t>(0, base + Offset);
    return position_;
}

void TDBGridEhExport::ExportToStream(rtl::TStream& AStream, bool IsExportAll) {
    Stream = &AStream;
    const TDBGridEhSelectionType type = IsExportAll ? gstAll : DBGridEh->Selection()->SelectionType();
    if (type == gstNon) return;
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    if (!dataSet) return;
    // The grid keeps its view: the record in the middle of it and the current one come back where they were.
    DBGridEh->SaveBookmark();
    dataSet->DisableControls();
    ImpExp_SavedPlace saved(dataSet);
    auto restore = [&] {
        saved.Restore();
        dataSet->EnableControls();
        DBGridEh->RestoreBookmark();
    };
    try {
        Export_Walk(type);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    WriteSuffix();
}

void TDBGridEhExport::Export_Walk(TDBGridEhSelectionType SelectionType) {
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    ExpCols = ImpExp_Columns(DBGridEh, SelectionType);
    CheckExport(SelectionType, ExpCols);
    expLooks_.clear();
    for (TColumnEh* column : ExpCols) expLooks_.push_back({column->Font(), column->Color(), column->Alignment()});
    const int footerRows = DBGridEh->FooterRowCount();
    FooterValues.assign(static_cast<size_t>(footerRows) * ExpCols.size(), rtl::Currency());
    WritePrefix();
    if (DBGridEh->Options().Contains(dgTitles)) WriteTitle(ExpCols);
    switch (SelectionType) {
    case gstRecordBookmarks: {
        TBookmarkListEh* rows = DBGridEh->SelectedRows();
        ImpExp_Presizer presizer(Stream, rows->Count());
        for (int i = 0; i < rows->Count(); ++i) {
            dataSet->GotoBookmark(rows->Items(i));
            CalcFooterValues();
            WriteRecord(ExpCols);
            presizer.Written(i + 1);
        }
        break;
    }
    case gstRectangle:
        ImpExp_ForRectangleRecords(DBGridEh, dataSet, [this] {
            WriteRecord(ExpCols);
            CalcFooterValues();
        });
        break;
    default: {
        ImpExp_Presizer presizer(Stream, dataSet->RecordCount());
        int64_t written = 0;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            WriteRecord(ExpCols);
            CalcFooterValues();
            presizer.Written(++written);
        }
        break;
    }
    }
    for (int row = 0; row < footerRows; ++row) WriteFooter(ExpCols, row);
}

db::TField* TDBGridEhExport::FooterField(TColumnFooterEh* Footer, TColumnEh* Column) const {
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    if (!dataSet) return nullptr;
    const std::string name = Footer->FieldName().empty() ? Column->FieldName() : Footer->FieldName();
    return name.empty() ? nullptr : dataSet->FindField(name);
}

void TDBGridEhExport::CalcFooterValues() {
    const int columns = static_cast<int>(ExpCols.size());
    if (FooterValues.empty() || columns == 0) return;
    const int footerRows = static_cast<int>(FooterValues.size()) / columns;
    for (int row = 0; row < footerRows; ++row)
        for (int pos = 0; pos < columns; ++pos) {
            TColumnEh* column = ExpCols[static_cast<size_t>(pos)];
            TColumnFooterEh* footer = column->UsedFooter(row);
            const TFooterValueType type = footer->ValueType();
            if (type != fvtSum && type != fvtCount) continue;
            db::TField* field = FooterField(footer, column);
            if (!field) continue;
            rtl::Currency& total = FooterValues[static_cast<size_t>(pos + row * columns)];
            if (type == fvtCount)
                total = total + rtl::Currency(1);
            else if (!field->IsNull())
                total = rtl::Currency::FromDouble(total.ToDouble() + field->AsFloat());
        }
}

std::string TDBGridEhExport::GetFooterValue(int Row, int Pos) {
    TColumnEh* column = ExpCols[static_cast<size_t>(Pos)];
    TColumnFooterEh* footer = column->UsedFooter(Row);
    const rtl::Currency total = FooterTotal(Row, Pos);
    switch (footer->ValueType()) {
    case fvtSum: {
        db::TField* field = FooterField(footer, column);
        if (!field) return {};
        switch (field->DataType()) {
        case db::ftSmallint:
        case db::ftInteger:
        case db::ftWord:
        case db::ftAutoInc:
        case db::ftFloat:
        case db::ftCurrency:
        case db::ftBCD:
        case db::ftFMTBcd:
            // As the grid writes its own footer, so that the file shows what the grid shows.
            return FormatFooterAggregateEh(field, footer->DisplayFormat(), total);
        default: return {};
        }
    }
    case fvtCount:
        return footer->DisplayFormat().empty() ? rtl::FloatToStr(total.ToDouble())
                                               : rtl::FormatFloat(footer->DisplayFormat(), total.ToDouble());
    default: return {};
    }
}

void TDBGridEhExport::WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) {
    TFont& font = *ScratchFont();
    for (size_t i = 0; i < ColumnsList.size(); ++i) {
        TColumnEh* column = ColumnsList[i];
        TColumnFooterEh* footer = column->UsedFooter(FooterNo);
        font.Assign(footer->Font());
        gdi::TColor background = footer->Color();
        TAlignment alignment = footer->Alignment();
        const TFooterValueType type = footer->ValueType();
        std::string text = (type == fvtSum || type == fvtCount) && &ColumnsList == &ExpCols
                               ? GetFooterValue(FooterNo, static_cast<int>(i))
                               : DBGridEh->GetFooterValue(FooterNo, column);
        if (DBGridEh->OnGetFooterParams)
            DBGridEh->OnGetFooterParams(DBGridEh, column->Index(), FooterNo, column, &font, background, alignment, {},
                                        text);
        WriteFooterCell(static_cast<int>(i), FooterNo, column, &font, background, alignment, text);
    }
}

int64_t TDBGridEhExport::CountExportRecords(TDBGridEhSelectionType SelectionType) {
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    switch (SelectionType) {
    case gstNon: return 0;
    case gstRecordBookmarks: return DBGridEh->SelectedRows()->Count();
    case gstRectangle: {
        int64_t count = 0;
        ImpExp_ForRectangleRecords(DBGridEh, dataSet, [&count] { ++count; });
        return count;
    }
    default: return dataSet->RecordCount();
    }
}

void TDBGridEhExport::WriteRecord(const TColumnsEhList& ColumnsList) {
    TFont& font = *ScratchFont();
    const bool looksTaken = &ColumnsList == &ExpCols && expLooks_.size() == ColumnsList.size();
    for (size_t i = 0; i < ColumnsList.size(); ++i) {
        TColumnEh* column = ColumnsList[i];
        const ExportColumnLook look =
            looksTaken ? expLooks_[i] : ExportColumnLook{column->Font(), column->Color(), column->Alignment()};
        font.Assign(look.Font);
        TColCellParamsEh& p = FColCellParamsEh;
        p.Row = -1;
        p.Col = -1;
        p.State = {};
        p.Font = &font;
        p.Background = look.Background;
        p.Alignment = look.Alignment;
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
    // No table, or nothing selected: nothing to save, and a file of that name stays as it is.
    db::TDataSet* dataSet = ImpExp_DataSet(DBGridEh);
    if (!dataSet) return;
    if (!IsExportAll && DBGridEh->Selection()->SelectionType() == gstNon) return;
    // A closed table refuses the export with its own error, as the walk would, but before a file is made.
    if (!dataSet->Active()) dataSet->CheckBrowseMode();
    // The file is made beside its target and takes its place only when whole: a failed export leaves the old file (or
    // none) and no partial one.
    const std::string target = rtl::FollowLinks(rtl::ResolvePath(FileName));
    const std::string folder = rtl::ExtractFilePath(target);
    if (!folder.empty() && !rtl::DirectoryExists(folder))
        throw rtl::EFCreateError(
            rtl::Format(gridmsg::SExportFailed, rtl::ShownName(FileName), "the folder does not exist."));
    std::string scratch;
    const int fd = rtl::StartScratchFile(target, "save", scratch);
    if (fd < 0)
        throw rtl::EFCreateError(
            rtl::Format(rtl::msg::SFCreateErrorEx, rtl::ShownName(FileName), rtl::ScratchFileFailure(errno)));
    try {
        {
            rtl::TBufferedFileWriter writer(fd, FileName);
            ImpExp_FileStream stream(writer, FileName, folder.empty() ? std::string(".") : folder);
            ExportToStream(stream, IsExportAll);
            writer.Close();
        }
        if (!rtl::ReplaceByScratchFile(scratch, target))
            throw rtl::EFCreateError(
                rtl::Format(gridmsg::SExportFailed, rtl::ShownName(FileName), std::strerror(errno)));
    } catch (...) {
        rtl::DiscardScratchFile(scratch);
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

void TDBGridEhExportAsText::WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) {
    CheckFirstRec();
    FirstCell = true;
    TDBGridEhExport::WriteFooter(ColumnsList, FooterNo);
}

void TDBGridEhExportAsText::WriteFooterCell(int, int, TColumnEh*, TFont*, gdi::TColor, TAlignment,
                                            const std::string& Text) {
    CheckFirstCell();
    PutValue(Text);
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

void SaveDBGridEhToExportFile(TDBGridEhExportClass ExportClass, TCustomDBGridEh* DBGridEh, const std::string& FileName,
                              bool IsSaveAll) {
    std::unique_ptr<TDBGridEhExport> exporter = ExportClass();
    exporter->DBGridEh = DBGridEh;
    exporter->ExportToFile(FileName, IsSaveAll);
}

// ---- clipboard -----------------------------------------------------------------------------------------------------

namespace {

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

db::TField* DBGridEh_ValueField(TColumnEh* Column) {
    db::TField* field = Column->Field();
    if (!field || !field->Lookup()) return field;
    if (field->KeyFields.empty() || !field->DataSet()) return nullptr;
    return field->DataSet()->FindField(field->KeyFields);
}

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
        const uint32_t cp = ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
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
    // Nothing selected: the clipboard keeps what it holds.
    if (!IsCopyAll && DBGridEh->Selection()->SelectionType() == gstNon) return;
    if (!CF_VCLDBIF) DBGridEhImpExpRegisterFormats();
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    DBGridEh->SaveBookmark();
    dataSet->DisableControls();
    try {
        // Each format is made in memory and handed to the clipboard as it is, without a copy: the RTF of a long
        // selection runs to a hundred megabytes.
        auto format = [&](TDBGridEhExportClass cls, bool zero) {
            DBGridEhByteStream stream;
            WriteDBGridEhToExportStream(cls, DBGridEh, stream, IsCopyAll);
            if (zero) stream.WriteBuffer("", 1);
            return stream.TakeBytes();
        };
        std::string text = format(ExportClassOf<TDBGridEhExportAsText>(), true);
        std::string units = ImpExp_Utf8ToUtf16(text);
        clipboard->SetBuffer(wm::CF_TEXT, std::move(text));
        clipboard->SetBuffer(wm::CF_UNICODETEXT, std::move(units));
        clipboard->SetBuffer(ImpExp_CfCsv, format(ExportClassOf<TDBGridEhExportAsCSV>(), true));
        clipboard->SetBuffer(ImpExp_CfRtf, format(ExportClassOf<TDBGridEhExportAsRTF>(), true));
        clipboard->SetBuffer(CF_VCLDBIF, format(ExportClassOf<TDBGridEhExportAsVCLDBIF>(), false));
    } catch (...) {
        clipboard->Close();
        dataSet->EnableControls();
        DBGridEh->RestoreBookmark();
        throw;
    }
    clipboard->Close();
    dataSet->EnableControls();
    DBGridEh->RestoreBookmark();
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
        db::TField* field = DBGridEh_ValueField(column);
        if (!field) continue;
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
        case gstRectangle: {
            const TColumnsEhList columns = ImpExp_Columns(DBGridEh, type);
            ImpExp_ForRectangleRecords(DBGridEh, dataSet, [&columns] { ImpExp_ClearCells(columns); });
            dataSet->CheckBrowseMode();
            saved.Restore();
            break;
        }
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
