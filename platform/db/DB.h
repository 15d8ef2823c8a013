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
//   EnableControls tells them the dataset changed (its layout changed, when it was closed or its fields changed
//   meanwhile).
// - Components: datasets, fields and data sources are components with the framework's ownership; a dataset owns
//   its default fields (made at Open, freed at Close). A data source that is freed or whose dataset is freed lets
//   go of the other; Active is published and applied after loading.
// Not here: SQL text and table files (DBTables.h), the storages (SqliteTable, FixedRecordTable).
//
// Sources: DB.cpp (datasets, data sources and links), DB_Fields.cpp (the field classes).
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Classes.h"

#include <concepts>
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

// The framework's field types. SQLite tables hold ftString (char(n)), ftDate, ftTime, ftDateTime, ftTimeStamp,
// ftSmallint, ftInteger, ftWord, ftLargeint, ftBoolean, ftFloat, ftCurrency and ftBCD; ticket tables ftString, ftDate
// and ftInteger. The other names exist for code that switches on a field's type.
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
class RecordLayout;

// A field's place in a record (RecordStore.h): its column, type and the slice of the record it takes.
struct FieldDesc {
    std::string Name;
    TFieldType DataType = ftString;
    int Size = 0;      // char(n): n; numeric(p,s): s (decimal places); 0 for the other types
    int Offset = 0;    // in the record
    int Width = 0;     // bytes in the record
    int Precision = 0; // numeric(p,s): p
};

// ---- fields ------------------------------------------------------------------------------------------------------

class TField;
// A field's text as typed, before it is converted and stored: the handler checks it and stores it (or raises).
using TFieldSetTextEvent = vcl::TEvent<void(TField* Sender, const std::string& Text)>;

