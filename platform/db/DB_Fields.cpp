// Fields: the base field and the typed field classes, their conversions, ranges and formats (see DB.h).
// Not here: the datasets that own and bind fields, and that work out calculated and lookup values (DB.cpp).
#include "platform/db/DB.h"

#include "platform/db/RecordStore.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace db {

namespace {

// The longest prefix of at most Max bytes that does not split a UTF-8 sequence.
size_t Field_CutPoint(std::string_view s, size_t max) {
    // The cut is found by stepping back from byte max while the byte there is a UTF-8 continuation
    // byte (10xxxxxx). With "aé" (61 C3 A9) and max 2, s[2] is A9, so n drops to 1, where C3
    // starts a character, and only "a" is kept.
    if (s.size() <= max) return s.size();
    // Reading s[n] at n == max stays in bounds because the early return has dealt with every text
    // of at most max bytes.
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

// A separator of the locale table (one byte) compared with a whole character.
bool Field_IsSeparator(char32_t c, char separator) {
    // The cast matters for separators of 0x80 and above: a signed char would widen to a huge
    // char32_t and match no character.
    return c == static_cast<unsigned char>(separator);
}

// Rounds half to even, as the framework's conversions of floats to integers do; false beyond int64.
bool Field_RoundToInt64(double value, int64_t& result) {
    // Infinity and NaN are refused first, since converting them to an integer is undefined.
    if (!std::isfinite(value)) return false;
    // nearbyint follows the current rounding mode, which by default is half to even: 2.5 gives 2
    // and 3.5 gives 4.
    double r = std::nearbyint(value);
    // The upper test is >= 2^63 because INT64_MAX has no exact double; the nearest one is 2^63
    // itself, which no longer fits.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
    result = static_cast<int64_t>(r);
    return true;
}

// Quotient of a division rounded half to even.
int64_t Field_DivideHalfEven(int64_t value, int64_t divisor) {
    // The divisor must be positive. Division truncates toward zero, so the remainder carries the
    // sign of value and the correction moves away from zero. With divisor 10000, 25000 gives q 2
    // and an exact half, and stays 2 as that is even; 35000 gives 4 and -35000 gives -4.
    int64_t q = value / divisor, r = value % divisor;
    int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && q % 2 != 0)) q += value < 0 ? -1 : 1;
    return q;
}

// Entry n is 10 to the power n. The table ends at 10^18, the largest power of ten an int64_t
// holds, so an index must lie in 0 to 18.
constexpr int64_t kField_Pow10[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000,
                                    1000000000000000000};

// A decimal text ("-12.3456", "+7", ".5", blanks around) as ten-thousandths, places past the fourth rounded half
// to even; false for any other text or a value beyond the currency type's range.
bool Field_ParseScaled(std::string_view text, int64_t& scaled) {
    // The value is gathered digit by digit in 128 bits and never passes through a double, so all
    // its digits stay exact. "-12.34565" collects 123456 with a rounding digit of 5 and nothing
    // after it; 123456 is even, so the result is -123456.
    std::string s = rtl::Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Whole part, then up to four places; the digits after those decide the rounding.
    unsigned __int128 value = 0;
    int digits = 0, places = 0;
    bool point = false, sawDigit = false;
    // -1 means that no fifth decimal place has been seen. Only the first digit past the fourth
    // place is kept; for the later ones it is enough to know whether one of them is not zero.
    int roundDigit = -1;
    bool restNonZero = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        // Only the first decimal separator is accepted; a second one falls through to the digit
        // test and makes the text invalid. The character comes from the locale settings, so "1.5"
        // fails where the separator is a comma.
        if (c == rtl::FormatSettings().DecimalSeparator && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        sawDigit = true;
        if (point && places >= 4) {
            if (roundDigit < 0)
                roundDigit = c - '0';
            else if (c != '0')
                restNonZero = true;
            continue;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (point) ++places;
        // Leading zeros are not counted, since value is still 0 then. The limit of 19 digits keeps
        // the 128-bit value far from overflow, even after the padding below multiplies it by up to
        // 10000.
        if (value != 0 && ++digits > 19) return false;
    }
    // Texts such as "", "-" or a lone separator end here, while ".5" and "5." pass.
    if (!sawDigit) return false;
    // Pads to four places, so that "7" becomes 70000 and ".5" becomes 5000.
    for (; places < 4; ++places) value *= 10;
    // A tie goes to the even neighbour: 1.00005 stays 10000, 1.00015 becomes 10002, and 1.000051
    // becomes 10001 because something follows the 5.
    if (roundDigit > 5 || (roundDigit == 5 && (restNonZero || value % 2 != 0))) ++value;
    // Tested on the magnitude before the sign is applied, so the result lies between -INT64_MAX
    // and INT64_MAX and can never be INT64_MIN, which TBCDField reads as null.
    if (value > static_cast<unsigned __int128>(INT64_MAX)) return false;
    scaled = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return true;
}

// Float texts for messages: the general form.
std::string Field_FloatText(double value) {
    return rtl::FloatToStr(value);
}

} // namespace

