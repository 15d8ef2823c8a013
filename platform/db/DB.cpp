// Datasets, fields, data sources and data links (see DB.h).
#include "platform/db/DB.h"
#include "platform/db/DBFilter.h"

#include "platform/db/RecordStore.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace db {

// ---- record layout -------------------------------------------------------------------------------------------------

FieldStorage StorageOf(TFieldType type) {
    // The storage kind settles a value's width, its byte format and its null marker together, so a
    // type moved to another kind changes all three. Dates fall to the default: a whole day number
    // in four bytes, unlike ftTime and ftDateTime, which need the fraction of a double.
    switch (type) {
    case ftString: return FieldStorage::Text;
    case ftLargeint:
    case ftBCD: return FieldStorage::Int64;
    case ftFloat:
    case ftCurrency:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return FieldStorage::Double;
    default: return FieldStorage::Int32;
    }
}

// StorageOf gives an answer for any type, with Int32 as the fallback, so it cannot tell whether a
// type can be held in a record at all. This list can, and a new stored type has to be added here
// as well as there.
bool IsStoredFieldType(TFieldType type) {
    switch (type) {
    case ftString:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return true;
    default: return false;
    }
}

// Columns are packed in order with no padding: a string of size 5, an integer and a float get
// offsets 0, 5 and 9 and a record size of 17. Numbers may therefore start at odd addresses and
// must go through the Read and Write functions, not a cast pointer.
RecordLayout::RecordLayout(std::vector<FieldDesc> fields) : fields_(std::move(fields)) {
    int offset = 0;
    for (FieldDesc& f : fields_) {
        f.Offset = offset;
        switch (StorageOf(f.DataType)) {
        // Text gets exactly Size bytes, with no extra one for a terminator. A value that fills the
        // column ends without a zero byte.
        case FieldStorage::Text: f.Width = f.Size; break;
        case FieldStorage::Int32: f.Width = 4; break;
        default: f.Width = 8; break;
        }
        offset += f.Width;
    }
    recordSize_ = offset;
}

