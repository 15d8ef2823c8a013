// Variants: storage, conversions between kinds, arrays and comparison. Floats that become integers round half to
// even, as the framework's conversions do; texts are read with the locale table.
#include "platform/rtl/Variants.h"

#include "platform/rtl/DateTime.h"

#include <cmath>
#include <limits>

namespace rtl {

namespace {

// Kinds whose value is the plain integer in int_. Booleans and currencies use int_ too but stay
// out: a boolean reads as -1 or 0, and a currency holds ten-thousandths.
bool Variant_IsIntegerKind(TVarType t) {
    switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
    }
}

// A date counts as a float because its day number lies in float_. Code that treats dates
// differently must test varDate before calling this, as AsString does.
bool Variant_IsFloatKind(TVarType t) {
    return t == varSingle || t == varDouble || t == varDate;
}

[[noreturn]] void Variant_CastError(TVarType from, TVarType to) {
    throw EVariantTypeCastError(Format(msg::SVarTypeCouldNotConvert, VarTypeAsText(from), VarTypeAsText(to)));
}

int64_t Variant_RoundToInt64(double v, TVarType from, TVarType to) {
    if (std::isnan(v)) Variant_CastError(from, to);
    // In the default rounding mode nearbyint takes a tie to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    double r = std::nearbyint(v);
    // The upper limit is exclusive because 2^63 exists as a double but not as an int64_t, while
    // -2^63 fits. The test must precede the cast, which is undefined outside the range; infinities
    // fail it too.
    if (!(r < 9223372036854775808.0 && r >= -9223372036854775808.0)) throw EVariantOverflowError(msg::SVarOverflow);
    return static_cast<int64_t>(r);
}

// Integer of a range-checked kind.
int64_t Variant_Checked(int64_t v, int64_t lo, int64_t hi) {
    if (v < lo || v > hi) throw EVariantOverflowError(msg::SVarOverflow);
    return v;
}

} // namespace

Variant Variant::Null() {
    Variant v;
    v.type_ = varNull;
    return v;
}

Variant Variant::FromDate(TDateTime d) {
    Variant v(d);
    v.type_ = varDate;
    return v;
}

Variant Variant::FromSmallint(int16_t i) {
    Variant v(static_cast<int>(i));
    v.type_ = varSmallint;
    return v;
}

Variant Variant::FromWord(uint16_t i) {
    Variant v(static_cast<int>(i));
    v.type_ = varWord;
    return v;
}

Variant Variant::FromByte(uint8_t i) {
    Variant v(static_cast<int>(i));
    v.type_ = varByte;
    return v;
}

Variant Variant::FromSingle(float f) {
    Variant v(static_cast<double>(f));
    v.type_ = varSingle;
    return v;
}

// The As... conversions accept no varError value, so reading one as a number or a text raises the
// cast error.
Variant Variant::FromError(int32_t Code) {
    Variant v(static_cast<int64_t>(Code));
    v.type_ = varError;
    return v;
}

// An array is copied with all its elements, so a change to an element of the copy does not reach
// the source.
Variant::Variant(const Variant& other)
    : type_(other.type_), int_(other.int_), float_(other.float_), text_(other.text_),
      array_(other.array_ ? std::make_unique<VarArrayData>(*other.array_) : nullptr) {}

Variant::Variant(Variant&& other) noexcept = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;
Variant::~Variant() = default;

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is complete before the old value goes. This keeps the target intact if copying
        // throws, and it makes v = v[0] work, where the source lies inside the array being
        // replaced.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TVarType Variant::VarType() const {
    // For an array type_ holds just the element kind. The added varArray bit keeps an array from
    // matching the scalar kinds, so conversions of it end in the cast error.
    return array_ ? static_cast<TVarType>(varArray | array_->ElementType) : type_;
}