// ---- the base field ------------------------------------------------------------------------------------------------

TField::TField(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

// Both links are undone here, so neither the lookup dataset nor the owning dataset keeps a pointer
// to a destroyed field.
TField::~TField() {
    if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
    if (dataSet_) dataSet_->RemoveField(this);
}

void TField::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    vcl::TComponent::Notification(AComponent, Operation);
    // The lookup dataset is not owned by the field and may be destroyed first; SetLookupDataSet
    // asked for this notification so that the pointer can be dropped in time.
    if (Operation == vcl::opRemove && AComponent == lookupDataSet_) lookupDataSet_ = nullptr;
}

// Guards the properties that may change only while the dataset is closed. A field without a
// dataset passes.
void TField::CheckInactive() const {
    if (dataSet_ && dataSet_->Active())
        throw EDatabaseError(rtl::Format("Cannot perform this operation on an open dataset (field '%s')", fieldName_));
}

void TField::CheckDataSet() const {
    if (!dataSet_) throw EDatabaseError(rtl::Format("Field '%s' has no dataset", fieldName_));
}

void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Both the old and the new dataset must be closed, and both are checked before anything
    // changes, so a refused move leaves the field where it was.
    CheckInactive();
    if (dataSet && dataSet->Active())
        throw EDatabaseError(rtl::Format("Cannot perform this operation on an open dataset (field '%s')", fieldName_));
    if (dataSet_) dataSet_->RemoveField(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->AddField(this);
}

void TField::SetFieldName(std::string_view name) {
    CheckInactive();
    fieldName_ = name;
}

void TField::SetFieldKind(TFieldKind kind) {
    CheckInactive();
    fieldKind_ = kind;
}

void TField::SetLookupDataSet(TDataSet* dataSet) {
    if (dataSet == lookupDataSet_) return;
    // The notification request moves along with the pointer; leaving the old one registered would
    // keep a tie to a dataset this field no longer uses.
    if (lookupDataSet_) RemoveFreeNotification(lookupDataSet_);
    lookupDataSet_ = dataSet;
    if (lookupDataSet_) FreeNotification(lookupDataSet_);
}

// The position is looked up in the dataset's list at each call, so it follows any reordering. It
// is -1 for a field with no dataset or one that is not in the list.
int TField::Index() const {
    if (!dataSet_) return -1;
    const auto& list = dataSet_->FieldList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Ties the field to its place in a record. desc supplies the offset and width that every read and
// write below relies on, and calcSlot says whether that offset counts from the calculated buffer
// or from the ordinary record buffer. Size is overwritten by the column's own size.
void TField::Bind(const FieldDesc& desc, int fieldNo, bool calcSlot) {
    desc_ = desc;
    fieldNo_ = fieldNo;
    calcSlot_ = calcSlot;
    size_ = desc.Size;
}

void TField::Unbind() {
    // Only the field number is reset; the description and size of the last binding remain.
    fieldNo_ = 0;
}

const FieldDesc& TField::Desc() const {
    return desc_;
}

void TField::PropertyChanged(bool layout) {
    // Nothing is sent while the dataset is closed. A layout change is for properties that alter
    // columns (width, alignment, visibility); a dataset change is for those that alter only the
    // text shown, such as formats.
    if (dataSet_ && dataSet_->Active()) dataSet_->DataEvent(layout ? deLayoutChange : deDataSetChange, 0);
}

void TField::SetDisplayWidth(int width) {
    if (width == displayWidth_) return;
    displayWidth_ = width;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    PropertyChanged(true);
}

void TField::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    PropertyChanged(true);
}

bool TField::CanModify() const {
    // Calculated and lookup fields always answer false here, although calculated slots can still
    // be written through EditData while the dataset is computing them.
    return !readOnly_ && fieldKind_ == fkData && dataSet_ && dataSet_->CanModify();
}

bool TField::IsValidChar(char32_t c) const {
    (void)c;
    return true;
}

const char* TField::Data() const {
    CheckDataSet();
    // The pointer leads into a buffer of the dataset and is already advanced to this field.
    // Helpers that take a FieldDesc want the start of the record instead, which is why their
    // callers subtract desc_.Offset again.
    return (calcSlot_ ? dataSet_->CalcBuffer() : dataSet_->ActiveBuffer()) + desc_.Offset;
}

// Every store goes through here for its write pointer and calls Changed afterwards. All checks
// come before the pointer is handed out, so a refused write leaves the record untouched.
char* TField::EditData() {
    CheckDataSet();
    if (calcSlot_) {
        // A calculated slot is writable only while the dataset works out its calculated fields.
        // That path skips both the editing check and the read-only flag.
        if (dataSet_->State() != dsCalcFields)
            dataSet_->Error(rtl::Format("Field '%s' cannot be modified", fieldName_));
        return dataSet_->CalcEditBuffer() + desc_.Offset;
    }
    dataSet_->CheckEditing();
    if (readOnly_) dataSet_->Error(rtl::Format("Field '%s' cannot be modified", fieldName_));
    return dataSet_->EditBuffer() + desc_.Offset;
}