// Case is ignored and the first of several equal names wins; -1 means there is no such column.
int RecordLayout::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (rtl::SameText(fields_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// Zero bytes already mean null for text. The other kinds need their own marker written over the
// zeros, because zero is a valid number, date or False there.
void RecordLayout::ClearRecord(char* record) const {
    std::memset(record, 0, static_cast<size_t>(recordSize_));
    for (const FieldDesc& f : fields_)
        if (f.DataType != ftString) WriteNullValue(f, record);
}

int32_t ReadInt32(const char* p) {
    // Each byte passes through uint8_t first: a plain char may be signed, and one above 0x7F would
    // then spread ones over the higher bytes. The low byte comes first on any host, so the bytes
    // 2C 01 00 00 read as 300.
    uint32_t v = static_cast<uint8_t>(p[0]) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
                 static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 |
                 static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
    return static_cast<int32_t>(v);
}

void WriteInt32(char* p, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
    p[2] = static_cast<char>((v >> 16) & 0xFF);
    p[3] = static_cast<char>((v >> 24) & 0xFF);
}

// The eight-byte kinds live only in memory (SQLite rows, calculated values), never in a file: native order.
int64_t ReadInt64(const char* p) {
    // Copied rather than read through a cast pointer, because the packed layout does not align the
    // value.
    int64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void WriteInt64(char* p, int64_t v) {
    std::memcpy(p, &v, sizeof v);
}

double ReadDouble(const char* p) {
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void WriteDouble(char* p, double v) {
    std::memcpy(p, &v, sizeof v);
}

// Each kind gives up one value of its own to stand for null, so no separate null flags are kept in
// the record. IsNullValue must test for exactly what is written here.
void WriteNullValue(const FieldDesc& f, char* record) {
    char* p = record + f.Offset;
    switch (StorageOf(f.DataType)) {
    case FieldStorage::Text: std::memset(p, 0, static_cast<size_t>(f.Width)); break;
    case FieldStorage::Int32: WriteInt32(p, kNullInt32); break;
    case FieldStorage::Int64: WriteInt64(p, kNullInt64); break;
    case FieldStorage::Double: WriteDouble(p, std::numeric_limits<double>::quiet_NaN()); break;
    }
}

bool IsNullValue(const FieldDesc& f, const char* record) {
    const char* p = record + f.Offset;
    switch (StorageOf(f.DataType)) {
    // Empty text and null are the same thing in this format, and a column of no width is null
    // without looking at its bytes.
    case FieldStorage::Text: return f.Width == 0 || *p == '\0';
    case FieldStorage::Int32: return ReadInt32(p) == kNullInt32;
    case FieldStorage::Int64: return ReadInt64(p) == kNullInt64;
    // NaN does not compare equal even to itself, so the test is isnan and not a comparison. Any
    // NaN stored as a value reads back as null too.
    case FieldStorage::Double: return std::isnan(ReadDouble(p));
    }
    return true;
}

// The result points into the record and lives no longer than those bytes. The search for the
// terminator stops at the column's width, since text that fills the column has none and would
// otherwise run into the next field.
std::string_view TextValue(const FieldDesc& f, const char* record) {
    const char* p = record + f.Offset;
    const void* nul = std::memchr(p, '\0', static_cast<size_t>(f.Width));
    size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : static_cast<size_t>(f.Width);
    return {p, n};
}

int64_t DateTimeToMilliseconds(double value) {
    // A day has 86400000 milliseconds, so 1.5 becomes 129600000. Rounding rather than truncating
    // absorbs the small error a binary fraction of a day carries, which could otherwise lose a
    // millisecond.
    return std::llround(value * 86400000.0);
}

double MillisecondsToDateTime(int64_t ms) {
    return static_cast<double>(ms) / 86400000.0;
}

std::string ScaledToText(int64_t scaled) {
    // Unsigned arithmetic: the most negative value has no positive counterpart.
    bool negative = scaled < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    // The value is held in ten-thousandths: 10500 splits into 1 and a fraction of 500, is padded
    // to "0500", loses its trailing zeros to become "05", and reads 1.05 with a point as
    // separator.
    std::string text = std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Without the leading zeros 10500 would come out as 1.5. The fraction is not zero here, so
        // the loop that strips trailing zeros stops at a digit.
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += rtl::FormatSettings().DecimalSeparator + digits;
    }
    return negative ? "-" + text : text;
}

// FindRow compares this text with the text of a search key, so a format changed here must change
// in DataSet_KeyText as well. Null gives empty text, whatever the type.
std::string ValueText(const FieldDesc& f, const char* record) {
    if (f.DataType == ftString) return std::string(TextValue(f, record));
    if (IsNullValue(f, record)) return {};
    const char* p = record + f.Offset;
    switch (f.DataType) {
    case ftDate: return rtl::DateToStr(ReadInt32(p));
    case ftBoolean: return ReadInt32(p) ? "True" : "False";
    case ftLargeint: return rtl::IntToStr(ReadInt64(p));
    case ftBCD: return ScaledToText(ReadInt64(p));
    case ftFloat:
    case ftCurrency: return rtl::FloatToStr(ReadDouble(p));
    case ftTime: return rtl::TimeToStr(ReadDouble(p));
    case ftDateTime:
    case ftTimeStamp: return rtl::DateTimeToStr(ReadDouble(p));
    default: return rtl::IntToStr(ReadInt32(p));
    }
}

namespace {

constexpr const char* DataSet_ClosedDataSet = "Cannot perform this operation on a closed dataset";

} // namespace

// ---- dataset: state and opening ----------------------------------------------------------------------------------

TDataSet::TDataSet(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

void TDataSet::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
    p.Prop("Filter", &TDataSet::Filter, &TDataSet::SetFilter);
    p.Prop("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
    p.Prop("AfterOpen", &TDataSet::AfterOpen);
    p.Prop("BeforeClose", &TDataSet::BeforeClose);
    p.Prop("AfterClose", &TDataSet::AfterClose);
    p.Prop("AfterInsert", &TDataSet::AfterInsert);
    p.Prop("AfterEdit", &TDataSet::AfterEdit);
    p.Prop("BeforePost", &TDataSet::BeforePost);
    p.Prop("AfterPost", &TDataSet::AfterPost);
    p.Prop("AfterCancel", &TDataSet::AfterCancel);
    p.Prop("BeforeDelete", &TDataSet::BeforeDelete);
    p.Prop("AfterDelete", &TDataSet::AfterDelete);
    p.Prop("AfterScroll", &TDataSet::AfterScroll);
    p.Prop("OnNewRecord", &TDataSet::OnNewRecord);
    p.Prop("OnCalcFields", &TDataSet::OnCalcFields);
}

TDataSet::~TDataSet() {
    // Subclasses close before their own members go; here only what is left is released.
    for (TDataSource* s : std::vector<TDataSource*>(sources_)) s->DataSetFreed();
    // Fields made by hand outlive the dataset without it; the default ones go with it.
    for (TField* f : fields_) f->DataSetFreed();
    fields_.clear();
}

void TDataSet::Error(std::string_view message) const {
    // The component's name goes in front when it has one. The function throws on every path, so
    // callers rely on it not coming back and do not return after it.
    std::string who = Name().empty() ? std::string() : Name() + ": ";
    throw EDatabaseError(who + std::string(message));
}

void TDataSet::CheckActive() const {
    if (state_ == dsInactive) Error(DataSet_ClosedDataSet);
}

void TDataSet::CheckEditing() const {
    // Asked first, so that a closed dataset is reported as closed and not merely as not being
    // edited.
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) Error("Dataset not in edit or insert mode");
}

bool TDataSet::CanModify() const {
    return store_ && store_->CanModify();
}

void TDataSet::CheckCanModify() const {
    CheckActive();
    if (!CanModify()) Error("Cannot modify a read-only dataset");
}

void TDataSet::SetActive(bool value) {
    // While the component is being loaded, properties such as the filter may not have been read
    // yet. The wish to be open is only noted here, and Loaded acts on it.
    if (ComponentState().Contains(vcl::csLoading)) {
        streamedActive_ = value;
        return;
    }
    if (value)
        Open();
    else
        Close();
}

void TDataSet::Loaded() {
    vcl::TComponent::Loaded();
    if (streamedActive_) Open();
}

void TDataSet::Open() {
    if (Active()) return;
    store_ = OpenStore();
    try {
        // The filter goes on before the fields are bound, so a condition that cannot be read or
        // bound makes the opening fail through the same handler as a missing field.
        store_ = DataSet_FilterView(std::move(store_), filtered_, filter_);
        BindFields();
    } catch (...) {
        // The state has not left dsInactive yet, so releasing the fields and the store is enough
        // to leave the dataset closed, and no link has heard of the attempt.
        FreeDefaultFields();
        store_.reset();
        StoreClosed();
        throw;
    }
    // Calculated values are kept together with the change count they were made under; raising it
    // makes any left from an earlier opening stale.
    ++changeCount_;
    cur_ = 0;
    // -1 means that no other row is being read for the moment and the fields show the cursor's
    // row.
    readPos_ = -1;
    curValid_ = false;
    modified_ = false;
    bof_ = true;
    eof_ = store_->Count() == 0;
    // Comes after the cursor and the end flags are set: links react to the new state at once and
    // may ask for rows, Bof and Eof.
    SetState(dsBrowse);
    if (AfterOpen) AfterOpen(this);
    if (!IsEmpty() && AfterScroll) AfterScroll(this);
}

void TDataSet::BindFields() {
    const RecordLayout& layout = store_->Layout();
    // Default fields are made only when there are none at all. A single field made by hand means
    // that the other columns get no field.
    defaultFields_ = fields_.empty();
    if (defaultFields_) {
        for (const FieldDesc& desc : layout.Fields()) {
            TField* f = CreateDefaultField(this, desc.DataType);
            ownedFields_.emplace_back(f);
            f->SetFieldName(desc.Name);
            f->SetDataSet(this);
        }
    }
    // Data fields take their columns; calculated and lookup values get a record of their own.
    std::vector<FieldDesc> calcDescs;
    std::vector<TField*> calcFields;
    int dataColumn = 0;
    for (TField* f : fields_) {
        if (f->FieldKind() != fkData) {
            if (f->FieldKind() == fkLookup && (!f->LookupDataSet() || f->KeyFields.empty() ||
                                               f->LookupKeyFields.empty() || f->LookupResultField.empty()))
                Error(rtl::Format("Lookup information for field '%s' is incomplete", f->FieldName()));
            // A field that looked its value up in its own dataset would need this dataset's
            // calculated record while that record is being filled.
            if (f->LookupDataSet() == this) Error("Circular datalinks are not allowed");
            FieldDesc d{f->FieldName(), f->DataType(),
                        f->DataType() == ftString || f->DataType() == ftBCD ? f->Size() : 0};
            // A string column of no width would read as null whatever was written to it, so it
            // gets at least one byte.
            if (f->DataType() == ftString && d.Size < 1) d.Size = 1;
            calcDescs.push_back(d);
            calcFields.push_back(f);
            continue;
        }
        // A default field was made from the column at its own position; binding it by name would pick the first
        // of two columns a damaged file names alike.
        int column = defaultFields_ ? dataColumn++ : layout.IndexOf(f->FieldName());
        if (column < 0) Error(rtl::Format("Field '%s' not found", f->FieldName()));
        const FieldDesc& desc = layout.Fields()[static_cast<size_t>(column)];
        if (desc.DataType != f->DataType())
            Error(rtl::Format("Type mismatch for field '%s', expecting: %s actual: %s", f->FieldName(),
                              FieldTypeName(f->DataType()), FieldTypeName(desc.DataType)));
        // The field number counts from 1, which leaves 0 for the calculated and lookup fields
        // bound below. KeyColumns takes the 1 off again to get back to the column.
        f->Bind(desc, column + 1, false);
        if (auto* bcd = dynamic_cast<TBCDField*>(f)) bcd->SetPrecision(desc.Precision);
    }
    calcLayout_.reset();
    if (!calcFields.empty()) {
        calcLayout_ = std::make_unique<RecordLayout>(std::move(calcDescs));
        // Bound only now because the layout's constructor works out the offsets. The two lists
        // were filled side by side, so entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < calcFields.size(); ++i) calcFields[i]->Bind(calcLayout_->Fields()[i], 0, true);
        calcBuffer_ = calcLayout_->EmptyRecord();
    }
    // No row has been calculated yet, so the first CalcBuffer call fills the record.
    calcPos_ = -1;
}

void TDataSet::FreeDefaultFields() {
    // Every field is unbound, made by hand or not. Only the default ones then leave the list, and
    // they must do so before they are destroyed, or the list would keep dead pointers. Fields made
    // by hand stay for the next opening.
    for (TField* f : fields_) f->Unbind();
    for (auto& f : ownedFields_) std::erase(fields_, f.get());
    ownedFields_.clear();
    calcLayout_.reset();
    defaultFields_ = false;
}

void TDataSet::Close() {
    if (!Active()) return;
    // Runs while the dataset is still open, so the handler can read the current row, and an
    // exception from it keeps the dataset open.
    if (BeforeClose) BeforeClose(this);
    // An edit in progress is dropped here, not posted; a caller who wants to keep it has to post
    // it before closing.
    modified_ = false;
    // The state changes while the fields and the store still exist, so that a link reacting to it
    // can let go of its field before FreeDefaultFields destroys it.
    SetState(dsInactive);
    // Batched writes reach the file now; the dataset closes even when that fails, and then reports it.
    std::exception_ptr error;
    try {
        store_->Flush();
    } catch (...) {
        error = std::current_exception();
    }
    FreeDefaultFields();
    store_.reset();
    filterView_ = false;
    curValid_ = false;
    StoreClosed();
    // Held back until everything is released. After a failed flush the dataset is closed, but
    // AfterClose is not called.
    if (error) std::rethrow_exception(error);
    if (AfterClose) AfterClose(this);
}

void TDataSet::FlushWrites() {
    if (store_) store_->Flush();
}

void TDataSet::SetFiltered(bool value) {
    if (filtered_ == value) return;
    // The new value is passed on rather than stored, so filtered_ still tells the old setting if
    // the change fails.
    DataSet_ChangeFilter(value, filter_);
}

void TDataSet::SetFilter(const std::string& value) {
    if (filter_ == value) return;
    DataSet_ChangeFilter(filtered_, value);
}

// The store as the filter shows it: the table's store itself, or a view of the records the condition accepts.
std::unique_ptr<RecordStore> TDataSet::DataSet_FilterView(std::unique_ptr<RecordStore> store, bool filtered,
                                                          const std::string& filter) {
    filterView_ = false;
    // A filter of blanks counts as no filter, even with Filtered switched on.
    if (!filtered || rtl::Trim(filter).empty()) return store;
    FilterCondition condition = FilterCondition::Parse(filter);
    condition.Bind(store->Layout());
    // Set only after the condition has been parsed and bound. DataSet_ChangeFilter trusts this
    // flag when it casts the store to FilteredRecordStore, so it must be true exactly when the
    // store is such a view.
    filterView_ = true;
    return std::make_unique<FilteredRecordStore>(std::move(store), std::move(condition), std::vector<RecordSortKey>{});
}

void TDataSet::DataSet_ChangeFilter(bool filtered, const std::string& filter) {
    // Tells whether the new settings hide records. If neither they nor the present store do, as
    // when a filter text is set while Filtered is off, the settings are only remembered and the
    // cursor stays.
    const bool shows = filtered && !rtl::Trim(filter).empty();
    if (!Active() || (!shows && !filterView_)) {
        // The records stay as they are; the controls that show the Filtered switch still hear of it.
        const bool switched = filtered != filtered_;
        filtered_ = filtered;
        filter_ = filter;
        if (switched && Active()) DataEvent(deDataSetChange, 0);
        return;
    }
    // A pending edit is posted or cancelled first, because cur_ counts rows of the present view
    // and would point to another record in the new one.
    CheckBrowseMode();
    // The new condition is read and bound before anything changes: a bad one leaves the old filtering in force.
    if (shows) FilterCondition::Parse(filter).Bind(store_->Layout());
    std::unique_ptr<RecordStore> base = std::move(store_);
    // The old view hands back the store beneath it, so the new condition applies to the whole
    // table and not to what the last filter let through.
    if (filterView_) base = static_cast<FilteredRecordStore*>(base.get())->Release();
    store_ = DataSet_FilterView(std::move(base), filtered, filter);
    filtered_ = filtered;
    filter_ = filter;
    // Positions in the old view mean nothing in the new one, so the cursor starts again at the
    // first record rather than looking for the old one.
    cur_ = 0;
    readPos_ = -1;
    curValid_ = false;
    ++changeCount_;
    bof_ = true;
    eof_ = store_->Count() == 0;
    DataEvent(deDataSetChange, 0);
    if (!IsEmpty() && AfterScroll) AfterScroll(this);
}

bool TDataSet::FindFirst() {
    First();
    return !IsEmpty();
}

bool TDataSet::FindLast() {
    Last();
    return !IsEmpty();
}

bool TDataSet::FindNext() {
    Next();
    // The answer comes from the flag and not from a count of rows moved. On the last record Next
    // cannot go on and sets Eof, so the result is false, while arriving on the last record still
    // gives true.
    return !Eof();
}

bool TDataSet::FindPrior() {
    Prior();
    return !Bof();
}

void TDataSet::ClearFields() {
    CheckEditing();
    for (TField* field : fields_)
        if (field->FieldKind() == fkData) field->Clear();
}

void TDataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    // The record is remembered by its id, since reloading may move it to another position or take
    // it away.
    uint64_t id = StoredCount() > 0 ? store_->IdAt(cur_) : 0;
    bool had = StoredCount() > 0;
    store_->Reload();
    int64_t count = StoredCount();
    int64_t pos = had ? store_->PositionOf(id) : -1;
    // If the record is gone the cursor keeps its position as far as there are rows: at position 9
    // with 9 records left it goes to 8, and with none left to 0.
    cur_ = pos >= 0 ? pos : std::clamp<int64_t>(cur_, 0, std::max<int64_t>(0, count - 1));
    curValid_ = false;
    readPos_ = -1;
    ++changeCount_;
    if (count == 0) bof_ = eof_ = true;
    DataEvent(deDataSetChange, 0);
}

void TDataSet::SetState(TDataSetState state) {
    // Setting the same state again sends nothing, so links hear of real changes only.
    if (state == state_) return;
    state_ = state;
    ++changeCount_;
    DataEvent(deUpdateState, 0);
}

// ---- dataset: rows --------------------------------------------------------------------------------------------------

int64_t TDataSet::StoredCount() {
    return store_->Count();
}

const char* TDataSet::StoredRow(int64_t pos) {
    return store_->Read(pos);
}

int64_t TDataSet::WindowRowCount() {
    if (!Active()) return 0;
    // A record being inserted is not in the store yet but takes a row on screen: with 10 stored
    // records the window has 11 rows.
    return StoredCount() + (state_ == dsInsert ? 1 : 0);
}

void TDataSet::ReadCurrent() {
    // An empty dataset still has a current row for the fields to read: one with every column null.
    if (StoredCount() == 0)
        currentBuffer_ = store_->Layout().EmptyRecord(), store_->Layout().ClearRecord(currentBuffer_.data());
    else
        currentBuffer_.assign(StoredRow(cur_), static_cast<size_t>(store_->Layout().RecordSize()));
    curValid_ = true;
}

// The order of the tests matters. A calculation reads its own copy of the row, then comes a row
// picked by SetReadPosition, then the record being edited, and last the cached copy of the
// cursor's row.
const char* TDataSet::ActiveBuffer() {
    CheckActive();
    if (state_ == dsCalcFields) return calcSource_.data();
    if (readPos_ >= 0 && readPos_ != cur_) {
        int64_t pos = readPos_;
        // The unsaved row stands at cur_ and pushes later ones down by one. With an insert at 3,
        // window row 5 is stored row 4, while rows 0 to 2 keep their numbers.
        if (state_ == dsInsert && pos > cur_) --pos;
        if (pos >= 0 && pos < StoredCount()) return StoredRow(pos);
    }
    if (state_ == dsEdit || state_ == dsInsert) return editBuffer_.data();
    if (!curValid_) ReadCurrent();
    return currentBuffer_.data();
}

char* TDataSet::EditBuffer() {
    return editBuffer_.data();
}

void TDataSet::SetReadPosition(int64_t pos) {
    // The cursor's own row is stored as -1, so that reading it goes to the edit buffer during an
    // edit and not to the older copy in the store.
    readPos_ = pos == cur_ ? -1 : pos;
}

const char* TDataSet::CalcBuffer() {
    CheckActive();
    // During a calculation the half-filled record is handed out as it is. Starting another one
    // here would recurse without end when OnCalcFields reads a calculated field.
    if (state_ == dsCalcFields || !calcLayout_) return calcBuffer_.data();
    int64_t pos = ReadPosition();
    // One row's values are kept. They are worked out again when another row is read or anything
    // has raised the change count since.
    if (pos != calcPos_ || calcChange_ != changeCount_) CalculateFields();
    return calcBuffer_.data();
}

char* TDataSet::CalcEditBuffer() {
    return calcBuffer_.data();
}

void TDataSet::CalculateFields() {
    // The row the fields read is copied: OnCalcFields may read other rows of this dataset's store meanwhile.
    calcSource_.assign(ActiveBuffer(), static_cast<size_t>(store_->Layout().RecordSize()));
    calcLayout_->ClearRecord(calcBuffer_.data());
    calcPos_ = ReadPosition();
    calcChange_ = changeCount_;
    TDataSetState saved = state_;
    // Set directly and not through SetState, which would tell the links and raise the change
    // count, making the values stale as soon as they were worked out.
    state_ = dsCalcFields;
    try {
        // Lookups come first, so that OnCalcFields can use the values they found.
        for (TField* f : fields_)
            if (f->FieldKind() == fkLookup) CalculateLookup(f);
        if (OnCalcFields) OnCalcFields(this);
    } catch (...) {
        state_ = saved;
        // A record filled only in part must not pass for a finished one; the next read calculates
        // it again.
        calcPos_ = -1;
        throw;
    }
    state_ = saved;
}

void TDataSet::CalculateLookup(TField* field) {
    TDataSet* lookup = field->LookupDataSet();
    // Leaving early keeps the null that ClearRecord put in the field. A closed lookup dataset and
    // a null key both end this way, without an error.
    if (!lookup || !lookup->Active()) return;
    for (TField* key : GetFieldList(field->KeyFields))
        if (key->IsNull()) return;
    field->SetValue(lookup->Lookup(field->LookupKeyFields, FieldValues(field->KeyFields), field->LookupResultField));
}

void TDataSet::AddField(TField* field) {
    if (std::find(fields_.begin(), fields_.end(), field) == fields_.end()) fields_.push_back(field);
}

void TDataSet::RemoveField(TField* field) {
    std::erase(fields_, field);
}

void TDataSet::FieldChanged(TField* field) {
    // Values set by lookups and OnCalcFields are not edits. Counting them would mark the record
    // modified and make the values just calculated stale.
    if (state_ == dsCalcFields) return;
    ++changeCount_;
    modified_ = true;
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}

// ---- dataset: navigation --------------------------------------------------------------------------------------------

void TDataSet::MoveTo(int64_t pos, bool notify) {
    readPos_ = -1;
    ++changeCount_;
    if (pos != cur_) {
        cur_ = pos;
        // The row copy is dropped only when the cursor really moves; a move to the same row keeps
        // it but still counts as a change.
        curValid_ = false;
    }
    if (notify) ScrollEvent();
}

void TDataSet::ScrollEvent() {
    DataEvent(deDataSetScroll, 0);
    if (AfterScroll) AfterScroll(this);
}

// Bof and Eof are set before the links hear of the move: a navigator enables its buttons from them.
void TDataSet::First() {
    CheckBrowseMode();
    bof_ = true;
    eof_ = StoredCount() == 0;
    MoveTo(0, true);
}

void TDataSet::Last() {
    CheckBrowseMode();
    int64_t count = StoredCount();
    eof_ = true;
    bof_ = count == 0;
    MoveTo(std::max<int64_t>(0, count - 1), true);
}

void TDataSet::Next() {
    MoveBy(1);
}
void TDataSet::Prior() {
    MoveBy(-1);
}

// Returns the rows really moved, negative when going back. With 10 records and the cursor at 7, a
// move by 5 aims at 12, stops at 9, sets Eof and returns 2.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int64_t count = StoredCount();
    if (count == 0) {
        bof_ = eof_ = true;
        return 0;
    }
    if (distance == 0) return 0;
    int64_t target = cur_ + distance;
    const bool wasBof = bof_, wasEof = eof_;
    if (distance > 0) {
        bof_ = false;
        // Eof needs a step beyond the last record. A move that lands exactly on it leaves Eof
        // false, so a loop that runs until Eof still handles that record.
        if (target > count - 1) {
            target = count - 1;
            eof_ = true;
        } else {
            eof_ = false;
        }
    } else {
        eof_ = false;
        if (target < 0) {
            target = 0;
            bof_ = true;
        } else {
            bof_ = false;
        }
    }
    int moved = static_cast<int>(target - cur_);
    if (moved != 0)
        MoveTo(target, true);
    else if (bof_ != wasBof || eof_ != wasEof)
        DataEvent(deDataSetScroll, 0); // a step against an end: the cursor stays, but the links learn of the end
    return moved;
}

bool TDataSet::IsEmpty() {
    CheckActive();
    return StoredCount() == 0 && state_ != dsInsert;
}

int TDataSet::RecordCount() {
    CheckActive();
    return static_cast<int>(StoredCount());
}

int TDataSet::RecNo() {
    CheckActive();
    // Numbers start at 1 and 0 means there is no record. A record being inserted has the number of
    // the place it will take.
    if (state_ != dsInsert && StoredCount() == 0) return 0;
    return static_cast<int>(cur_ + 1);
}

void TDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    int64_t count = StoredCount();
    if (count == 0) return;
    // Numbers out of range go to the nearest record: 0 gives the first, and 50 among 10 records
    // gives the last.
    MoveTo(std::clamp<int64_t>(value, 1, count) - 1, true);
    bof_ = eof_ = false;
}