// One column of a dataset, or a calculated or lookup value beside its columns. A dataset that has no fields of its
// own when it opens makes default fields (one per column, of the class its type calls for, owned by the dataset and
// freed at Close). Fields made by hand (persistent fields) are given a name, a kind and a dataset while the dataset
// is closed; then the dataset makes no default fields and binds each data field to its column by name at Open.
//
// Values: AsString/AsInteger/AsLargeInt/AsFloat/AsCurrency/AsBoolean/AsDateTime and Value (a variant: Null for
// null, else the kind of the class) read and write the value of the row the dataset's fields read; Text is the edit
// text, DisplayText the text a grid shows (both through the field's formats). A text or number the field cannot take
// raises (EConvertError for text that is no value of the type, EDatabaseError
// "%s is not a valid value for field '%s'. The allowed range is %s to %s" for a value out of range, EDatabaseError
// "Cannot access field '%s' as type %s" for a kind of access the class has not, the variant's conversion error for a
// variant that does not convert to the class's kind) and leaves the row as it was.
// Null reads as the empty text, 0, False and the zero date.
class TField : public vcl::TComponent {
    VCL_CLASS(TField, vcl::TComponent)
public:
    explicit TField(vcl::TComponent* AOwner = nullptr);
    ~TField() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // Identity; the setters need the dataset closed.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string_view name);
    TFieldType DataType() const { return dataType_; }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind);
    bool Calculated() const { return fieldKind_ == fkCalculated; }
    bool Lookup() const { return fieldKind_ == fkLookup; }
    int Size() const { return size_; }       // char(n): n; numeric(p,s): s; 0 otherwise
    int Index() const;                       // place in the dataset's field list, -1 without a dataset
    int FieldNo() const { return fieldNo_; } // the column (from 1) while open; 0 for calculated and lookup fields

    // A lookup field shows LookupResultField of the LookupDataSet row whose LookupKeyFields equal this dataset's
    // KeyFields (names separated by ";"); null when there is none or LookupDataSet is closed.
    TDataSet* LookupDataSet() const { return lookupDataSet_; }
    void SetLookupDataSet(TDataSet* dataSet);
    std::string KeyFields;
    std::string LookupKeyFields;
    std::string LookupResultField;

    // Presentation, kept while the dataset is open (and over Close for persistent fields).
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(std::string_view label) { displayLabel_ = label; }
    std::string DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const { return displayWidth_ >= 0 ? displayWidth_ : DefaultWidth(); } // characters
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
    // Whether an editor should accept the character (a whole character, not a byte of its UTF-8 form) for this
    // field: any character for a text field; the kinds that read numbers and dates take only some ASCII ones.
    virtual bool IsValidChar(char32_t c) const;

    // Values of the row the dataset's fields read (the current row, or a window row during an instant read).
    bool IsNull() const;
    std::string AsString() const {
        if (fieldKind_ == fkData && dataType_ == ftString) return std::string(StoredText());
        return GetAsString();
    }
    int AsInteger() const { return GetAsInteger(); }
    int64_t AsLargeInt() const { return GetAsLargeInt(); }
    double AsFloat() const { return GetAsFloat(); }
    bool AsBoolean() const { return GetAsBoolean(); }
    rtl::TDateTime AsDateTime() const { return GetAsDateTime(); }
    rtl::Currency AsCurrency() const { return GetAsCurrency(); }
    rtl::Variant Value() const { return IsNull() ? rtl::Null() : GetAsVariant(); }
    rtl::Variant AsVariant() const { return Value(); }
    std::string Text() const { return GetText(false); }
    std::string DisplayText() const { return GetText(true); }

    // Writes need the dataset in edit or insert state (calculated and lookup fields: inside OnCalcFields).
    void SetAsString(std::string_view value) {
        if (dataType_ == ftString)
            StoreText(value);
        else
            StoreString(value);
    }
    void SetAsInteger(int value) { StoreLargeInt(value); }
    void SetAsLargeInt(int64_t value) { StoreLargeInt(value); }
    void SetAsFloat(double value) { StoreFloat(value); }
    void SetAsBoolean(bool value) { StoreBoolean(value); }
    void SetAsDateTime(rtl::TDateTime value) { StoreDateTime(value); }
    void SetAsCurrency(rtl::Currency value) { StoreCurrency(value); }
    // Null and Unassigned clear the field; another value is converted to the class's kind first.
    void SetValue(const rtl::Variant& value);
    void SetAsVariant(const rtl::Variant& value) { SetValue(value); }
    // The text an editor typed: OnSetText when assigned, else SetAsString. Editors (grids, edits) write through it.
    void SetText(std::string_view value) {
        if (OnSetText)
            OnSetText(this, std::string(value));
        else
            SetAsString(value);
    }
    TFieldSetTextEvent OnSetText;
    void Clear();
    // Takes the value of another field (of any class), converting as the value's kind asks; null stays null.
    void AssignValue(const TField& source);
    // Asks the controls showing this field to take the focus (their link's FocusControl).
    void FocusControl();

    // ---- used by the dataset ----
    void Bind(const FieldDesc& desc, int fieldNo, bool calcSlot); // fieldNo 0 for calculated and lookup fields
    void Unbind();
    void DataSetFreed() { dataSet_ = nullptr; }
    const FieldDesc& Desc() const;

protected:
    // Per class: the value as each kind of access reads it (the row is not null unless the class checks) and how a
    // value of each kind is stored. The base raises "Cannot access field '%s' as type %s".
    virtual std::string GetAsString() const;
    virtual int GetAsInteger() const;
    virtual int64_t GetAsLargeInt() const;
    virtual double GetAsFloat() const;
    virtual bool GetAsBoolean() const;
    virtual rtl::TDateTime GetAsDateTime() const;
    virtual rtl::Currency GetAsCurrency() const { return rtl::Currency::FromDouble(GetAsFloat()); }
    virtual rtl::Variant GetAsVariant() const;           // not null
    virtual void SetVarValue(const rtl::Variant& value); // neither Null nor Unassigned
    virtual std::string GetText(bool displayText) const {
        (void)displayText;
        return AsString();
    }
    virtual void StoreString(std::string_view value);
    virtual void StoreLargeInt(int64_t value);
    virtual void StoreFloat(double value);
    virtual void StoreBoolean(bool value);
    virtual void StoreDateTime(rtl::TDateTime value);
    virtual void StoreCurrency(rtl::Currency value) { StoreFloat(value.ToDouble()); }
    virtual int DefaultWidth() const { return 10; }

    // The class's type, set by the constructors of the field classes.
    void SetDataType(TFieldType type) { dataType_ = type; }
    void SetSizeValue(int size) { size_ = size; }
    void InitAlignment(TAlignment a) { alignment_ = a; }
    // The field's slice of the row it reads, and of the row being edited (checks the state and ReadOnly).
    const char* Data() const;
    char* EditData();
    std::string_view StoredText() const;
    void StoreText(std::string_view value);
    void Changed();
    // The framework's errors, naming this field.
    [[noreturn]] void AccessError(const char* typeName) const;
    [[noreturn]] void RangeError(const std::string& value, const std::string& min, const std::string& max) const;
    [[noreturn]] void ConvertError(const char* what, std::string_view text) const; // what: "integer", ...
    void PropertyChanged(bool layout);