void TField::Changed() {
    // There is no check for a dataset, because callers have been through EditData, which raises
    // without one.
    dataSet_->FieldChanged(this);
}

bool TField::IsNull() const {
    const char* p = Data() - desc_.Offset;
    return IsNullValue(desc_, p);
}

std::string_view TField::StoredText() const {
    return TextValue(desc_, Data() - desc_.Offset);
}

void TField::StoreText(std::string_view value) {
    char* p = EditData();
    // A text longer than the column is shortened without an error, at a character boundary. The
    // rest of the column is filled with zero bytes: "abc" in a column of width 20 is 3 bytes and
    // 17 zeros, while a text of exactly 20 bytes has no terminator.
    size_t n = Field_CutPoint(value, static_cast<size_t>(desc_.Width));
    std::memcpy(p, value.data(), n);
    std::memset(p + n, 0, static_cast<size_t>(desc_.Width) - n);
    Changed();
}

void TField::Clear() {
    char* p = EditData();
    WriteNullValue(desc_, p - desc_.Offset);
    Changed();
}

void TField::AccessError(const char* typeName) const {
    throw EDatabaseError(rtl::Format("Cannot access field '%s' as type %s", DisplayName(), std::string(typeName)));
}

void TField::RangeError(const std::string& value, const std::string& min, const std::string& max) const {
    throw EDatabaseError(rtl::Format("%s is not a valid value for field '%s'. The allowed range is %s to %s", value,
                                     DisplayName(), min, max));
}

void TField::ConvertError(const char* what, std::string_view text) const {
    // The word in what becomes part of the format string itself, so it must not contain a percent
    // sign. The offending text is shortened before it is quoted.
    throw rtl::EConvertError(rtl::Format(std::string("'%s' is not a valid ") + what + " value for field '%s'",
                                         rtl::ShortenedInput(text), DisplayName()));
}

std::string TField::GetAsString() const {
    CheckDataSet();
    return ValueText(desc_, Data() - desc_.Offset);
}
int TField::GetAsInteger() const {
    // In this base class the typed reads and stores raise; a field class overrides those its type
    // can convert. AccessError does not return, hence no return statement.
    AccessError("Integer");
}
int64_t TField::GetAsLargeInt() const {
    AccessError("Largeint");
}
double TField::GetAsFloat() const {
    AccessError("Float");
}
bool TField::GetAsBoolean() const {
    AccessError("Boolean");
}
rtl::TDateTime TField::GetAsDateTime() const {
    AccessError("DateTime");
}
void TField::StoreString(std::string_view value) {
    (void)value;
    AccessError("String");
}
void TField::StoreLargeInt(int64_t value) {
    (void)value;
    AccessError("Integer");
}
void TField::StoreFloat(double value) {
    (void)value;
    AccessError("Float");
}
void TField::StoreBoolean(bool value) {
    (void)value;
    AccessError("Boolean");
}
void TField::StoreDateTime(rtl::TDateTime value) {
    (void)value;
    AccessError("DateTime");
}

void TField::AssignValue(const TField& source) {
    // Copies by way of a variant, so the two fields may differ in type: the receiving class
    // converts, rounds and checks the range as for any other assignment.
    SetValue(source.Value());
}

void TField::SetValue(const rtl::Variant& value) {
    // Null and empty variants are handled here, so the SetVarValue overrides see only real values.
    if (value.IsNull() || value.IsEmpty()) return Clear();
    SetVarValue(value);
}

rtl::Variant TField::GetAsVariant() const {
    return GetAsString();
}

void TField::SetVarValue(const rtl::Variant& value) {
    StoreString(value.AsString());
}

void TField::FocusControl() {
    CheckDataSet();
    TField* field = this;
    // The event carries the address of a local pointer, so a receiver must not keep it beyond this
    // call.
    dataSet_->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&field));
}

// ---- text ----------------------------------------------------------------------------------------------------------

TStringField::TStringField(vcl::TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftString);
    // Default of 20 until Bind replaces it with the size of the actual column.
    SetSizeValue(20);
}