// ---- dataset: editing -----------------------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (state_ == dsEdit || state_ == dsInsert) {
        // Text still held in controls goes into the fields now, which may set modified_; that is
        // why it is tested only afterwards. A record nobody changed is cancelled, so an untouched
        // insert leaves nothing in the store.
        DataEvent(deUpdateRecord, 0);
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord() {
    CheckEditing();
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::BeginInsertAt(int64_t pos, bool append) {
    readPos_ = -1;
    // The position the new record will have once posted. For Append that is the record count, one
    // past the last stored row, so the cursor must not be used to read the store now.
    cur_ = pos;
    const RecordLayout& layout = store_->Layout();
    editBuffer_.resize(static_cast<size_t>(layout.RecordSize()));
    layout.ClearRecord(editBuffer_.data());
    modified_ = false;
    bof_ = false;
    eof_ = append;
    SetState(dsInsert);
    // Comes after the state change and before the links redraw, so that they first show the record
    // with the values the handler gave it.
    if (OnNewRecord) OnNewRecord(this);
    DataEvent(deDataSetChange, 0);
    if (AfterInsert) AfterInsert(this);
    if (AfterScroll) AfterScroll(this);
}

void TDataSet::Append() {
    // Asked before CheckBrowseMode, so that a read-only dataset refuses before anything else
    // happens.
    CheckCanModify();
    CheckBrowseMode();
    BeginInsertAt(StoredCount(), true);
}

void TDataSet::Insert() {
    CheckCanModify();
    CheckBrowseMode();
    BeginInsertAt(StoredCount() == 0 ? 0 : cur_);
}

void TDataSet::Edit() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) return;
    CheckCanModify();
    // With no record to edit, the call turns into an insert and the state becomes dsInsert, not
    // dsEdit.
    if (StoredCount() == 0) return Insert();
    if (!curValid_) ReadCurrent();
    readPos_ = -1;
    // Changes go to a copy, so Cancel can simply drop it while currentBuffer_ still holds the
    // stored row.
    editBuffer_ = currentBuffer_;
    modified_ = false;
    SetState(dsEdit);
    if (AfterEdit) AfterEdit(this);
}