private:
    void CheckInactive() const;
    void CheckDataSet() const;

    TDataSet* dataSet_ = nullptr;
    TDataSet* lookupDataSet_ = nullptr;
    std::string fieldName_;
    TFieldType dataType_ = ftUnknown;
    TFieldKind fieldKind_ = fkData;
    int size_ = 0;
    int fieldNo_ = 0;
    FieldDesc desc_;
    bool calcSlot_ = false;
    std::string displayLabel_;
    int displayWidth_ = -1; // -1: the class's default
    TAlignment alignment_ = taLeftJustify;
    bool readOnly_ = false;
    bool visible_ = true;
};

// char(n): the text as stored; longer texts are cut at n bytes (never inside a UTF-8 sequence).
class TStringField : public TField {
    VCL_CLASS(TStringField, TField)
public:
    explicit TStringField(vcl::TComponent* AOwner = nullptr);
    // The size of a calculated or lookup text (a data field takes its column's size at Open); default 20.
    void SetSize(int size) { SetSizeValue(size); }

protected:
    std::string GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    bool GetAsBoolean() const override; // the text starts with T or Y (any case)
    rtl::TDateTime GetAsDateTime() const override;
    rtl::Currency GetAsCurrency() const override;
    rtl::Variant GetAsVariant() const override { return GetAsString(); }
    void SetVarValue(const rtl::Variant& value) override { StoreText(value.AsString()); }
    void StoreString(std::string_view value) override { StoreText(value); }
    void StoreCurrency(rtl::Currency value) override;
    void StoreLargeInt(int64_t value) override;
    void StoreFloat(double value) override;
    void StoreBoolean(bool value) override; // "T" or "F"
    void StoreDateTime(rtl::TDateTime value) override;
    int DefaultWidth() const override { return Size(); }
};

// Numbers: right-aligned; DisplayFormat (the grid's text) and EditFormat (the edit text; DisplayFormat when empty)
// are FormatFloat patterns; empty, the class's own form.
class TNumericField : public TField {
    VCL_CLASS(TNumericField, TField)
public:
    explicit TNumericField(vcl::TComponent* AOwner = nullptr);
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string_view format);
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(std::string_view format);
    bool IsValidChar(char32_t c) const override; // digits and signs

protected:
    // The pattern for the text asked for; empty for the class's own form.
    const std::string& FormatFor(bool displayText) const {
        return displayText || editFormat_.empty() ? displayFormat_ : editFormat_;
    }

private:
    std::string displayFormat_, editFormat_;
};

// smallint, integer and word columns (32-bit storage). MinValue and MaxValue both 0 mean the type's own range.
class TIntegerField : public TNumericField {
    VCL_CLASS(TIntegerField, TNumericField)
public:
    explicit TIntegerField(vcl::TComponent* AOwner = nullptr);
    int MinValue() const { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }

protected:
    std::string GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override { return GetAsInteger(); }
    double GetAsFloat() const override { return GetAsInteger(); }
    rtl::Variant GetAsVariant() const override;
    void SetVarValue(const rtl::Variant& value) override { StoreLargeInt(value.AsInt64()); }
    std::string GetText(bool displayText) const override;
    void StoreString(std::string_view value) override;
    void StoreLargeInt(int64_t value) override;
    void StoreFloat(double value) override; // rounded half to even
    int DefaultWidth() const override { return 11; }
    void SetTypeRange(int low, int high) { typeMin_ = low, typeMax_ = high; }

private:
    int minValue_ = 0, maxValue_ = 0;
    int typeMin_ = INT32_MIN + 1, typeMax_ = INT32_MAX; // INT32_MIN is the stored null
};