std::string TStringField::GetAsString() const {
    return std::string(StoredText());
}
int TStringField::GetAsInteger() const {
    // The stored text is converted at each call. There is no test for null, so an empty column
    // reaches the conversion as an empty text, unlike the numeric fields, which answer 0.
    return rtl::StrToInt(StoredText());
}
int64_t TStringField::GetAsLargeInt() const {
    return rtl::StrToInt64(StoredText());
}
double TStringField::GetAsFloat() const {
    return rtl::StrToFloat(StoredText());
}
bool TStringField::GetAsBoolean() const {
    std::string_view s = StoredText();
    // Only the first character counts: "Yes" and "true" are true, while "1", "No" and an empty
    // text are false. StoreBoolean writes "T" or "F", which read back correctly.
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}
rtl::TDateTime TStringField::GetAsDateTime() const {
    return rtl::StrToDate(StoredText());
}
rtl::Currency TStringField::GetAsCurrency() const {
    return rtl::StrToCurr(StoredText());
}
void TStringField::StoreCurrency(rtl::Currency value) {
    StoreText(rtl::CurrToStr(value));
}
void TStringField::StoreLargeInt(int64_t value) {
    StoreText(rtl::IntToStr(value));
}
void TStringField::StoreFloat(double value) {
    StoreText(rtl::FloatToStr(value));
}
void TStringField::StoreBoolean(bool value) {
    StoreText(value ? "T" : "F");
}
void TStringField::StoreDateTime(rtl::TDateTime value) {
    // Written with the date routine and read back with StrToDate, so the two directions use the
    // same form.
    StoreText(rtl::DateToStr(value));
}

// ---- numbers -------------------------------------------------------------------------------------------------------

TNumericField::TNumericField(vcl::TComponent* AOwner) : TField(AOwner) {
    InitAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(std::string_view format) {
    if (format == displayFormat_) return;
    displayFormat_ = format;
    PropertyChanged(false);
}

void TNumericField::SetEditFormat(std::string_view format) {
    if (format == editFormat_) return;
    editFormat_ = format;
    PropertyChanged(false);
}

bool TNumericField::IsValidChar(char32_t c) const {
    // Judges one character at a time, for filtering input. "1-2" passes here and is refused only
    // when StoreString parses the whole text.
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

TIntegerField::TIntegerField(vcl::TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftInteger);
}

TSmallintField::TSmallintField(vcl::TComponent* AOwner) : TIntegerField(AOwner) {
    // The base constructor has already run and set ftInteger, so this assignment is the one that
    // stands. GetAsVariant later picks the variant's type by it.
    SetDataType(ftSmallint);
    SetTypeRange(-32768, 32767);
}

TWordField::TWordField(vcl::TComponent* AOwner) : TIntegerField(AOwner) {
    SetDataType(ftWord);
    SetTypeRange(0, 65535);
}

bool TWordField::IsValidChar(char32_t c) const {
    // No minus sign, since the range starts at 0.
    return (c >= '0' && c <= '9') || c == '+';
}

std::string TIntegerField::GetAsString() const {
    return IsNull() ? std::string() : rtl::IntToStr(GetAsInteger());
}

int TIntegerField::GetAsInteger() const {
    int32_t v = ReadInt32(Data());
    // Null is a reserved number inside the column and reads as 0. Whoever must tell it from a real
    // 0 has to ask IsNull, as GetAsString and GetText do.
    return v == kNullInt32 ? 0 : v;
}

rtl::Variant TIntegerField::GetAsVariant() const {
    switch (DataType()) {
    case ftSmallint: return rtl::Variant::FromSmallint(static_cast<int16_t>(GetAsInteger()));
    case ftWord: return rtl::Variant::FromWord(static_cast<uint16_t>(GetAsInteger()));
    default: return GetAsInteger();
    }
}

std::string TIntegerField::GetText(bool displayText) const {
    if (IsNull()) return {};
    const std::string& format = FormatFor(displayText);
    return format.empty() ? rtl::IntToStr(GetAsInteger()) : rtl::FormatFloat(format, GetAsInteger());
}

void TIntegerField::StoreString(std::string_view value) {
    if (rtl::Trim(value).empty()) return Clear();
    // Parsed as 64 bits so that a number too large for the column gets the range message rather
    // than the conversion one: "40000" in a smallint field reports -32768 to 32767.
    int64_t v;
    if (!rtl::TryStrToInt64(value, v)) ConvertError("integer", value);
    StoreLargeInt(v);
}

void TIntegerField::StoreLargeInt(int64_t value) {
    int64_t low = typeMin_, high = typeMax_;
    // The limits count as unset only when both are 0. Setting just a maximum of 100 therefore also
    // makes 0 the minimum, and -5 is refused. Limits can narrow the range of the type but not
    // widen it.
    if (minValue_ != 0 || maxValue_ != 0)
        low = std::max<int64_t>(minValue_, low), high = std::min<int64_t>(maxValue_, high);
    if (value < low || value > high) RangeError(rtl::IntToStr(value), rtl::IntToStr(low), rtl::IntToStr(high));
    WriteInt32(EditData(), static_cast<int32_t>(value));
    Changed();
}

void TIntegerField::StoreFloat(double value) {
    int64_t v;
    // Rounds half to even, so 2.5 is stored as 2 and 3.5 as 4; the range is then checked on the
    // rounded number.
    if (!Field_RoundToInt64(value, v)) ConvertError("integer", Field_FloatText(value));
    StoreLargeInt(v);
}

TLargeintField::TLargeintField(vcl::TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftLargeint);
}