void TDataSet::Post() {
    CheckEditing();
    // The controls deliver their text before BeforePost runs, so the handler sees the final values
    // and can still change them or stop the posting with an exception.
    DataEvent(deUpdateRecord, 0);
    if (BeforePost) BeforePost(this);
    // If the store refuses the record, the exception leaves the state, the buffer and modified_ as
    // they were, and the user can correct the record and post again.
    if (state_ == dsEdit)
        store_->Update(cur_, editBuffer_.data());
    else
        store_->Insert(cur_, editBuffer_.data());
    // The bytes just written become the current row without being read back from the store.
    std::swap(currentBuffer_, editBuffer_);
    curValid_ = true;
    readPos_ = -1;
    modified_ = false;
    SetState(dsBrowse);
    DataEvent(deDataSetChange, 0);
    if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) return;
    bool inserting = state_ == dsInsert;
    modified_ = false;
    readPos_ = -1;
    SetState(dsBrowse);
    if (inserting) {
        int64_t count = StoredCount();
        // A cancelled append on 5 records leaves cur_ at 5, where nothing is stored, and brings it
        // back to 4. After an insert in the middle the position is valid and stays.
        cur_ = std::clamp<int64_t>(cur_, 0, std::max<int64_t>(0, count - 1));
        curValid_ = false;
        if (count == 0) bof_ = eof_ = true;
    }
    ++changeCount_;
    DataEvent(deDataSetChange, 0);
    if (AfterCancel) AfterCancel(this);
    if (inserting && AfterScroll) AfterScroll(this);
}

