// Datasets, fields, data sources and data links: the framework's data-access model that every window and builder
// reads and writes tables through. A dataset is a cursor over one table storage (RecordStore.h): SQLite files for
// the "lottery data" and "wheels" databases, fixed-record files for ticket tables (DBTables.h chooses which).
//
// The model kept from the framework:
// - Navigation: First/Next/Prior/Last/MoveBy, Eof/Bof, RecNo (1-based, read and write), RecordCount; RecordCount and
//   RecNo jumps never walk the table.
// - Editing: Append/Insert/Edit/Post/Delete/Cancel. Insert puts the new row before the current one in stored order;
//   Append, Insert and moving post a modified pending row first (CheckBrowseMode) and drop an unmodified one; Close
//   drops a pending row, modified or not, as the framework does (a window that closes on a pending row posts it).
// - Fields: default fields made at Open in table order; AsString/AsInteger/AsDateTime/Text/DisplayText; char(n)
//   cuts longer texts silently, a date field takes "m/d/yyyy" text (empty text is null, other text raises
//   "'%s' is not a valid date").
// - Bookmarks: strings naming a row; they stay valid and keep the stored order across inserts and deletes of other
//   rows while the dataset is open.
// - Data sources and data links with a record buffer window: a link asks for BufferCount rows; its window follows
//   the cursor (DataSetScrolled gets how many rows the window moved, positive toward the end), and setting its
//   ActiveRecord makes the fields read that window row without moving the cursor ("instant read").
// - DisableControls/EnableControls nest; while disabled no link or data source hears anything, and the last
//   EnableControls tells them the dataset changed.
// - Components: datasets, fields and data sources are components with the framework's ownership; a dataset owns
//   its default fields (made at Open, freed at Close). A data source that is freed or whose dataset is freed lets
//   go of the other; Active is published and applied after loading.
// Not here: SQL text and table files (DBTables.h), the storages (SqliteTable, FixedRecordTable).
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// ---- errors ------------------------------------------------------------------------------------------------------

// Dataset and field errors: closed dataset, not editing, unknown field, read-only dataset.
class EDatabaseError : public rtl::Exception {
    using rtl::Exception::Exception;
};
// Engine errors: tables, files, aliases and SQL.
class EDBEngineError : public EDatabaseError {
    using EDatabaseError::EDatabaseError;
};
// A table file that is damaged (cut short, overwritten, not a table file at all): the message names the table and
// its file. Derived tables are rebuilt from their sources; the user's own tables are refused.
class EDBTableDamaged : public EDBEngineError {
    using EDBEngineError::EDBEngineError;
};

// ---- types -------------------------------------------------------------------------------------------------------

// The framework's field types. Tables hold ftString (char(n)), ftDate and ftInteger; the other names exist for code
// that switches on a field's type.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd
};

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening
};

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

// A bookmark names one row of an open dataset; empty means none.
using TBookmarkStr = std::string;

class TDataSet;
class TDataSource;
class TDataLink;
class RecordStore;
struct FieldDesc;

// ---- fields ------------------------------------------------------------------------------------------------------

class TField;
// A field's text as typed, before it is converted and stored: the handler checks it and stores it (or raises).
using TFieldSetTextEvent = vcl::TEvent<void(TField* Sender, const std::string& Text)>;

class TField : public vcl::TComponent {
    VCL_CLASS(TField, vcl::TComponent)
public:
    // A default field of the dataset (its owner) for field Index of the table.
    TField(TDataSet* dataSet, int index, const FieldDesc& desc);

    TDataSet* DataSet() const { return dataSet_; }
    const std::string& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    TFieldKind FieldKind() const { return fkData; }
    int Size() const { return size_; } // char(n): n; 0 otherwise
    int Index() const { return index_; }
    int FieldNo() const { return index_ + 1; }

    // Presentation, kept while the dataset is open.
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(std::string_view label) { displayLabel_ = label; }
    std::string DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const { return displayWidth_; } // characters
    void SetDisplayWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Required() const { return false; }
    std::string EditMask() const { return {}; }
    bool CanModify() const;
    // Whether an editor should accept the character for this field.
    bool IsValidChar(char c) const;