int64_t TLargeintField::GetAsLargeInt() const {
    int64_t v = ReadInt64(Data());
    return v == kNullInt64 ? 0 : v;
}

int TLargeintField::GetAsInteger() const {
    int64_t v = GetAsLargeInt();
    // A large integer is never cut down silently to 32 bits; it raises instead.
    if (v < INT32_MIN || v > INT32_MAX)
        throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, rtl::IntToStr(v)));
    return static_cast<int>(v);
}

std::string TLargeintField::GetAsString() const {
    return IsNull() ? std::string() : rtl::IntToStr(GetAsLargeInt());
}

std::string TLargeintField::GetText(bool displayText) const {
    if (IsNull()) return {};
    const std::string& format = FormatFor(displayText);
    return format.empty() ? rtl::IntToStr(GetAsLargeInt())
                          : rtl::FormatFloat(format, static_cast<double>(GetAsLargeInt()));
}

void TLargeintField::StoreString(std::string_view value) {
    if (rtl::Trim(value).empty()) return Clear();
    int64_t v;
    if (!rtl::TryStrToInt64(value, v)) ConvertError("integer", value);
    StoreLargeInt(v);
}

void TLargeintField::StoreLargeInt(int64_t value) {
    // INT64_MIN is the stored null.
    int64_t low = INT64_MIN + 1, high = INT64_MAX;
    // The lower limit is held above INT64_MIN even when a minimum is set, so a stored value cannot
    // turn into a null.
    if (minValue_ != 0 || maxValue_ != 0) low = std::max(minValue_, low), high = maxValue_;
    if (value < low || value > high) RangeError(rtl::IntToStr(value), rtl::IntToStr(low), rtl::IntToStr(high));
    WriteInt64(EditData(), value);
    Changed();
}

void TLargeintField::StoreFloat(double value) {
    int64_t v;
    if (!Field_RoundToInt64(value, v)) ConvertError("integer", Field_FloatText(value));
    StoreLargeInt(v);
}

TFloatField::TFloatField(vcl::TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftFloat);
}

TCurrencyField::TCurrencyField(vcl::TComponent* AOwner) : TFloatField(AOwner) {
    SetDataType(ftCurrency);
    // Shares the double storage of TFloatField and differs in its type and in showing money
    // formats from the start; exact decimal values are TBCDField's business.
    InitCurrency(true);
}

void TFloatField::SetCurrency(bool value) {
    if (value == currency_) return;
    currency_ = value;
    PropertyChanged(false);
}

void TFloatField::SetPrecision(int value) {
    // Clamped before the comparison, so asking for 20 when 15 is set changes nothing and notifies
    // nobody. 15 significant digits is what a double can always hold.
    value = std::clamp(value, 2, 15);
    if (value == precision_) return;
    precision_ = value;
    PropertyChanged(false);
}

bool TFloatField::IsValidChar(char32_t c) const {
    return TNumericField::IsValidChar(c) || Field_IsSeparator(c, rtl::FormatSettings().DecimalSeparator) || c == 'E' ||
           c == 'e';
}

double TFloatField::GetAsFloat() const {
    double v = ReadDouble(Data());
    // NaN in the column stands for null and reads as 0.
    return std::isnan(v) ? 0 : v;
}

int64_t TFloatField::GetAsLargeInt() const {
    int64_t v;
    if (!Field_RoundToInt64(GetAsFloat(), v)) ConvertError("integer", Field_FloatText(GetAsFloat()));
    return v;
}

int TFloatField::GetAsInteger() const {
    int64_t v = GetAsLargeInt();
    if (v < INT32_MIN || v > INT32_MAX) ConvertError("integer", Field_FloatText(GetAsFloat()));
    return static_cast<int>(v);
}

std::string TFloatField::GetAsString() const {
    return IsNull() ? std::string() : rtl::FloatToStr(GetAsFloat());
}

std::string TFloatField::GetText(bool displayText) const {
    if (IsNull()) return {};
    double v = GetAsFloat();
    const std::string& format = FormatFor(displayText);
    // An explicit format wins over the currency flag. Without one, display text uses the currency
    // form, while edit text uses the plain fixed form, which can be parsed again when the user
    // posts it.
    if (!format.empty()) return rtl::FormatFloat(format, v);
    if (currency_)
        return rtl::FloatToStrF(v, displayText ? rtl::ffCurrency : rtl::ffFixed, precision_,
                                rtl::FormatSettings().CurrencyDecimals);
    return rtl::FloatToStrF(v, rtl::ffGeneral, precision_, 0);
}

void TFloatField::StoreString(std::string_view value) {
    if (rtl::Trim(value).empty()) return Clear();
    double v;
    if (!rtl::TryStrToFloat(value, v)) ConvertError("floating point", value);
    StoreFloat(v);
}