void TDataSet::Delete() {
    CheckActive();
    // A record that was never posted is not in the store, so dropping it is all there is to do.
    // The delete events do not run for it.
    if (state_ == dsInsert) return Cancel();
    CheckCanModify();
    if (StoredCount() == 0) Error("Cannot perform this operation on an empty dataset");
    if (BeforeDelete) BeforeDelete(this);
    // The edit is given up only after BeforeDelete, so an exception from the handler leaves it
    // going.
    if (state_ == dsEdit) SetState(dsBrowse);
    store_->Delete(cur_);
    int64_t count = StoredCount();
    // The cursor keeps its position, so the record after the deleted one becomes current. Only
    // when the last was deleted does it step back.
    if (cur_ >= count) cur_ = std::max<int64_t>(0, count - 1);
    curValid_ = false;
    readPos_ = -1;
    modified_ = false;
    bof_ = eof_ = count == 0;
    ++changeCount_;
    DataEvent(deDataSetChange, 0);
    if (AfterDelete) AfterDelete(this);
    if (AfterScroll) AfterScroll(this);
}

// ---- dataset: fields, search, bookmarks ----------------------------------------------------------------------------

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, index));
    return fields_[static_cast<size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const {
    for (TField* f : fields_)
        if (rtl::SameText(f->FieldName(), name)) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    // Unlike FindField this does not return null: Error throws, adding the table's name when the
    // store has one.
    if (!f) {
        std::string table = store_ ? store_->TableName() : std::string();
        Error(rtl::Format("Field '%s' not found", std::string(name)) +
              (table.empty() ? "" : " in table '" + table + "'"));
    }
    return f;
}

std::vector<std::string> TDataSet::GetFieldNames() const {
    std::vector<std::string> names;
    for (TField* f : fields_) names.push_back(f->FieldName());
    return names;
}

// Names are separated by semicolons, with blanks around them ignored and empty ones skipped: "A;
// B;;C" gives three fields in that order. An unknown name throws.
std::vector<TField*> TDataSet::GetFieldList(std::string_view fieldNames) const {
    std::vector<TField*> list;
    std::string_view rest = fieldNames;
    while (!rest.empty()) {
        size_t semi = rest.find(';');
        std::string name = rtl::Trim(rest.substr(0, semi));
        if (!name.empty()) list.push_back(FieldByName(name));
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    }
    return list;
}

// The columns of the key fields; search keys are data fields.
std::vector<int> TDataSet::KeyColumns(std::string_view keyFields) const {
    std::vector<int> columns;
    for (TField* f : GetFieldList(keyFields)) {
        // Calculated and lookup values are not in the stored row, which is all that FindRow looks
        // at.
        if (f->FieldKind() != fkData)
            Error(rtl::Format("Field '%s' is not a data field and cannot be searched", f->FieldName()));
        columns.push_back(f->FieldNo() - 1);
    }
    return columns;
}

// Walks the store from the first row, comparing every key as text, and returns the first position
// where all agree, or -1. The cursor is not touched. Since numbers are compared as text too, a
// partial key of 12 also finds 125.
int64_t TDataSet::FindRow(const std::vector<int>& columns, const std::vector<std::string>& keyValues,
                          unsigned options) {
    if (columns.size() != keyValues.size()) Error("Locate needs one value per key field");
    bool blind = options & loCaseInsensitive, partial = options & loPartialKey;
    // Ignoring case folds the letters of every script, the keys once and each row's texts as they are compared; a
    // partial key is the start of as many characters as it has, which folded need not be as many bytes.
    std::vector<std::string> folded;
    if (blind)
        for (const std::string& want : keyValues) folded.push_back(rtl::FoldCase(want));
    const auto& descs = store_->Layout().Fields();
    int64_t count = StoredCount();
    for (int64_t pos = 0; pos < count; ++pos) {
        const char* row = StoredRow(pos);
        bool match = true;
        for (size_t k = 0; k < columns.size() && match; ++k) {
            const std::string text = ValueText(descs[static_cast<size_t>(columns[k])], row);
            const std::string& want = keyValues[k];
            if (blind)
                match = rtl::MatchesFolded(text, folded[k], partial);
            else
                match = partial ? text.starts_with(want) : text == want;
        }
        if (match) return pos;
    }
    return -1;
}

bool TDataSet::Locate(std::string_view keyFields, const std::vector<std::string>& keyValues, unsigned options) {
    CheckBrowseMode();
    int64_t pos = FindRow(KeyColumns(keyFields), keyValues, options);
    // A failed search leaves the cursor where it was, although CheckBrowseMode has already posted
    // or cancelled a pending edit.
    if (pos < 0) return false;
    MoveTo(pos, true);
    bof_ = eof_ = false;
    return true;
}

namespace {

// A key value as the text ValueText gives a field of the type: the value is converted to the field's kind first, so
// that 7, "007" and 7.0 all find the integer 7.
std::string DataSet_KeyText(const FieldDesc& f, const rtl::Variant& v) {
    // Matches what ValueText gives for a null field, so a null key finds records where the field
    // is null.
    if (v.IsNull() || v.IsEmpty()) return {};
    switch (f.DataType) {
    case ftString: return v.AsString();
    case ftBoolean: return v.AsBoolean() ? "True" : "False";
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint: return rtl::IntToStr(v.AsInt64());
    case ftFloat:
    case ftCurrency: return rtl::FloatToStr(v.AsDouble());
    case ftBCD: return ScaledToText(v.AsCurrency().Raw);
    // The time of day is cut off, since a date column holds whole days: 45000.75 is looked for as
    // 45000. Floor goes to the earlier day for negative values too, where truncation would not.
    case ftDate: return rtl::DateToStr(std::floor(v.AsDateTime()));
    case ftTime: return rtl::TimeToStr(v.AsDateTime());
    case ftDateTime:
    case ftTimeStamp: return rtl::DateTimeToStr(v.AsDateTime());
    default: return v.AsString();
    }
}

// Element K of the values for several fields: a one-dimensional variant array with one element per field.
const rtl::Variant& DataSet_Element(const rtl::Variant& values, size_t count, size_t k) {
    if (!values.IsArray()) throw rtl::EVariantInvalidArgError(rtl::msg::SVarNotArray);
    int low = rtl::VarArrayLowBound(values, 1), high = rtl::VarArrayHighBound(values, 1);
    if (rtl::VarArrayDimCount(values) != 1 || static_cast<size_t>(high - low + 1) != count)
        throw rtl::EVariantBadIndexError(rtl::msg::SVarArrayBounds);
    // The array's lower bound need not be 0: for three fields and bounds 1 to 3, field 0 takes
    // element 1.
    return values[low + static_cast<int>(k)];
}

} // namespace

std::vector<std::string> TDataSet::KeyTexts(const std::vector<int>& columns, const rtl::Variant& keyValues) const {
    const auto& descs = store_->Layout().Fields();
    std::vector<std::string> texts;
    for (size_t k = 0; k < columns.size(); ++k) {
        // A single key field takes the value as it is; an array is expected only for two or more.
        const rtl::Variant& v = columns.size() == 1 ? keyValues : DataSet_Element(keyValues, columns.size(), k);
        texts.push_back(DataSet_KeyText(descs[static_cast<size_t>(columns[k])], v));
    }
    return texts;
}

bool TDataSet::LocateValues(std::string_view keyFields, const rtl::Variant& keyValues, unsigned options) {
    CheckBrowseMode();
    std::vector<int> columns = KeyColumns(keyFields);
    int64_t pos = FindRow(columns, KeyTexts(columns, keyValues), options);
    if (pos < 0) return false;
    MoveTo(pos, true);
    bof_ = eof_ = false;
    return true;
}

rtl::Variant TDataSet::Lookup(std::string_view keyFields, const rtl::Variant& keyValues,
                              std::string_view resultFields) {
    // CheckBrowseMode is not called, so a lookup can run in the middle of an edit without posting
    // it.
    CheckActive();
    std::vector<int> columns = KeyColumns(keyFields);
    int64_t pos = FindRow(columns, KeyTexts(columns, keyValues), 0);
    if (pos < 0) return rtl::Null();
    int64_t before = ReadPosition();
    // The found row is read by setting the read position for a moment: the cursor stays and no
    // link is told. The store position is first turned into a window position, because an insert
    // shifts the later rows.
    SetReadPosition(WindowPositionOf(pos));
    rtl::Variant result;
    try {
        result = FieldValues(resultFields);
    } catch (...) {
        // The old read position must come back after an error too, or the fields would go on
        // showing the found row.
        SetReadPosition(before);
        throw;
    }
    SetReadPosition(before);
    return result;
}

rtl::Variant TDataSet::FieldValues(std::string_view fieldNames) const {
    std::vector<TField*> list = GetFieldList(fieldNames);
    // One field gives its plain value, several give an array in the order of the names.
    if (list.size() == 1) return list[0]->Value();
    std::vector<rtl::Variant> values;
    for (TField* f : list) values.push_back(f->Value());
    return rtl::VarArrayOf(values);
}

void TDataSet::SetFieldValues(std::string_view fieldNames, const rtl::Variant& values) {
    std::vector<TField*> list = GetFieldList(fieldNames);
    if (list.size() == 1) return list[0]->SetValue(values);
    // All or nothing: the row as it was comes back when one of the fields refuses its value.
    std::string saved = editBuffer_;
    bool wasModified = modified_;
    try {
        for (size_t k = 0; k < list.size(); ++k) list[k]->SetValue(DataSet_Element(values, list.size(), k));
    } catch (...) {
        // The buffer is put back only while the record is still being edited; outside an edit it
        // does not belong to the current row.
        if (state_ == dsEdit || state_ == dsInsert) {
            editBuffer_ = saved;
            modified_ = wasModified;
            // Fields set before the failure may already have been shown or used in calculations,
            // so these are made stale and the links are told to read the whole record again.
            ++changeCount_;
            DataEvent(deRecordChange, 0);
        }
        throw;
    }
}

int64_t TDataSet::WindowPositionOf(int64_t stored) const {
    // The reverse of the shift in ActiveBuffer: with an insert at 3, stored row 3 is window row 4
    // and stored row 2 stays 2.
    return state_ == dsInsert && stored >= cur_ ? stored + 1 : stored;
}

bool TDataSet::IsLinkedTo(TDataSource* dataSource) const {
    // Follows the sources' datasets and their own sources (masters) back; a bounded walk, in case they circle.
    for (int steps = 0; dataSource && steps < 1000; ++steps) {
        TDataSet* ds = dataSource->DataSet();
        if (!ds) return false;
        if (ds == this) return true;
        dataSource = ds->DataSource();
    }
    return false;
}

namespace {

// A bookmark is the eight bytes of the record's id and not its position, so it still finds the
// record after others were added or removed. The bytes may include zeros, so its length counts and
// not a terminator.
TBookmarkStr DataSet_EncodeBookmark(uint64_t id) {
    TBookmarkStr b(sizeof id, '\0');
    std::memcpy(b.data(), &id, sizeof id);
    return b;
}

bool DataSet_DecodeBookmark(const TBookmarkStr& b, uint64_t& id) {
    // The size is checked before copying, so an empty bookmark is turned down here and id stays
    // unset.
    if (b.size() != sizeof id) return false;
    std::memcpy(&id, b.data(), sizeof id);
    return true;
}

} // namespace

TBookmarkStr TDataSet::Bookmark() {
    CheckActive();
    // During an instant read the row the fields read is the one asked about (a grid asks row by row).
    if (readPos_ >= 0 && readPos_ != cur_) {
        const int64_t stored = readPos_ - (state_ == dsInsert && readPos_ > cur_ ? 1 : 0);
        return stored >= 0 && stored < StoredCount() ? DataSet_EncodeBookmark(store_->IdAt(stored)) : TBookmarkStr();
    }
    // A record that was not posted yet has no id, so it gets an empty bookmark, as an empty
    // dataset does.
    if (state_ == dsInsert || StoredCount() == 0) return {};
    return DataSet_EncodeBookmark(store_->IdAt(cur_));
}

bool TDataSet::BookmarkValid(const TBookmarkStr& bookmark) {
    uint64_t id;
    // The order of the tests matters: a closed dataset has no store to ask, and id holds a value
    // only after decoding has worked.
    return Active() && DataSet_DecodeBookmark(bookmark, id) && store_->PositionOf(id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmarkStr& bookmark) {
    CheckBrowseMode();
    uint64_t id;
    int64_t pos = DataSet_DecodeBookmark(bookmark, id) ? store_->PositionOf(id) : -1;
    if (pos < 0) Error("Record not found or deleted");
    MoveTo(pos, true);
    bof_ = eof_ = false;
}

int TDataSet::CompareBookmarks(const TBookmarkStr& a, const TBookmarkStr& b) {
    CheckActive();
    auto position = [&](const TBookmarkStr& bm) {
        uint64_t id;
        int64_t pos = DataSet_DecodeBookmark(bm, id) ? store_->PositionOf(id) : -1;
        // A bookmark whose record cannot be found sorts after all that can, and two such bookmarks
        // compare as equal.
        return pos < 0 ? INT64_MAX : pos;
    };
    int64_t pa = position(a), pb = position(b);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

// ---- dataset: notifications -----------------------------------------------------------------------------------------

void TDataSet::DisableControls() {
    // Calls nest: the controls come back only when EnableControls has been called as often as
    // this.
    ++disableCount_;
}

void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    // Only the outermost call sends, and many held events become one refresh. The flags are
    // cleared before sending, so a handler that disables the controls again starts afresh.
    if (--disableCount_ == 0 && eventPending_) {
        eventPending_ = false;
        const bool layout = layoutPending_;
        layoutPending_ = false;
        // Goes first, because a link takes no notice of data events until this one has told it
        // that the dataset is active.
        DataEvent(deUpdateState, 0);
        // A dataset closed and opened again, or whose fields changed, while the controls were off has other fields
        // now: the controls lay themselves out anew on them rather than only redrawing their rows.
        DataEvent(layout && Active() ? deLayoutChange : deDataSetChange, 0);
    }
}

void TDataSet::SendDataEvent(TDataEvent event, intptr_t info) {
    // These two pass even while the controls are off: posting depends on them to bring text from
    // the controls into the record, and that cannot be made up for later.
    if (disableCount_ > 0 && event != deUpdateRecord && event != deCheckBrowseMode) {
        eventPending_ = true;
        if (event == deLayoutChange || (event == deUpdateState && state_ == dsInactive)) layoutPending_ = true;
        return;
    }
    // Walks a copy of the list, since a source may be attached or removed by what the event sets
    // off.
    for (TDataSource* s : std::vector<TDataSource*>(sources_)) s->DataEvent(event, info);
}

void TDataSet::AddDataSource(TDataSource* source) {
    // Added once only, so that an event does not reach the same source twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) {
    std::erase(sources_, source);
}

// ---- data sources --------------------------------------------------------------------------------------------------

TDataSource::TDataSource(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

void TDataSource::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("AutoEdit", &TDataSource::AutoEdit).Default(true);
    p.Prop("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    p.Prop("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
    p.Prop("OnDataChange", &TDataSource::OnDataChange);
    p.Prop("OnStateChange", &TDataSource::OnStateChange);
    p.Prop("OnUpdateData", &TDataSource::OnUpdateData);
}

void TDataSource::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    vcl::TComponent::Notification(AComponent, Operation);
    if (Operation == vcl::opRemove && AComponent == dataSet_) SetDataSet(nullptr);
}

TDataSource::~TDataSource() {
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->DataSourceFreed();
    if (dataSet_) dataSet_->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) {
        dataSet_->RemoveDataSource(this);
        RemoveFreeNotification(dataSet_);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->AddDataSource(this);
        FreeNotification(dataSet_);
    }
    DataEvent(deUpdateState, 0);
    // A link that was active before and still is finds nothing new in deUpdateState. This second
    // event makes it fit its window to the other dataset's rows.
    if (dataSet_ && dataSet_->Active()) DataEvent(deDataSetChange, 0);
}

void TDataSource::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // Sent straight to the links, whose Active depends on Enabled, so they see themselves switched
    // on or off. OnStateChange does not run, as the dataset's state is the same.
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->DataEvent(deUpdateState, 0);
}