    // Values of the row the dataset's fields read (the current row, or a window row during an instant read).
    bool IsNull() const;
    std::string AsString() const;
    int AsInteger() const;             // char(n): StrToInt of the text ("'%s' is not a valid integer value"); null 0
    rtl::TDateTime AsDateTime() const; // date: the date, null 0; char(n): StrToDate of the text
    std::string Text() const { return AsString(); }
    std::string DisplayText() const { return AsString(); }

    // Writes need the dataset in edit or insert state.
    void SetAsString(std::string_view value);
    void SetAsInteger(int value);
    void SetAsDateTime(rtl::TDateTime value);
    // The text an editor typed: OnSetText when assigned, else SetAsString. Editors (grids, edits) write through it.
    void SetText(std::string_view value) {
        if (OnSetText)
            OnSetText(this, std::string(value));
        else
            SetAsString(value);
    }
    TFieldSetTextEvent OnSetText;
    void Clear();
    // Asks the controls showing this field to take the focus (their link's FocusControl).
    void FocusControl();

private:
    const char* Data() const;
    char* EditData();
    const FieldDesc& Desc() const;
    void Changed();

    TDataSet* dataSet_;
    int index_;
    std::string fieldName_;
    TFieldType dataType_;
    int size_;
    int offset_;
    int width_;
    std::string displayLabel_;
    int displayWidth_;
    TAlignment alignment_;
    bool readOnly_ = false;
    bool visible_ = true;
};

// ---- datasets ----------------------------------------------------------------------------------------------------

using TDataSetNotifyEvent = vcl::TEvent<void(TDataSet* DataSet)>;

class TDataSet : public vcl::TComponent {
    VCL_CLASS(TDataSet, vcl::TComponent)
public:
    explicit TDataSet(vcl::TComponent* AOwner);
    ~TDataSet() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // Opening and closing.
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool value); // while loading, kept for Loaded
    void Loaded() override;
    TDataSetState State() const { return state_; }
    // Reads the table again, keeping the current row when it still exists.
    void Refresh();

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // how far it moved
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty();
    int RecordCount();
    int RecNo();              // 1-based; 0 on an empty dataset
    void SetRecNo(int value); // clamped to the rows there are
    bool IsSequenced() const { return true; }

    // Editing.
    bool CanModify() const;
    bool Modified() const { return modified_; }
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified pending row, drops an unmodified one.
    void CheckBrowseMode();
    // Lets the links write their pending edits into the row (UpdateData).
    void UpdateRecord();
    void UpdateCursorPos() {}

    // Fields.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;                  // "List index out of bounds (%d)" outside
    TField* FieldByName(std::string_view name) const; // "Field '%s' not found"
    TField* FindField(std::string_view name) const;   // nullptr when absent
    std::vector<std::string> GetFieldNames() const;
    bool Locate(std::string_view keyFields, const std::vector<std::string>& keyValues, unsigned options);

    // Bookmarks.
    TBookmarkStr Bookmark();
    void SetBookmark(const TBookmarkStr& bookmark) { GotoBookmark(bookmark); }
    TBookmarkStr GetBookmark() { return Bookmark(); }
    void GotoBookmark(const TBookmarkStr& bookmark); // EDatabaseError "Record not found" when invalid
    bool BookmarkValid(const TBookmarkStr& bookmark);
    // <0, 0, >0 in the dataset's row order; an invalid or empty bookmark sorts after every valid one.
    int CompareBookmarks(const TBookmarkStr& a, const TBookmarkStr& b);

    // Controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Events.
    TDataSetNotifyEvent AfterOpen, BeforeClose, AfterClose, AfterInsert, AfterEdit, BeforePost, AfterPost, AfterCancel,
        BeforeDelete, AfterDelete, AfterScroll, OnNewRecord;

    // ---- used by fields, data sources and links ----
    // The row the fields read: the edit buffer, the current row, or a window row during an instant read.
    const char* ActiveBuffer();
    char* EditBuffer();
    const RecordStore* Store() const { return store_.get(); }
    // Ends the store's batch of derived writes (they reach the file).
    void FlushWrites();
    void FieldChanged(TField* field);
    void DataEvent(TDataEvent event, intptr_t info) {
        if (!sources_.empty()) SendDataEvent(event, info); // a dataset nobody watches pays nothing per row
    }
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    // Absolute cursor position (0-based, counting an unposted inserted row) and the rows a link window can show.
    int64_t CursorPosition() const { return cur_; }
    int64_t WindowRowCount();
    // Instant read: the fields read the row at the absolute position (-1: the cursor row again).
    void SetReadPosition(int64_t pos);
    int64_t ReadPosition() const { return readPos_ < 0 ? cur_ : readPos_; }