void TFloatField::StoreFloat(double value) {
    // This test has to precede the range test: comparisons with NaN are false, so a NaN would pass
    // the limits and be stored as a null.
    if (!std::isfinite(value)) ConvertError("floating point", Field_FloatText(value));
    if ((minValue_ != 0 || maxValue_ != 0) && (value < minValue_ || value > maxValue_))
        RangeError(Field_FloatText(value), Field_FloatText(minValue_), Field_FloatText(maxValue_));
    WriteDouble(EditData(), value);
    Changed();
}

TBCDField::TBCDField(vcl::TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftBCD);
    // Size means decimal places here, not bytes. Whatever the size, the column holds an int64_t
    // count of ten-thousandths: 12.5 is 125000.
    SetSizeValue(4);
}

void TBCDField::SetCurrency(bool value) {
    if (value == currency_) return;
    currency_ = value;
    PropertyChanged(false);
}

bool TBCDField::IsValidChar(char32_t c) const {
    return TNumericField::IsValidChar(c) || Field_IsSeparator(c, rtl::FormatSettings().DecimalSeparator);
}

int64_t TBCDField::Scaled() const {
    int64_t v = ReadInt64(Data());
    return v == kNullInt64 ? 0 : v;
}

void TBCDField::StoreScaled(int64_t value) {
    // Rounded to the places the column keeps, then held to the digits its precision allows.
    int scale = std::clamp(Size(), 0, 4);
    // The smallest step the column keeps, in ten-thousandths. With 2 places it is 100: 123456
    // (12.3456) divides to 1234 remainder 56, rounds to 1235 and is stored as 123500, that is
    // 12.35.
    int64_t unit = kField_Pow10[4 - scale];
    // INT64_MIN marks a null in the column, so it cannot be taken as a value.
    if (value == INT64_MIN) RangeError(ScaledToText(value), ScaledToText(INT64_MIN + 1), ScaledToText(INT64_MAX));
    int64_t rounded = Field_DivideHalfEven(value, unit);
    // Checked before multiplying back, because rounding up can pass the end of the range. With 0
    // places, INT64_MAX rounds to 922337203685478 while only 922337203685477 whole units fit.
    if (rounded > INT64_MAX / unit || rounded < -(INT64_MAX / unit))
        RangeError(ScaledToText(value), ScaledToText(-(INT64_MAX / unit) * unit),
                   ScaledToText(INT64_MAX / unit * unit));
    rounded *= unit;
    int64_t low = INT64_MIN + 1, high = INT64_MAX;
    // From 15 whole digits on, 10^15 times 10000 would overflow int64_t, and the type's own range
    // is the tighter bound anyway.
    if (precision_ > 0 && precision_ - scale < 15) {
        // The largest number with that many digits: precision 5 and 2 places give 1000 * 10000 -
        // 100 = 9999900, that is 999.99.
        int64_t limit = kField_Pow10[precision_ - scale] * 10000 - unit;
        low = -limit, high = limit;
    }
    // The limits are in ten-thousandths too, and both 0 means unset. They are compared with the
    // rounded value, while the message quotes the value as it was given.
    if (minValue_ != 0 || maxValue_ != 0) low = std::max(low, minValue_), high = std::min(high, maxValue_);
    if (rounded < low || rounded > high) RangeError(ScaledToText(value), ScaledToText(low), ScaledToText(high));
    WriteInt64(EditData(), rounded);
    Changed();
}

std::string TBCDField::GetAsString() const {
    return IsNull() ? std::string() : ScaledToText(Scaled());
}

rtl::Currency TBCDField::GetAsCurrency() const {
    return rtl::Currency::FromRaw(Scaled());
}

void TBCDField::StoreCurrency(rtl::Currency value) {
    StoreScaled(value.Raw);
}

double TBCDField::GetAsFloat() const {
    return static_cast<double>(Scaled()) / 10000.0;
}

int64_t TBCDField::GetAsLargeInt() const {
    // Rounds half to even on the exact integer, without a double between: 2.5 gives 2 and 3.5
    // gives 4.
    return Field_DivideHalfEven(Scaled(), 10000);
}

int TBCDField::GetAsInteger() const {
    int64_t v = GetAsLargeInt();
    if (v < INT32_MIN || v > INT32_MAX) ConvertError("integer", ScaledToText(Scaled()));
    return static_cast<int>(v);
}

std::string TBCDField::GetText(bool displayText) const {
    if (IsNull()) return {};
    const std::string& format = FormatFor(displayText);
    // Formatted through the currency routines: the value is an exact scaled integer, which a float would round
    // beyond 15 digits.
    if (!format.empty()) return rtl::FormatCurr(format, GetAsCurrency());
    // As with floats, the currency form is for display only and editing gets the plain fixed form.
    if (currency_)
        return rtl::CurrToStrF(GetAsCurrency(), displayText ? rtl::ffCurrency : rtl::ffFixed,
                               rtl::FormatSettings().CurrencyDecimals);
    return ScaledToText(Scaled());
}