void TDataSource::DataSetFreed() {
    if (dataSet_) RemoveFreeNotification(dataSet_);
    // Cleared before the event goes out, so the links find no dataset and become inactive instead
    // of reading one that is being destroyed.
    dataSet_ = nullptr;
    DataEvent(deUpdateState, 0);
}

void TDataSource::AddLink(TDataLink* link) {
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
    std::erase(links_, link);
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info) {
    // Even a disabled source passes on deUpdateState, or its links would not learn that they have
    // become inactive.
    if (!enabled_ && event != deUpdateState) return;
    for (TDataLink* l : std::vector<TDataLink*>(links_)) l->DataEvent(event, info);
    switch (event) {
    case deUpdateState: OnStateChange(this); break;
    // Here info carries the changed field; the whole-record events below pass null instead.
    case deFieldChange: OnDataChange(this, reinterpret_cast<TField*>(info)); break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: OnDataChange(this, nullptr); break;
    case deUpdateRecord: OnUpdateData(this); break;
    default: break;
    }
}

// ---- data links ----------------------------------------------------------------------------------------------------

TDataLink::~TDataLink() {
    if (dataSource_) dataSource_->RemoveLink(this);
}

bool TDataLink::ExecuteAction(vcl::TBasicAction* Action) {
    if (!Action || !dataSource_ || !Action->HandlesTarget(dataSource_)) return false;
    Action->ExecuteTarget(dataSource_);
    return true;
}