class TSmallintField : public TIntegerField {
    VCL_CLASS(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(vcl::TComponent* AOwner = nullptr);

protected:
    int DefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    VCL_CLASS(TWordField, TIntegerField)
public:
    explicit TWordField(vcl::TComponent* AOwner = nullptr);
    bool IsValidChar(char32_t c) const override; // no minus sign

protected:
    int DefaultWidth() const override { return 5; }
};

// largeint (bigint) columns. MinValue and MaxValue both 0 mean no limit.
class TLargeintField : public TNumericField {
    VCL_CLASS(TLargeintField, TNumericField)
public:
    explicit TLargeintField(vcl::TComponent* AOwner = nullptr);
    int64_t MinValue() const { return minValue_; }
    void SetMinValue(int64_t value) { minValue_ = value; }
    int64_t MaxValue() const { return maxValue_; }
    void SetMaxValue(int64_t value) { maxValue_ = value; }

protected:
    std::string GetAsString() const override;
    int GetAsInteger() const override; // EConvertError beyond the 32-bit range
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override { return static_cast<double>(GetAsLargeInt()); }
    rtl::Variant GetAsVariant() const override { return GetAsLargeInt(); }
    void SetVarValue(const rtl::Variant& value) override { StoreLargeInt(value.AsInt64()); }
    std::string GetText(bool displayText) const override;
    void StoreString(std::string_view value) override;
    void StoreLargeInt(int64_t value) override;
    void StoreFloat(double value) override;
    int DefaultWidth() const override { return 20; }

private:
    int64_t minValue_ = 0, maxValue_ = 0;
};

// float columns. Without a format the text is the general form with Precision significant digits, or with
// Currency the currency form (fixed with the currency decimals in the edit text). MinValue and MaxValue both 0
// mean no limit.
class TFloatField : public TNumericField {
    VCL_CLASS(TFloatField, TNumericField)
public:
    explicit TFloatField(vcl::TComponent* AOwner = nullptr);
    bool Currency() const { return currency_; }
    void SetCurrency(bool value);
    int Precision() const { return precision_; }
    void SetPrecision(int value); // 2 to 15
    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    bool IsValidChar(char32_t c) const override; // digits, signs, the decimal separator and the exponent

protected:
    std::string GetAsString() const override;
    int GetAsInteger() const override; // rounded half to even
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    rtl::Variant GetAsVariant() const override { return GetAsFloat(); }
    void SetVarValue(const rtl::Variant& value) override { StoreFloat(value.AsDouble()); }
    std::string GetText(bool displayText) const override;
    void StoreString(std::string_view value) override;
    void StoreLargeInt(int64_t value) override { StoreFloat(static_cast<double>(value)); }
    void StoreFloat(double value) override; // a NaN or an infinity is no value
    void InitCurrency(bool value) { currency_ = value; }

private:
    bool currency_ = false;
    int precision_ = 15;
    double minValue_ = 0, maxValue_ = 0;
};

// money (currency) columns: a float field that shows the currency form.
class TCurrencyField : public TFloatField {
    VCL_CLASS(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(vcl::TComponent* AOwner = nullptr);
};

// numeric(p,s) columns: exact decimals of the currency type (four places), rounded half to even to the column's
// Size places. A value needs at most Precision - Size digits before the point. MinValue and MaxValue both 0 mean no
// limit beyond the precision.
class TBCDField : public TNumericField {
    VCL_CLASS(TBCDField, TNumericField)
public:
    explicit TBCDField(vcl::TComponent* AOwner = nullptr);
    bool Currency() const { return currency_; }
    void SetCurrency(bool value);
    int Precision() const { return precision_; }
    void SetPrecision(int value) { precision_ = value; } // a data field takes its column's at Open
    void SetSize(int scale) { SetSizeValue(scale); }     // places kept, 0 to 4
    rtl::Currency MinValue() const { return rtl::Currency::FromRaw(minValue_); }
    void SetMinValue(rtl::Currency value) { minValue_ = value.Raw; }
    rtl::Currency MaxValue() const { return rtl::Currency::FromRaw(maxValue_); }
    void SetMaxValue(rtl::Currency value) { maxValue_ = value.Raw; }
    bool IsValidChar(char32_t c) const override;

protected:
    std::string GetAsString() const override;
    int GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    rtl::Currency GetAsCurrency() const override; // exact
    rtl::Variant GetAsVariant() const override { return GetAsCurrency(); }
    void SetVarValue(const rtl::Variant& value) override { StoreCurrency(value.AsCurrency()); }
    std::string GetText(bool displayText) const override;
    void StoreString(std::string_view value) override; // read exactly, not through a double
    void StoreCurrency(rtl::Currency value) override;
    void StoreLargeInt(int64_t value) override;
    void StoreFloat(double value) override;
    int DefaultWidth() const override { return precision_ > 0 ? precision_ + 2 : 10; }

private:
    // The value in ten-thousandths, exact.
    int64_t Scaled() const;
    void StoreScaled(int64_t value);
    bool currency_ = false;
    int precision_ = 0;
    int64_t minValue_ = 0, maxValue_ = 0;
};

// boolean columns. DisplayValues "yes text;no text" (default "True;False") are the texts read and written; a text
// is taken when it begins the no text or the yes text, case-blind.
class TBooleanField : public TField {
    VCL_CLASS(TBooleanField, TField)
public:
    explicit TBooleanField(vcl::TComponent* AOwner = nullptr);
    std::string DisplayValues() const { return trueText_ + ";" + falseText_; }
    void SetDisplayValues(std::string_view values);

protected:
    std::string GetAsString() const override;
    bool GetAsBoolean() const override;
    rtl::Variant GetAsVariant() const override { return GetAsBoolean(); }
    void SetVarValue(const rtl::Variant& value) override { StoreBoolean(value.AsBoolean()); }
    void StoreString(std::string_view value) override;
    void StoreBoolean(bool value) override;
    int DefaultWidth() const override;

private:
    std::string trueText_ = "True", falseText_ = "False";
};

// The time-valued fields: date (the day only), time (the time of day only), datetime and timestamp, kept to the
// millisecond. DisplayFormat is a FormatDateTime pattern for the grid's text; without one, and always in the edit
// text, dates show the short date, times the long time, the others both.
class TTimeValueField : public TField {
    VCL_CLASS(TTimeValueField, TField)
public:
    explicit TTimeValueField(vcl::TComponent* AOwner = nullptr) : TField(AOwner) {}
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string_view format);
    bool IsValidChar(char32_t c) const override;

protected:
    std::string GetAsString() const override { return GetText(false); }
    double GetAsFloat() const override { return GetAsDateTime(); }
    rtl::TDateTime GetAsDateTime() const override;
    rtl::Variant GetAsVariant() const override { return rtl::Variant::FromDate(GetAsDateTime()); }
    void SetVarValue(const rtl::Variant& value) override { StoreDateTime(value.AsDateTime()); }
    std::string GetText(bool displayText) const override;
    void StoreString(std::string_view value) override;
    void StoreFloat(double value) override { StoreDateTime(value); }
    void StoreDateTime(rtl::TDateTime value) override;
    int DefaultWidth() const override;

private:
    std::string displayFormat_;
};

class TDateTimeField : public TTimeValueField {
    VCL_CLASS(TDateTimeField, TTimeValueField)
public:
    explicit TDateTimeField(vcl::TComponent* AOwner = nullptr);
};

class TDateField : public TDateTimeField {
    VCL_CLASS(TDateField, TDateTimeField)
public:
    explicit TDateField(vcl::TComponent* AOwner = nullptr);
};

class TTimeField : public TDateTimeField {
    VCL_CLASS(TTimeField, TDateTimeField)
public:
    explicit TTimeField(vcl::TComponent* AOwner = nullptr);
};

class TSQLTimeStampField : public TTimeValueField {
    VCL_CLASS(TSQLTimeStampField, TTimeValueField)
public:
    explicit TSQLTimeStampField(vcl::TComponent* AOwner = nullptr);
};

// The type's name in messages: "Integer", "String", "DateTime", ...
std::string FieldTypeName(TFieldType type);
// The field class a column type gets as a default field (TStringField for a type no table holds).
TField* CreateDefaultField(vcl::TComponent* owner, TFieldType type);
// The field of the dataset with that name; EDatabaseError "Field '%s' not found" naming the control otherwise.
TField* GetFieldProperty(TDataSet* dataSet, vcl::TComponent* control, std::string_view fieldName);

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
    // Filtering: while Filtered is set and Filter holds a condition (the syntax of DBFilter.h, "[Qty] > 5 AND
    // [Name] LIKE 'A%'"), the dataset shows only the records the condition accepts. Changing either on an open
    // dataset builds the view again and moves to the first record; a condition that cannot be read (or names a
    // field the table has not) raises EDatabaseError and leaves the filtering as it was.
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value);
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& value);
    // The moves of a filtered dataset (First, Last, Next, Prior); true when they reached a record.
    bool FindFirst();
    bool FindLast();
    bool FindNext();
    bool FindPrior();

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
    // Whether records have numbers (RecNo, RecordCount) a scroll bar can stand for.
    virtual bool IsSequenced() const { return true; }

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
    // Empties every field of the row being edited; "Dataset not in edit or insert mode" otherwise.
    void ClearFields();
    // Lets the links write their pending edits into the row (UpdateData).
    void UpdateRecord();
    void UpdateCursorPos() {}

    // Fields.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;                  // "List index out of bounds (%d)" outside
    TField* FieldByName(std::string_view name) const; // "Field '%s' not found"
    TField* FindField(std::string_view name) const;   // nullptr when absent
    std::vector<std::string> GetFieldNames() const;
    // The fields named in a ";" list, in the list's order; "Field '%s' not found" for a name that is none.
    std::vector<TField*> GetFieldList(std::string_view fieldNames) const;
    // Whether the fields are the default ones the dataset made at Open (it was given no fields of its own).
    bool DefaultFields() const { return defaultFields_; }
    // Key values are compared as the key fields' texts (AsString); loCaseInsensitive (the letters of every script)
    // and loPartialKey (the text's first characters, as many as the key has) apply to them.
    bool Locate(std::string_view keyFields, const std::vector<std::string>& keyValues, unsigned options);
    // The same with the keys as a variant: one value for one key field, a variant array (one element per field)
    // for several; a Null key finds a null field.
    // (A template, so that a braced list of texts still means the texts.)
    template <class V>
    requires std::same_as<V, rtl::Variant>
    bool Locate(std::string_view keyFields, const V& keyValues, unsigned options) {
        return LocateValues(keyFields, keyValues, options);
    }
    bool LocateValues(std::string_view keyFields, const rtl::Variant& keyValues, unsigned options);
    // The values of ResultFields in the row whose key fields equal KeyValues (as for Locate), without moving the
    // cursor: one value, or a variant array for several fields; Null when no row has the keys.
    rtl::Variant Lookup(std::string_view keyFields, const rtl::Variant& keyValues, std::string_view resultFields);
    // The values of the named fields of the row the fields read: one value, or a variant array for several names.
    rtl::Variant FieldValues(std::string_view fieldNames) const;
    // Writes the named fields (edit or insert state): one value, or a variant array with one element per name. A
    // value a field cannot take leaves every named field as it was.
    void SetFieldValues(std::string_view fieldNames, const rtl::Variant& values);
    // Whether this dataset is DataSource's dataset or one it follows (a link to it would go in a circle).
    bool IsLinkedTo(TDataSource* dataSource) const;
    // The data source this dataset follows (a detail's master); none here.
    virtual TDataSource* DataSource() const { return nullptr; }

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
    // Sets the calculated fields of the row being read (the state is dsCalcFields meanwhile: only calculated and
    // lookup fields can be written, data fields read the row). Lookup fields are set before it runs.
    TDataSetNotifyEvent OnCalcFields;

    // ---- used by fields, data sources and links ----
    // The row the fields read: the edit buffer, the current row, or a window row during an instant read.
    const char* ActiveBuffer();
    char* EditBuffer();
    // The calculated and lookup values of the row the fields read, worked out when first asked for.
    const char* CalcBuffer();
    char* CalcEditBuffer(); // inside OnCalcFields
    void AddField(TField* field);
    void RemoveField(TField* field);
    const std::vector<TField*>& FieldList() const { return fields_; }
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
    // The window position (counting an unposted inserted row) of a stored row.
    int64_t WindowPositionOf(int64_t stored) const;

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
    // An appended row stands past the last one: Eof holds while it is inserted (a grid's Down does not append twice).
    void BeginInsertAt(int64_t pos, bool append = false);
    void SetState(TDataSetState state);
    void ScrollEvent();
    void ReadCurrent();
    void SendDataEvent(TDataEvent event, intptr_t info);
    void BindFields();
    void FreeDefaultFields();
    void CalculateFields();
    void CalculateLookup(TField* field);
    std::vector<int> KeyColumns(std::string_view keyFields) const;
    std::vector<std::string> KeyTexts(const std::vector<int>& columns, const rtl::Variant& keyValues) const;
    int64_t FindRow(const std::vector<int>& columns, const std::vector<std::string>& keyValues, unsigned options);

    std::unique_ptr<RecordStore> store_;
    std::vector<TField*> fields_;                      // in field order
    std::vector<vcl::TObjectPtr<TField>> ownedFields_; // the default fields
    bool defaultFields_ = false;
    // Calculated and lookup values: their layout, the values of one row and which row they are for.
    std::unique_ptr<RecordLayout> calcLayout_;
    std::string calcBuffer_, calcSource_;
    int64_t calcPos_ = -1;
    uint64_t calcChange_ = 0, changeCount_ = 1;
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
    bool layoutPending_ = false; // the field list changed while the controls were off
    bool streamedActive_ = false;
    bool filtered_ = false;
    std::string filter_;
    bool filterView_ = false; // store_ is the filter's view over the table's store
    std::unique_ptr<RecordStore> DataSet_FilterView(std::unique_ptr<RecordStore> store, bool filtered,
                                                    const std::string& filter);
    void DataSet_ChangeFilter(bool filtered, const std::string& filter);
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
class TDataLink : public vcl::TObject {
    VCL_CLASS(TDataLink, vcl::TObject)
public:
    TDataLink() = default;
    ~TDataLink() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }
    bool Active() const;
    bool ReadOnly = false;
    bool Editing() const;
    virtual bool Edit(); // puts the dataset in edit state unless read-only; whether it is editing afterwards
    int MoveBy(int distance);
    // An action offered to a control bound through this link: a dataset action that acts on the link's data source
    // is carried out (updated) on it. True when it was.
    virtual bool ExecuteAction(vcl::TBasicAction* Action);
    virtual bool UpdateAction(vcl::TBasicAction* Action);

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