void TBCDField::StoreString(std::string_view value) {
    if (rtl::Trim(value).empty()) return Clear();
    int64_t scaled;
    // Parsed straight into ten-thousandths rather than through TryStrToFloat, which would lose
    // digits beyond what a double holds.
    if (!Field_ParseScaled(value, scaled)) ConvertError("BCD", value);
    StoreScaled(scaled);
}

void TBCDField::StoreLargeInt(int64_t value) {
    // Tested before the multiplication below, which would otherwise overflow; the largest whole
    // number accepted is 922337203685477.
    if (value > INT64_MAX / 10000 || value < -(INT64_MAX / 10000)) ConvertError("BCD", rtl::IntToStr(value));
    StoreScaled(value * 10000);
}

void TBCDField::StoreFloat(double value) {
    int64_t scaled;
    // The bound on the magnitude keeps value * 10000 inside int64_t. The product is rounded half
    // to even to a whole number of ten-thousandths, and StoreScaled then rounds again to the
    // column's places.
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.0 || !Field_RoundToInt64(value * 10000, scaled))
        ConvertError("BCD", Field_FloatText(value));
    StoreScaled(scaled);
}

// ---- Booleans ------------------------------------------------------------------------------------------------------

TBooleanField::TBooleanField(vcl::TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftBoolean);
}

void TBooleanField::SetDisplayValues(std::string_view values) {
    // An empty text restores the default pair. Otherwise the split is at the first semicolon:
    // "Yes;No" gives "Yes" and "No", and "Yes" alone leaves the false text empty.
    if (values.empty()) values = "True;False";
    size_t semi = values.find(';');
    trueText_ = std::string(values.substr(0, semi));
    falseText_ = semi == std::string_view::npos ? std::string() : std::string(values.substr(semi + 1));
    PropertyChanged(false);
}

bool TBooleanField::GetAsBoolean() const {
    int32_t v = ReadInt32(Data());
    // Null reads as false and any other nonzero number as true.
    return v != kNullInt32 && v != 0;
}

std::string TBooleanField::GetAsString() const {
    return IsNull() ? std::string() : GetAsBoolean() ? trueText_ : falseText_;
}

void TBooleanField::StoreString(std::string_view value) {
    // Only a truly empty text clears the field; blanks are not trimmed as they are in the numeric
    // fields.
    if (value.empty()) return Clear();
    // Any leading part of a display text is accepted, without regard to case, so "t" and "TRUE"
    // both match "True".
    auto begins = [&](const std::string& text) {
        return value.size() <= text.size() && rtl::SameText(value, std::string_view(text).substr(0, value.size()));
    };
    // The false text is tried first and so wins when both match: with "On;Off", "O" stores false
    // while "On" stores true.
    if (begins(falseText_))
        StoreBoolean(false);
    else if (begins(trueText_))
        StoreBoolean(true);
    else
        ConvertError("boolean", value);
}

void TBooleanField::StoreBoolean(bool value) {
    WriteInt32(EditData(), value ? 1 : 0);
    Changed();
}

int TBooleanField::DefaultWidth() const {
    return static_cast<int>(std::max(trueText_.size(), falseText_.size()));
}

// ---- dates and times -----------------------------------------------------------------------------------------------

TDateTimeField::TDateTimeField(vcl::TComponent* AOwner) : TTimeValueField(AOwner) {
    SetDataType(ftDateTime);
}

TDateField::TDateField(vcl::TComponent* AOwner) : TDateTimeField(AOwner) {
    // The type set here decides the storage that TTimeValueField uses: a date is a 32-bit day
    // number, and the other types are doubles with the time of day as the fraction.
    SetDataType(ftDate);
}

TTimeField::TTimeField(vcl::TComponent* AOwner) : TDateTimeField(AOwner) {
    SetDataType(ftTime);
}

TSQLTimeStampField::TSQLTimeStampField(vcl::TComponent* AOwner) : TTimeValueField(AOwner) {
    SetDataType(ftTimeStamp);
}

void TTimeValueField::SetDisplayFormat(std::string_view format) {
    if (format == displayFormat_) return;
    displayFormat_ = format;
    PropertyChanged(false);
}

bool TTimeValueField::IsValidChar(char32_t c) const {
    if ((c >= '0' && c <= '9') || c == ' ' || Field_IsSeparator(c, rtl::FormatSettings().DateSeparator)) return true;
    // A pure date takes digits, blanks and the date separator; the characters of a time, AM/PM
    // letters included, are for the other types.
    if (DataType() == ftDate) return false;
    switch (c) {
    case ':':
    case '.':
    case 'A':
    case 'a':
    case 'P':
    case 'p':
    case 'M':
    case 'm': return true;
    default: return Field_IsSeparator(c, rtl::FormatSettings().TimeSeparator);
    }
}