protected:
    // The storage for Open; raises the engine's error when the table cannot be opened.
    virtual std::unique_ptr<RecordStore> OpenStore() = 0;
    // Called after Close released the store (a query ends its database's batch here).
    virtual void StoreClosed() {}
    void CheckActive() const;
    [[noreturn]] void Error(std::string_view message) const;

private:
    friend class TField;
    void CheckEditing() const;
    void CheckCanModify() const;
    int64_t StoredCount();
    const char* StoredRow(int64_t pos);
    void MoveTo(int64_t pos, bool notify);
    void BeginInsertAt(int64_t pos);
    void SetState(TDataSetState state);
    void ScrollEvent();
    void ReadCurrent();
    void SendDataEvent(TDataEvent event, intptr_t info);

    std::unique_ptr<RecordStore> store_;
    std::vector<vcl::TObjectPtr<TField>> fields_;
    std::vector<TDataSource*> sources_;
    TDataSetState state_ = dsInactive;
    int64_t cur_ = 0;      // current row; during dsInsert the place of the unposted row
    int64_t readPos_ = -1; // instant-read row, -1 none
    bool bof_ = true, eof_ = true;
    bool modified_ = false;
    std::string editBuffer_;
    std::string currentBuffer_; // copy of the current row, valid when curValid_
    bool curValid_ = false;
    int disableCount_ = 0;
    bool eventPending_ = false;
    bool streamedActive_ = false;
};

// ---- data sources and links --------------------------------------------------------------------------------------

using TDataChangeEvent = vcl::TEvent<void(vcl::TObject* Sender, TField* Field)>;

class TDataSource : public vcl::TComponent {
    VCL_CLASS(TDataSource, vcl::TComponent)
public:
    explicit TDataSource(vcl::TComponent* AOwner = nullptr);
    ~TDataSource() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool AutoEdit = true;
    TDataSetState State() const { return dataSet_ && enabled_ ? dataSet_->State() : dsInactive; }
    // Called on every scroll, row change, field change and dataset change (field is set for a field change only).
    TDataChangeEvent OnDataChange;
    vcl::TNotifyEvent OnStateChange;
    vcl::TNotifyEvent OnUpdateData;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // ---- used by datasets and links ----
    void DataEvent(TDataEvent event, intptr_t info);
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void DataSetFreed(); // the dataset is going away

private:
    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<TDataLink*> links_;
};

// A control's tie to a data source. Subclasses override the notifications they care about.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }
    bool Active() const;
    bool ReadOnly = false;
    bool Editing() const;
    bool Edit(); // puts the dataset in edit state unless read-only; whether it is editing afterwards
    int MoveBy(int distance);

    // The record buffer window: BufferCount rows around the cursor.
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int value);
    int RecordCount() const;                       // rows now in the window
    int ActiveRecord() const;                      // the cursor's row within the window (or the instant-read row)
    void SetActiveRecord(int value);               // instant read of window row Value
    int64_t FirstRecord() const { return first_; } // absolute position of the window's first row

    // ---- used by data sources ----
    void DataEvent(TDataEvent event, intptr_t info);
    void DataSourceFreed() { dataSource_ = nullptr; }

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance) {
        (void)distance;
        DataSetChanged();
    }
    virtual void FocusControl(TField** field) { (void)field; }
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* field) { (void)field; }
    virtual void UpdateData() {}

private:
    // Moves the window to hold the cursor; keepActive keeps the cursor's row in the window where it can.
    int SyncWindow(bool keepActive);
    TDataSource* dataSource_ = nullptr;
    int bufferCount_ = 1;
    int64_t first_ = 0;
    int64_t lastActive_ = 0;
    bool wasActive_ = false;
    bool wasEditing_ = false;
};

} // namespace db