bool TDataLink::UpdateAction(vcl::TBasicAction* Action) {
    if (!Action || !dataSource_ || !Action->HandlesTarget(dataSource_)) return false;
    Action->UpdateTarget(dataSource_);
    return true;
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->RemoveLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->AddLink(this);
    DataEvent(deUpdateState, 0);
}

bool TDataLink::Active() const {
    TDataSet* ds = DataSet();
    return ds && dataSource_->Enabled() && ds->Active();
}

bool TDataLink::Editing() const {
    TDataSet* ds = DataSet();
    return Active() && (ds->State() == dsEdit || ds->State() == dsInsert);
}

bool TDataLink::Edit() {
    // Only a dataset in dsBrowse is put into edit, which rules out the middle of a calculation.
    // The result tells whether the record is being edited now, also when it already was.
    if (!ReadOnly && Active() && !Editing() && dataSource_->AutoEdit && DataSet()->State() == dsBrowse)
        DataSet()->Edit();
    return Editing();
}

int TDataLink::MoveBy(int distance) {
    return Active() ? DataSet()->MoveBy(distance) : 0;
}

void TDataLink::SetBufferCount(int value) {
    bufferCount_ = std::max(1, value);
    if (Active()) SyncWindow(false);
}

int TDataLink::RecordCount() const {
    if (!Active()) return 0;
    // Rows the window really shows: with 12 rows, first_ at 8 and room for 10, there are 4.
    int64_t rows = DataSet()->WindowRowCount() - first_;
    return static_cast<int>(std::clamp<int64_t>(rows, 0, bufferCount_));
}

