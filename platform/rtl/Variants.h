// Variants: one value of any kind a field or a control hands around (Unassigned, Null, integers, floats, currency,
// dates, Booleans, texts) and variant arrays with their bounds, as the data-aware controls use them for field
// values and key values. Conversions between kinds follow the framework's rules (texts read with the locale table,
// Unassigned reads as 0 or empty, Null converts to nothing but a text through VarToStr); the failures raise the
// framework's variant errors. No arithmetic on variants: the program and the libraries only store, convert and
// compare them.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rtl {

using TDateTime = double;

// The framework's type codes; a variant array carries varArray plus the type of its elements.
using TVarType = uint16_t;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;

// The variant errors, with the framework's texts.
class EVariantError : public Exception {
    using Exception::Exception;
};
class EVariantTypeCastError : public EVariantError {
    using EVariantError::EVariantError;
};
class EVariantInvalidOpError : public EVariantError {
    using EVariantError::EVariantError;
};
class EVariantBadIndexError : public EVariantError {
    using EVariantError::EVariantError;
};
class EVariantInvalidArgError : public EVariantError {
    using EVariantError::EVariantError;
};
class EVariantOverflowError : public EVariantError {
    using EVariantError::EVariantError;
};

namespace msg {
inline constexpr const char* SVarTypeCouldNotConvert = "Could not convert variant of type (%s) into type (%s)";
inline constexpr const char* SVarInvalidOp = "Invalid variant operation";
inline constexpr const char* SVarArrayBounds = "Variant or safe array index out of bounds";
inline constexpr const char* SVarArrayCreate = "Error creating variant or safe array";
inline constexpr const char* SVarNotArray = "Variant is not an array";
inline constexpr const char* SVarBadType = "Invalid variant type";
inline constexpr const char* SVarOverflow = "Variant overflow";
} // namespace msg

struct VarArrayData;

class Variant {
public:
    Variant() = default; // Unassigned
    Variant(int v) : type_(varInteger), int_(v) {}
    Variant(int64_t v) : type_(varInt64), int_(v) {}
    Variant(double v) : type_(varDouble), float_(v) {}
    Variant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
    Variant(Currency v) : type_(varCurrency), int_(v.Raw) {}
    Variant(std::string v) : type_(varString), text_(std::move(v)) {}
    Variant(std::string_view v) : type_(varString), text_(v) {}
    Variant(const char* v) : type_(varString), text_(v) {}
    // Kinds without a C++ type of their own.
    static Variant Null();
    static Variant FromDate(TDateTime v);
    static Variant FromSmallint(int16_t v);
    static Variant FromWord(uint16_t v);
    static Variant FromByte(uint8_t v);
    static Variant FromSingle(float v);
    // An error value (varError) with its code; it converts to nothing (every As... raises the cast error).
    static Variant FromError(int32_t Code);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    TVarType VarType() const; // with varArray set for arrays
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }
    bool IsArray() const { return array_ != nullptr; }
    // The code of an error value; 0 for any other kind.
    int32_t ErrorCode() const { return type_ == varError && !array_ ? static_cast<int32_t>(int_) : 0; }

    // Conversions; the failures raise EVariantTypeCastError, values beyond the target's range
    // EVariantOverflowError.
    int AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    // The text of the value; Null raises like every other conversion (VarToStr gives "" instead).
    std::string AsString() const;

    // Element access of a one-dimensional array (Index between its bounds).
    const Variant& operator[](int index) const;
    Variant& operator[](int index);

private:
    friend Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType);
    friend Variant VarArrayOf(std::initializer_list<Variant> values);
    friend Variant VarArrayOf(const std::vector<Variant>& values);
    friend int VarArrayDimCount(const Variant& v);
    friend int VarArrayLowBound(const Variant& v, int dim);
    friend int VarArrayHighBound(const Variant& v, int dim);
    friend Variant VarArrayGet(const Variant& v, std::initializer_list<int> indices);
    friend void VarArrayPut(Variant& v, const Variant& value, std::initializer_list<int> indices);
    friend Variant VarAsType(const Variant& v, TVarType type);
    Variant* Element(std::initializer_list<int> indices) const;

    TVarType type_ = varEmpty; // element kind only; arrays are told by array_
    int64_t int_ = 0;          // integers, Booleans (0/1), currency (raw)
    double float_ = 0;         // floats and dates
    std::string text_;
    std::unique_ptr<VarArrayData> array_;
};

// The elements of a variant array, held by the variant that is the array.
struct VarArrayData {
    TVarType ElementType = varVariant;
    std::vector<std::pair<int, int>> Bounds; // low, high per dimension
    std::vector<Variant> Items;              // first dimension varies slowest
};

inline Variant Null() {
    return Variant::Null();
}
inline Variant Unassigned() {
    return Variant();
}

inline TVarType VarType(const Variant& v) {
    return v.VarType();
}
inline bool VarIsNull(const Variant& v) {
    return v.IsNull();
}
inline bool VarIsEmpty(const Variant& v) {
    return v.IsEmpty();
}
inline bool VarIsArray(const Variant& v) {
    return v.IsArray();
}
// The type's name in error texts: "Integer", "String", "Null", "Array Variant".
std::string VarTypeAsText(TVarType type);

// The text of a value; Null and Unassigned give "".
std::string VarToStr(const Variant& v);
// The value converted to another kind (varString, varInteger, varDate, ...). Null and Unassigned stay as they are
// when the target is Null or Unassigned; otherwise Null raises EVariantTypeCastError.
Variant VarAsType(const Variant& v, TVarType type);

// Arrays. Bounds come in pairs, low and high per dimension: VarArrayCreate({0, 4}, varVariant) holds five elements,
// each Unassigned for varVariant and the zero value of the kind otherwise; elements put into a typed array are
// converted to its kind. VarArrayOf makes a one-dimensional array indexed from 0.
Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType);
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const std::vector<Variant>& values);
// Dimensions count from 1; a variant that is no array gives 0 dimensions and raises for its bounds.
int VarArrayDimCount(const Variant& v);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);
Variant VarArrayGet(const Variant& v, std::initializer_list<int> indices);
void VarArrayPut(Variant& v, const Variant& value, std::initializer_list<int> indices);

// Comparison of two plain values with the framework's rules: numbers compare as numbers, a text against a number or
// a date is converted to it first, texts compare case-sensitively by bytes, Unassigned reads as 0 or "", Null is
// equal to Null and to nothing else. Arrays and texts that do not convert raise (EVariantInvalidOpError,
// EVariantTypeCastError).
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
// The framework's "=" on variants: VarCompareValue(a, b) == vrEqual, raising as it does. Callers that must not
// fail on values of kinds that do not compare catch EVariantError themselves.
inline bool operator==(const Variant& a, const Variant& b) {
    return VarCompareValue(a, b) == vrEqual;
}

} // namespace rtl