rtl::TDateTime TTimeValueField::GetAsDateTime() const {
    if (DataType() == ftDate) {
        int32_t v = ReadInt32(Data());
        // A null reads as 0, which is also a real day number, so callers that care must ask
        // IsNull.
        return v == kNullInt32 ? 0 : v;
    }
    double v = ReadDouble(Data());
    return std::isnan(v) ? 0 : v;
}

std::string TTimeValueField::GetText(bool displayText) const {
    if (IsNull()) return {};
    rtl::TDateTime v = GetAsDateTime();
    // The display format never applies to edit text, which keeps the default form that StoreString
    // parses for the same type.
    if (displayText && !displayFormat_.empty()) return rtl::FormatDateTime(displayFormat_, v);
    switch (DataType()) {
    case ftDate: return rtl::DateToStr(v);
    case ftTime: return rtl::TimeToStr(v);
    default: return rtl::DateTimeToStr(v);
    }
}

void TTimeValueField::StoreString(std::string_view value) {
    if (rtl::Trim(value).empty()) return Clear();
    switch (DataType()) {
    case ftDate: return StoreDateTime(rtl::StrToDate(value));
    case ftTime: return StoreDateTime(rtl::StrToTime(value));
    default: return StoreDateTime(rtl::StrToDateTime(value));
    }
}

void TTimeValueField::StoreDateTime(rtl::TDateTime value) {
    // 1/1/0001 to 12/31/9999, the dates the calendar functions know.
    if (!std::isfinite(value) || value < -693594.0 || value >= 2958466.0)
        throw rtl::EConvertError(rtl::msg::SDateEncodeError);
    switch (DataType()) {
    // floor drops the time of day downward for negative values too, where a plain cast would move
    // toward zero and land a day later.
    case ftDate: WriteInt32(EditData(), static_cast<int32_t>(std::floor(value))); break;
    case ftTime: {
        // Only the time of day is kept, and subtracting the floor makes it a fraction from 0 up to
        // 1: 2.75 leaves 0.75, or 64800000 ms, which is 18:00.
        int64_t ms = DateTimeToMilliseconds(value - std::floor(value));
        // The remainder turns a full day of 86400000 ms, which a time just before midnight may
        // round to, into 0 instead of the next day.
        WriteDouble(EditData(), MillisecondsToDateTime(ms % 86400000));
        break;
    }
    // The trip through whole milliseconds gives values computed in different ways the same stored
    // double when they mean the same millisecond.
    default: WriteDouble(EditData(), MillisecondsToDateTime(DateTimeToMilliseconds(value))); break;
    }
    Changed();
}

int TTimeValueField::DefaultWidth() const {
    switch (DataType()) {
    case ftDate: return 10; // "12/31/2024"
    case ftTime: return 11; // "11:59:59 PM"
    // A date, a blank and a time: 10 + 1 + 11.
    default: return 22;
    }
}

// ---- helpers -------------------------------------------------------------------------------------------------------

std::string FieldTypeName(TFieldType type) {
    switch (type) {
    case ftString: return "String";
    case ftSmallint: return "Smallint";
    case ftInteger: return "Integer";
    case ftWord: return "Word";
    case ftBoolean: return "Boolean";
    case ftFloat: return "Float";
    case ftCurrency: return "Currency";
    case ftBCD: return "BCD";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    case ftLargeint: return "Largeint";
    case ftTimeStamp: return "TimeStamp";
    default: return "Unknown";
    }
}

// The new field belongs to owner but to no dataset yet; SetDataSet makes that link. Types without
// a case of their own become string fields.
TField* CreateDefaultField(vcl::TComponent* owner, TFieldType type) {
    switch (type) {
    case ftSmallint: return new TSmallintField(owner);
    case ftInteger: return new TIntegerField(owner);
    case ftWord: return new TWordField(owner);
    case ftLargeint: return new TLargeintField(owner);
    case ftBoolean: return new TBooleanField(owner);
    case ftFloat: return new TFloatField(owner);
    case ftCurrency: return new TCurrencyField(owner);
    case ftBCD: return new TBCDField(owner);
    case ftDate: return new TDateField(owner);
    case ftTime: return new TTimeField(owner);
    case ftDateTime: return new TDateTimeField(owner);
    case ftTimeStamp: return new TSQLTimeStampField(owner);
    default: return new TStringField(owner);
    }
}

TField* GetFieldProperty(TDataSet* dataSet, vcl::TComponent* control, std::string_view fieldName) {
    // A missing dataset and an unknown field name end in the same error, so the result is never
    // null.
    TField* field = dataSet ? dataSet->FindField(fieldName) : nullptr;
    if (!field) {
        // The control's name, when it has one, leads the message to show which control is set up
        // wrongly, as in "Grid1: Field 'Total' not found".
        std::string who = control && !control->Name().empty() ? control->Name() + ": " : std::string();
        throw EDatabaseError(who + rtl::Format("Field '%s' not found", std::string(fieldName)));
    }
    return field;
}

} // namespace db