int TDataLink::ActiveRecord() const {
    if (!Active()) return 0;
    return static_cast<int>(DataSet()->ReadPosition() - first_);
}

void TDataLink::SetActiveRecord(int value) {
    // Only changes which row the fields read; the cursor does not move. A caller going through
    // rows has to set the old value again afterwards.
    if (Active()) DataSet()->SetReadPosition(first_ + value);
}

// Moves the window so that the cursor is inside it and returns how far first_ went, which a grid
// can use to scroll its picture. Positive means that the rows moved up.
int TDataLink::SyncWindow(bool keepActive) {
    int64_t old = first_;
    if (!Active()) {
        first_ = 0;
        return 0;
    }
    TDataSet* ds = DataSet();
    int64_t count = ds->WindowRowCount();
    int64_t cur = ds->CursorPosition();
    if (keepActive) {
        // The cursor keeps its row of the window where it can (a change, not a scroll).
        first_ = cur - std::clamp<int64_t>(lastActive_, 0, bufferCount_ - 1);
    } else {
        // On a scroll the window moves as little as possible: with 5 rows from 0 and the cursor
        // going to 7, first_ becomes 3 and the cursor stands on the bottom row.
        if (cur < first_) first_ = cur;
        if (cur >= first_ + bufferCount_) first_ = cur - bufferCount_ + 1;
    }
    // Leaves no blank rows at the bottom while there are rows above to show: 6 rows in a window of
    // 5 allow first_ to be 1 at most. With fewer rows than room, the window starts at 0.
    first_ = std::min(first_, std::max<int64_t>(0, count - bufferCount_));
    first_ = std::max<int64_t>(first_, 0);
    // Taken after the limits have been applied, so that the next change keeps the row where the
    // cursor really stands.
    lastActive_ = cur - first_;
    return static_cast<int>(first_ - old);
}

void TDataLink::DataEvent(TDataEvent event, intptr_t info) {
    switch (event) {
    case deUpdateState: {
        bool active = Active();
        // The event says only that something may have changed, so the last known value is
        // compared. It is stored before ActiveChanged runs, so an event arriving from inside the
        // handler does not report the same change again.
        if (active != wasActive_) {
            wasActive_ = active;
            first_ = 0;
            lastActive_ = 0;
            if (active) SyncWindow(false);
            ActiveChanged();
        }
        bool editing = Editing();
        if (editing != wasEditing_) {
            wasEditing_ = editing;
            EditingChanged();
        }
        break;
    }
    case deDataSetChange:
        // The remembered state is asked and not Active(), so a link gets no data events before its
        // ActiveChanged has run.
        if (!wasActive_) break;
        SyncWindow(true);
        DataSetChanged();
        break;
    case deDataSetScroll:
        if (!wasActive_) break;
        DataSetScrolled(SyncWindow(false));
        break;
    case deLayoutChange:
        if (!wasActive_) break;
        SyncWindow(true);
        LayoutChanged();
        break;
    case deFieldChange:
    case deRecordChange:
        if (wasActive_) RecordChanged(reinterpret_cast<TField*>(info));
        break;
    case deUpdateRecord:
        if (wasActive_) UpdateData();
        break;
    case deCheckBrowseMode:
        if (wasActive_) CheckBrowseMode();
        break;
    case deFocusControl:
        if (wasActive_) FocusControl(reinterpret_cast<TField**>(info));
        break;
    default: break;
    }
}

// ---- field data links ----------------------------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(std::string_view name) {
    if (name == fieldName_) return;
    fieldName_ = name;
    UpdateField();
}

void TFieldDataLink::UpdateField() {
    // A field is held only while the link is active, because default fields are destroyed when the
    // dataset closes. Otherwise the link has none.
    if (Active() && !fieldName_.empty())
        SetField(GetFieldProperty(DataSet(), Control, fieldName_));
    else
        SetField(nullptr);
}

void TFieldDataLink::SetField(TField* field) {
    if (field == field_) return;
    field_ = field;
    // Whether the link may edit depends on its field, so this is worked out again before the new
    // field's value is shown.
    EditingChanged();
    RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const {
    return !ReadOnly && field_ && field_->CanModify();
}

bool TFieldDataLink::Edit() {
    if (CanModify()) TDataLink::Edit();
    // The result is the link's own flag, which the events set off by the dataset's change of state
    // bring up to date. It stays false when the field cannot be modified, even if the dataset is
    // being edited.
    return editing_;
}

void TFieldDataLink::SetEditing(bool value) {
    if (value == editing_) return;
    editing_ = value;
    // Starting or ending an edit leaves no change waiting in the control.
    modified_ = false;
    OnEditingChange(this);
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
    OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
    SetEditing(TDataLink::Editing() && CanModify());
}

void TFieldDataLink::FocusControl(TField** field) {
    // The request is shared by all links through one pointer. The first whose control can take the
    // focus sets it to null before focusing, so later links see that it has been dealt with.
    if (!*field || *field != field_) return;
    auto* control = dynamic_cast<vcl::TWinControl*>(Control);
    if (control && control->CanFocus()) {
        *field = nullptr;
        control->SetFocus();
    }
}

void TFieldDataLink::LayoutChanged() {
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field) {
    // Null means the whole record, which concerns every link; a change to another field is
    // ignored.
    if (field && field != field_) return;
    OnDataChange(this);
    // Cleared after the handler, since the control now shows the field's value and has nothing of
    // its own to write back, even if filling it marked the link as modified.
    modified_ = false;
}

void TFieldDataLink::UpdateData() {
    // Only a control the user changed writes to its field, so an untouched one does not turn the
    // record into a modified one.
    if (!modified_) return;
    if (field_) OnUpdateData(this);
    // Not reached when OnUpdateData throws, so text the field refused still counts as waiting and
    // is tried again next time.
    modified_ = false;
}

} // namespace db