int64_t Variant::AsInt64() const {
    TVarType t = VarType();
    if (t == varEmpty) return 0;
    if (Variant_IsIntegerKind(t)) return int_;
    if (t == varBoolean) return int_ ? -1 : 0;
    if (Variant_IsFloatKind(t)) return Variant_RoundToInt64(float_, t, varInt64);
    if (t == varCurrency) {
        Currency c = Currency::FromRaw(int_);
        // Rounds half to even on the raw ten-thousandths, without a float. For 2.5 the raw value
        // is 25000: whole is 2, rest 5000 and twice 10000, a tie, and the even 2 stays; 3.5
        // becomes 4. The direction comes from rest because whole loses the sign near zero: -0.6
        // has whole 0 and rest -6000, giving -1.
        int64_t whole = c.Trunc(), rest = c.Raw % Currency::Scale;
        int64_t twice = (rest < 0 ? -rest : rest) * 2;
        if (twice > Currency::Scale || (twice == Currency::Scale && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
        return whole;
    }
    if (t == varString) {
        int64_t i;
        // The integer reading comes first because a double would lose digits beyond 2^53. A text
        // such as "2.5" takes the second way and is rounded to 2.
        if (TryStrToInt64(text_, i)) return i;
        double d;
        if (TryStrToFloat(text_, d)) return Variant_RoundToInt64(d, t, varInt64);
    }
    Variant_CastError(t, varInt64);
}

int Variant::AsInteger() const {
    TVarType t = VarType();
    try {
        return static_cast<int>(
            Variant_Checked(AsInt64(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    } catch (const EVariantTypeCastError&) {
        // AsInt64 names Int64 as the target, so the error is raised anew with the kind the caller
        // asked for.
        Variant_CastError(t, varInteger);
    }
}

double Variant::AsDouble() const {
    TVarType t = VarType();
    if (t == varEmpty) return 0;
    if (Variant_IsIntegerKind(t)) return static_cast<double>(int_);
    if (t == varBoolean) return int_ ? -1 : 0;
    if (Variant_IsFloatKind(t)) return float_;
    if (t == varCurrency) return Currency::FromRaw(int_).ToDouble();
    if (t == varString) {
        double d;
        if (TryStrToFloat(text_, d)) return d;
    }
    Variant_CastError(t, varDouble);
}

Currency Variant::AsCurrency() const {
    TVarType t = VarType();
    if (t == varCurrency) return Currency::FromRaw(int_);
    if (t == varString) {
        Currency c;
        if (TryStrToCurr(text_, c)) return c;
        Variant_CastError(t, varCurrency);
    }
    if (t == varEmpty || Variant_IsIntegerKind(t) || t == varBoolean) {
        try {
            return Currency(AsInt64());
        } catch (const EIntOverflow&) {
            // Currency counts ten-thousandths in 64 bits, so whole amounts beyond about 922
            // trillion do not fit. The arithmetic error becomes the variant overflow error that
            // the other conversions raise.
            throw EVariantOverflowError(msg::SVarOverflow);
        }
    }
    if (Variant_IsFloatKind(t)) {
        try {
            return Currency::FromDouble(float_);
        } catch (const EMathError&) {
            throw EVariantOverflowError(msg::SVarOverflow);
        }
    }
    Variant_CastError(t, varCurrency);
}

TDateTime Variant::AsDateTime() const {
    TVarType t = VarType();
    // A text must read as a date or time here; it does not fall back to AsDouble, which would take
    // a numeric text as a day number.
    if (t == varString) {
        TDateTime d;
        if (TryStrToDateTime(text_, d)) return d;
        Variant_CastError(t, varDate);
    }
    try {
        return AsDouble();
    } catch (const EVariantTypeCastError&) {
        Variant_CastError(t, varDate);
    }
}

bool Variant::AsBoolean() const {
    TVarType t = VarType();
    if (t == varString) {
        if (SameText(Trim(text_), "True")) return true;
        if (SameText(Trim(text_), "False")) return false;
        double d;
        // A text that is neither word counts as a number: "0" is False and "2" is True.
        if (TryStrToFloat(text_, d)) return d != 0;
        Variant_CastError(t, varBoolean);
    }
    if (t == varEmpty) return false;
    // Currency is tested on its raw value, so 0.0001 (raw 1) is True although it would round to 0.
    if (Variant_IsIntegerKind(t) || t == varBoolean || t == varCurrency) return int_ != 0;
    if (Variant_IsFloatKind(t)) return float_ != 0;
    Variant_CastError(t, varBoolean);
}

std::string Variant::AsString() const {
    TVarType t = VarType();
    if (t == varEmpty) return {};
    if (t == varString) return text_;
    if (Variant_IsIntegerKind(t)) return IntToStr(int_);
    if (t == varBoolean) return int_ ? "True" : "False";
    // Must come before the float test, which also accepts varDate and would print the day number.
    if (t == varDate) return DateTimeToStr(float_);
    if (Variant_IsFloatKind(t)) return FloatToStr(float_);
    if (t == varCurrency) return CurrToStr(Currency::FromRaw(int_));
    Variant_CastError(t, varString);
}

std::string VarTypeAsText(TVarType type) {
    std::string name;
    switch (type & varTypeMask) {
    case varEmpty: name = "Empty"; break;
    case varNull: name = "Null"; break;
    case varSmallint: name = "Smallint"; break;
    case varInteger: name = "Integer"; break;
    case varSingle: name = "Single"; break;
    case varDouble: name = "Double"; break;
    case varCurrency: name = "Currency"; break;
    case varDate: name = "Date"; break;
    case varError: name = "Error"; break;
    case varBoolean: name = "Boolean"; break;
    case varVariant: name = "Variant"; break;
    case varShortInt: name = "ShortInt"; break;
    case varByte: name = "Byte"; break;
    case varWord: name = "Word"; break;
    case varLongWord: name = "LongWord"; break;
    case varInt64: name = "Int64"; break;
    case varString: name = "String"; break;
    // An unlisted kind shows its code in hexadecimal, so an error message can still identify it.
    default: name = "$" + IntToHex(type & varTypeMask, 4); break;
    }
    return (type & varArray) ? "Array " + name : name;
}

std::string VarToStr(const Variant& v) {
    // Null becomes an empty text here, whereas AsString raises the cast error for it.
    return v.IsNull() ? std::string() : v.AsString();
}

// Settles the targets that need no conversion first, then refuses arrays and Null, and leaves the
// rest to the As... methods. The same kind comes back unchanged, even for an array or Null, and
// varEmpty and varNull as targets discard the value.
Variant VarAsType(const Variant& v, TVarType type) {
    TVarType from = v.VarType();
    if (type == from) return v;
    if (type == varEmpty) return Variant();
    if (type == varNull) return Variant::Null();
    if (type == varVariant) return v;
    if ((type & varArray) || v.IsArray() || v.IsNull()) Variant_CastError(from, type);
    // Sets the exact kind on a result that has already passed its range check.
    auto as = [&](Variant result, TVarType kind) {
        result.type_ = kind;
        return result;
    };
    try {
        switch (type) {
        case varSmallint: return as(static_cast<int>(Variant_Checked(v.AsInt64(), INT16_MIN, INT16_MAX)), type);
        case varShortInt: return as(static_cast<int>(Variant_Checked(v.AsInt64(), INT8_MIN, INT8_MAX)), type);
        // AsInt64 rounds before the range check: 255.4 becomes 255 and fits, while 300 raises the
        // overflow error. So does True, which reads as -1.
        case varByte: return as(static_cast<int>(Variant_Checked(v.AsInt64(), 0, UINT8_MAX)), type);
        case varWord: return as(static_cast<int>(Variant_Checked(v.AsInt64(), 0, UINT16_MAX)), type);
        // Stays in 64 bits because values up to 4294967295 do not fit an int.
        case varLongWord: return as(Variant_Checked(v.AsInt64(), 0, UINT32_MAX), type);
        case varInteger: return Variant(v.AsInteger());
        case varInt64: return Variant(v.AsInt64());
        case varSingle: return Variant::FromSingle(static_cast<float>(v.AsDouble()));
        case varDouble: return Variant(v.AsDouble());
        case varCurrency: return Variant(v.AsCurrency());
        case varDate: return Variant::FromDate(v.AsDateTime());
        case varBoolean: return Variant(v.AsBoolean());
        case varString: return Variant(v.AsString());
        default: throw EVariantError(msg::SVarBadType);
        }
    } catch (const EVariantTypeCastError&) {
        // The inner conversion may have named an intermediate kind, such as Int64 on the way to
        // Byte; this names the real source and target.
        Variant_CastError(from, type);
    }
}

// ---- arrays --------------------------------------------------------------------------------------------------

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType) {
    // Bounds come in low and high pairs, one for each dimension, so their number must be even and
    // not zero.
    if (bounds.size() == 0 || bounds.size() % 2 != 0 || (elementType & ~varTypeMask) != 0 || elementType == varNull ||
        elementType == varEmpty)
        throw EVariantInvalidArgError(msg::SVarArrayCreate);
    auto data = std::make_unique<VarArrayData>();
    data->ElementType = elementType;
    size_t count = 1;
    for (auto it = bounds.begin(); it != bounds.end(); it += 2) {
        int lo = it[0], hi = it[1];
        // A high bound one below the low one is allowed and makes an empty dimension, which
        // VarArrayOf uses for an empty list.
        if (hi < lo - 1) throw EVariantInvalidArgError(msg::SVarArrayCreate);
        size_t length = static_cast<size_t>(static_cast<int64_t>(hi) - lo + 1);
        // Limits an array to 2^24 elements. Dividing the limit avoids an overflow in the product,
        // and the zero test guards the division. With two dimensions of 4096 the second step
        // compares 4096 with 16777216 / 4096 = 4096 and passes; a first dimension of 4097 fails.
        if (length != 0 && count > (size_t{1} << 24) / length) throw EOutOfMemory(msg::SVarArrayCreate);
        count *= length;
        data->Bounds.emplace_back(lo, hi);
    }
    // Variant elements start unassigned, others as 0 converted to their kind, such as False for
    // booleans. A kind that VarAsType cannot produce is refused here.
    Variant zero = elementType == varVariant ? Variant() : VarAsType(Variant(0), elementType);
    data->Items.assign(count, zero);
    Variant v;
    v.type_ = elementType;
    v.array_ = std::move(data);
    return v;
}

Variant VarArrayOf(const std::vector<Variant>& values) {
    // The bounds run from 0 to size - 1, or to -1 for an empty list. The elements are then
    // replaced as a whole and keep their own kinds.
    Variant v = VarArrayCreate({0, static_cast<int>(values.size()) - 1}, varVariant);
    v.array_->Items = values;
    return v;
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
    // The explicit vector selects the overload above; passing the list itself would call this
    // function again.
    return VarArrayOf(std::vector<Variant>(values));
}

int VarArrayDimCount(const Variant& v) {
    return v.array_ ? static_cast<int>(v.array_->Bounds.size()) : 0;
}

namespace {
const std::pair<int, int>& Variant_Bounds(const std::vector<std::pair<int, int>>& bounds, int dim) {
    // Dimensions count from 1, as callers pass them.
    if (dim < 1 || dim > static_cast<int>(bounds.size())) throw EVariantBadIndexError(msg::SVarArrayBounds);
    return bounds[static_cast<size_t>(dim - 1)];
}
} // namespace

int VarArrayLowBound(const Variant& v, int dim) {
    if (!v.array_) throw EVariantInvalidArgError(msg::SVarNotArray);
    return Variant_Bounds(v.array_->Bounds, dim).first;
}

int VarArrayHighBound(const Variant& v, int dim) {
    if (!v.array_) throw EVariantInvalidArgError(msg::SVarNotArray);
    return Variant_Bounds(v.array_->Bounds, dim).second;
}

// Finds an element for both reading and writing. The number of indices must equal the number of
// dimensions, and the pointer is valid only while this variant keeps its array.
Variant* Variant::Element(std::initializer_list<int> indices) const {
    if (!array_) throw EVariantInvalidArgError(msg::SVarNotArray);
    if (indices.size() != array_->Bounds.size()) throw EVariantBadIndexError(msg::SVarArrayBounds);
    size_t offset = 0, d = 0;
    for (int index : indices) {
        auto [lo, hi] = array_->Bounds[d++];
        if (index < lo || index > hi) throw EVariantBadIndexError(msg::SVarArrayBounds);
        // The last index varies fastest. With bounds 1..2 and 0..2, the indices 2 and 1 give 0 * 2
        // + 1 = 1, then 1 * 3 + 1 = 4, the fifth element.
        offset = offset * static_cast<size_t>(hi - lo + 1) + static_cast<size_t>(index - lo);
    }
    return &array_->Items[offset];
}

Variant VarArrayGet(const Variant& v, std::initializer_list<int> indices) {
    return *v.Element(indices);
}

void VarArrayPut(Variant& v, const Variant& value, std::initializer_list<int> indices) {
    // The index is checked before the value is converted, and a failed conversion leaves the old
    // element in place.
    Variant* slot = v.Element(indices);
    TVarType kind = v.array_->ElementType;
    *slot = kind == varVariant ? value : VarAsType(value, kind);
}

const Variant& Variant::operator[](int index) const {
    return *Element({index});
}
// Serves arrays of one dimension. Assigning through the reference does not convert the value to
// the array's element kind; VarArrayPut does.
Variant& Variant::operator[](int index) {
    return *Element({index});
}

// ---- comparison -------------------------------------------------------------------------------------------------

namespace {

// Values of which neither is less count as equal. NaN would pass as equal to everything, so floats
// must be checked before they come here.
template <class T> TVariantRelationship Variant_Order(const T& a, const T& b) {
    return a < b ? vrLessThan : (b < a ? vrGreaterThan : vrEqual);
}

// Exact order of an integer-or-currency value, as ten-thousandths in 128 bits.
__int128 Variant_ExactRaw(const Variant& v) {
    // The widening comes before the multiplication, as a large int64_t times 10000 needs more than
    // 64 bits. Integer 2 becomes 20000 and compares exactly with currency 1.5, raw 15000.
    return v.VarType() == varCurrency ? v.AsCurrency().Raw : static_cast<__int128>(v.AsInt64()) * Currency::Scale;
}

} // namespace

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
    if (a.IsArray() || b.IsArray()) throw EVariantInvalidOpError(msg::SVarInvalidOp);
    TVarType ta = a.VarType(), tb = b.VarType();
    // Null has no order and no conversion, so it must be settled before the reads below, which
    // would raise the cast error.
    if (ta == varNull || tb == varNull) return ta == tb ? vrEqual : vrNotEqual;
    if (ta == varEmpty && tb == varEmpty) return vrEqual;
    if (ta == varString && tb == varString) {
        int c = CompareStr(a.AsString(), b.AsString());
        return c < 0 ? vrLessThan : (c > 0 ? vrGreaterThan : vrEqual);
    }
    // Unassigned against a text reads as an empty text; against anything else as 0.
    if (ta == varEmpty && tb == varString) return Variant_Order(std::string(), b.AsString());
    if (tb == varEmpty && ta == varString) return Variant_Order(a.AsString(), std::string());
    // A text against another kind is read as that kind.
    if (ta == varDate || tb == varDate) return Variant_Order(a.AsDateTime(), b.AsDateTime());
    // Both sides become -1 or 0, so True orders before False: True against "False" compares -1
    // with 0 and gives vrLessThan. A text that AsBoolean cannot read raises the cast error.
    if (ta == varBoolean && tb == varString) return Variant_Order(a.AsInt64(), Variant(b.AsBoolean()).AsInt64());
    if (tb == varBoolean && ta == varString) return Variant_Order(Variant(a.AsBoolean()).AsInt64(), b.AsInt64());
    auto exact = [](TVarType t) {
        return Variant_IsIntegerKind(t) || t == varBoolean || t == varCurrency || t == varEmpty;
    };
    // Doubles would make 9007199254740993 and 9007199254740992 equal; the exact order tells them
    // apart.
    if (exact(ta) && exact(tb)) return Variant_Order(Variant_ExactRaw(a), Variant_ExactRaw(b));
    // What is left has a float on one side or sets a text against a number, so "10" against 9
    // compares as 10 and 9, not as texts.
    double x = a.AsDouble(), y = b.AsDouble();
    if (std::isnan(x) || std::isnan(y)) return vrNotEqual;
    return Variant_Order(x, y);
}

} // namespace rtl