// The tie of a control that shows one field (an edit, a check box, a lookup combo): finds the field by name when the
// dataset opens or its layout changes, and tells the control what concerns that field only.
// - OnDataChange: the row changed, or this field (not another) did; the control shows the value again. It clears
//   Modified.
// - OnEditingChange: Editing (the dataset edits and the field can be modified) changed; Modified is cleared.
// - OnUpdateData: the dataset is about to post and the control marked its text Modified: the control writes it.
// - OnActiveChange: the dataset opened or closed.
// FocusControl gives the focus to Control when the field asked for is this link's field.
class TFieldDataLink : public TDataLink {
    VCL_CLASS(TFieldDataLink, TDataLink)
public:
    TFieldDataLink() = default;

    TField* Field() const { return field_; }
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string_view name);
    vcl::TComponent* Control = nullptr;
    bool CanModify() const; // not ReadOnly, a field, and the field can be modified
    bool Editing() const { return editing_; }
    bool Edit() override; // puts the dataset in edit state when the field can be modified
    // The control's text differs from the field's value (the next UpdateData writes it).
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // Shows the field's value again (drops what the control typed).
    void Reset() { RecordChanged(nullptr); }

    vcl::TNotifyEvent OnDataChange, OnEditingChange, OnUpdateData, OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField** field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* field);
    void SetEditing(bool value);
    TField* field_ = nullptr;
    std::string fieldName_;
    bool editing_ = false;
    bool modified_ = false;
};

} // namespace db
