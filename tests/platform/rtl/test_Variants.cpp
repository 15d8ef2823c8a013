// Variants: kinds, conversions and their errors, arrays with bounds, and comparison.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(Variant, KnowsItsKind) {
    struct Case {
        Variant value;
        TVarType type;
        const char* name;
    } cases[] = {
        {Unassigned(), varEmpty, "Empty"},
        {Null(), varNull, "Null"},
        {Variant(5), varInteger, "Integer"},
        {Variant(int64_t{5}), varInt64, "Int64"},
        {Variant::FromSmallint(5), varSmallint, "Smallint"},
        {Variant::FromWord(5), varWord, "Word"},
        {Variant(2.5), varDouble, "Double"},
        {Variant(Currency(3)), varCurrency, "Currency"},
        {Variant::FromDate(45000), varDate, "Date"},
        {Variant(true), varBoolean, "Boolean"},
        {Variant("x"), varString, "String"},
        {Variant::FromError(-1), varError, "Error"},
        {VarArrayOf({1, 2}), varArray | varVariant, "Array Variant"},
        {VarArrayCreate({1, 3}, varInteger), varArray | varInteger, "Array Integer"},
    };
    // The name is built from the type code alone: an array shows as "Array" followed by the kind
    // of its elements, so varArray | varInteger reads "Array Integer".
    for (const auto& c : cases) {
        EXPECT_EQ(VarType(c.value), c.type) << c.name;
        EXPECT_EQ(VarTypeAsText(VarType(c.value)), c.name);
    }
    EXPECT_TRUE(VarIsNull(Null()));
    // A default-constructed variant is unassigned, which is a different state from Null.
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_FALSE(VarIsNull(Variant()));
    EXPECT_FALSE(VarIsEmpty(Variant(0)));
    EXPECT_EQ(Variant::FromError(-1).ErrorCode(), -1);
    EXPECT_EQ(Variant(-1).ErrorCode(), 0) << "only an error value has a code";
    EXPECT_FALSE(VarIsNull(Variant::FromError(-1)) || VarIsEmpty(Variant::FromError(-1)));
}

TEST(Variant, ConvertsBetweenKinds) {
    double date = EncodeDate(2024, 3, 7);
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(" 2.5").AsInteger(), 2); // floats round half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    // True converts to -1, not 1; the comparison of true with -1 further down relies on the same
    // value.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant().AsInteger(), 0);
    // Raw counts ten-thousandths, so 25000 is 2.5 and 35000 is 3.5; these halves go to the even
    // neighbours 2 and 4. -25001 is -2.5001, just past the half, and goes to -3.
    EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInteger(), 2);
    EXPECT_EQ(Variant(Currency::FromRaw(35000)).AsInteger(), 4);
    EXPECT_EQ(Variant(Currency::FromRaw(-25001)).AsInteger(), -3);
    EXPECT_DOUBLE_EQ(Variant("1.25").AsDouble(), 1.25);
    // A tenth must come out as exactly 1000 ten-thousandths from the text and from the double,
    // though no double holds 0.1 exactly.
    EXPECT_EQ(Variant("0.1").AsCurrency().Raw, 1000);
    EXPECT_EQ(Variant(0.1).AsCurrency().Raw, 1000);
    // Dates in texts put the month first: this is 7 March.
    EXPECT_DOUBLE_EQ(Variant("3/7/2024").AsDateTime(), date);
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_FALSE(Variant("False").AsBoolean());
    // A text that is neither true nor false is read as a number, and a number other than zero is
    // true.
    EXPECT_TRUE(Variant("2").AsBoolean());
    EXPECT_FALSE(Variant(0.0).AsBoolean());

    // A date without a time part shows the date alone; adding 0.5, half a day, brings in the time,
    // 12:00:00 PM. Raw 125 is 125 ten-thousandths, hence 0.0125.
    struct Text {
        Variant value;
        const char* text;
    } texts[] = {
        {Variant(-7), "-7"},
        {Variant(2.5), "2.5"},
        {Variant(Currency::FromRaw(125)), "0.0125"},
        {Variant(true), "True"},
        {Variant::FromDate(date), "3/7/2024"},
        {Variant::FromDate(date + 0.5), "3/7/2024 12:00:00 PM"},
        {Variant(), ""},
    };
    for (const auto& t : texts) EXPECT_EQ(t.value.AsString(), t.text) << t.text;
    // VarToStr accepts Null and gives an empty text, where AsString on Null raises a cast error.
    EXPECT_EQ(VarToStr(Null()), "");
    EXPECT_EQ(VarToStr(Variant(12)), "12");
}

TEST(Variant, FailedConversionsRaiseTheFrameworkErrors) {
    // The message names the kinds and not the value, so a text that cannot be read gives the same
    // wording whatever it holds.
    struct Case {
        Variant value;
        TVarType to;
        const char* message;
    } cases[] = {
        {Variant("abc"), varInteger, "Could not convert variant of type (String) into type (Integer)"},
        {Variant("abc"), varDouble, "Could not convert variant of type (String) into type (Double)"},
        {Variant("13/45/2024"), varDate, "Could not convert variant of type (String) into type (Date)"},
        {Variant("maybe"), varBoolean, "Could not convert variant of type (String) into type (Boolean)"},
        {Variant("1x"), varCurrency, "Could not convert variant of type (String) into type (Currency)"},
        {Null(), varInteger, "Could not convert variant of type (Null) into type (Integer)"},
        {Null(), varString, "Could not convert variant of type (Null) into type (String)"},
        {VarArrayOf({1}), varInteger, "Could not convert variant of type (Array Variant) into type (Integer)"},
        {Variant::FromError(-1), varDouble, "Could not convert variant of type (Error) into type (Double)"},
        {Variant::FromError(-1), varString, "Could not convert variant of type (Error) into type (String)"},
    };
    for (const auto& c : cases) {
        try {
            VarAsType(c.value, c.to);
            ADD_FAILURE() << c.message;
        } catch (const EVariantTypeCastError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
    EXPECT_THROW(Null().AsString(), EVariantTypeCastError);
    // A number of the right sort that is too large or too small for the target raises the overflow
    // error instead of the cast error: 2 to the power 40 passes 32 bits, 70000 passes 32767, and
    // -1 lies below a word's 0.
    EXPECT_THROW(Variant(int64_t{1} << 40).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(VarAsType(Variant(70000), varSmallint), EVariantOverflowError);
    EXPECT_THROW(VarAsType(Variant(-1), varWord), EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsInt64(), EVariantOverflowError);
}

TEST(Variant, VarAsTypeChangesTheKindAndKeepsNullAndUnassignedWhereAsked) {
    EXPECT_EQ(VarType(VarAsType(Variant("5"), varSmallint)), varSmallint);
    EXPECT_EQ(VarAsType(Variant("5"), varSmallint).AsInteger(), 5);
    EXPECT_EQ(VarType(VarAsType(Variant(45000), varDate)), varDate);
    EXPECT_EQ(VarAsType(Variant(45000.25), varString).AsString(), "45000.25");
    // Null to Null is allowed, though Null to an integer or a string raises.
    EXPECT_EQ(VarType(VarAsType(Null(), varNull)), varNull);
    // Asking for varEmpty drops the value.
    EXPECT_EQ(VarType(VarAsType(Variant(3), varEmpty)), varEmpty);
    // varVariant accepts any kind, so the integer stays an integer.
    EXPECT_EQ(VarType(VarAsType(Variant(3), varVariant)), varInteger);
    EXPECT_THROW(VarAsType(Variant(3), 0x0123), EVariantError);
}

TEST(VariantArray, HasBoundsPerDimensionAndChecksIndices) {
    // The bounds come in pairs of low and high, one pair per dimension: the first runs from 1 to
    // 3, the second from 0 to 1, which makes six elements. Dimensions themselves count from 1.
    Variant a = VarArrayCreate({1, 3, 0, 1}, varVariant);
    EXPECT_TRUE(VarIsArray(a));
    EXPECT_EQ(VarArrayDimCount(a), 2);
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_EQ(VarArrayLowBound(a, 2), 0);
    EXPECT_EQ(VarArrayHighBound(a, 2), 1);
    // Elements of a variant array are unassigned until something is put there.
    EXPECT_TRUE(VarIsEmpty(VarArrayGet(a, {2, 1})));
    VarArrayPut(a, Variant("x"), {3, 0});
    VarArrayPut(a, Variant(7), {3, 1});
    EXPECT_EQ(VarArrayGet(a, {3, 0}).AsString(), "x");
    EXPECT_EQ(VarArrayGet(a, {3, 1}).AsInteger(), 7);
    EXPECT_TRUE(VarIsEmpty(VarArrayGet(a, {1, 0})));
    // Three ways to miss: 0 lies below the first dimension's low bound, 2 lies above the second's
    // high bound, and a single index is too few for two dimensions.
    EXPECT_THROW(VarArrayGet(a, {0, 0}), EVariantBadIndexError);
    EXPECT_THROW(VarArrayGet(a, {1, 2}), EVariantBadIndexError);
    EXPECT_THROW(VarArrayGet(a, {1}), EVariantBadIndexError);
    EXPECT_THROW(VarArrayLowBound(a, 3), EVariantBadIndexError);
    EXPECT_THROW(VarArrayHighBound(a, 0), EVariantBadIndexError);
    EXPECT_EQ(VarArrayDimCount(Variant(1)), 0);
    // A value that is no array raises the argument error, not the index error, although its
    // dimension count is simply 0.
    EXPECT_THROW(VarArrayLowBound(Variant(1), 1), EVariantInvalidArgError);
    // A low bound without its high bound is refused, and so is a high bound two below the low one;
    // one below is allowed and makes an empty array, as the next test shows.
    EXPECT_THROW(VarArrayCreate({1}, varVariant), EVariantInvalidArgError);
    EXPECT_THROW(VarArrayCreate({3, 1}, varVariant), EVariantInvalidArgError);
}

TEST(VariantArray, TypedArraysStartAtZeroAndConvertWhatIsPut) {
    // Elements of a typed array start as zero of their own kind, not as unassigned.
    Variant a = VarArrayCreate({0, 1}, varInteger);
    EXPECT_EQ(VarType(a[0]), varInteger);
    EXPECT_EQ(a[0].AsInteger(), 0);
    // The text is converted to the array's kind on the way in, so the element stays an integer.
    VarArrayPut(a, Variant("12"), {1});
    EXPECT_EQ(VarType(a[1]), varInteger);
    EXPECT_EQ(a[1].AsInteger(), 12);
    EXPECT_THROW(VarArrayPut(a, Variant("x"), {1}), EVariantTypeCastError);
    EXPECT_EQ(a[1].AsInteger(), 12); // a refused value leaves the element as it was
    // A high bound one below the low bound means no elements, so even index 0 is refused.
    Variant empty = VarArrayCreate({0, -1}, varVariant);
    EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
    EXPECT_THROW(empty[0], EVariantBadIndexError);
}

TEST(VariantArray, CopiesAreIndependent) {
    Variant a = VarArrayOf({1, "two"});
    Variant b = a;
    // Indexing gives access to the element itself; writing through b must not reach a, which was
    // copied before.
    b[0] = Variant(9);
    EXPECT_EQ(a[0].AsInteger(), 1);
    EXPECT_EQ(b[0].AsInteger(), 9);
    EXPECT_EQ(a[1].AsString(), "two");
    a = b;
    EXPECT_EQ(a[0].AsInteger(), 9);
}

TEST(VarCompareValue, ComparesAcrossKindsByTheFrameworkRules) {
    double date = EncodeDate(2024, 3, 7);
    // Whole numbers compare as whole numbers: as doubles, 2^53 and 2^53 + 1 would be equal. The
    // number just above the largest Currency does not fit into one, yet must still compare as
    // greater. Texts compare by character code, so "10" is below "9" and "a" above "B". An
    // unassigned value acts as 0 beside a number and as "" beside a text.
    struct Case {
        Variant a, b;
        // The result tells how a stands to b. Null against another kind gives vrNotEqual, as there
        // is no order between them.
        TVariantRelationship result;
    } cases[] = {
        {Variant(1), Variant(1.0), vrEqual},
        {Variant(1), Variant(2), vrLessThan},
        {Variant(int64_t{1} << 53), Variant(int64_t{(int64_t{1} << 53) + 1}), vrLessThan}, // beyond a double
        {Variant(Currency::FromRaw(10001)), Variant(1), vrGreaterThan},
        {Variant(Currency::MaxValue()), Variant(int64_t{922337203685478}), vrLessThan},
        {Variant("10"), Variant(9), vrGreaterThan}, // the text is read as a number
        {Variant("10"), Variant("9"), vrLessThan},  // two texts compare as texts
        {Variant("a"), Variant("B"), vrGreaterThan},
        {Variant("3/7/2024"), Variant::FromDate(date), vrEqual},
        {Variant::FromDate(date), Variant(date + 1), vrLessThan},
        {Variant(true), Variant(-1), vrEqual},
        {Variant(true), Variant("True"), vrEqual},
        {Null(), Null(), vrEqual},
        {Null(), Variant(0), vrNotEqual},
        {Null(), Unassigned(), vrNotEqual},
        {Unassigned(), Unassigned(), vrEqual},
        {Unassigned(), Variant(0), vrEqual},
        {Unassigned(), Variant(""), vrEqual},
        {Variant("a"), Unassigned(), vrGreaterThan},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(VarCompareValue(cases[i].a, cases[i].b), cases[i].result) << "case " << i;
    // The operator follows the same rules, reading the text as a number.
    EXPECT_TRUE(Variant(2) == Variant("2"));
}

TEST(VarCompareValue, RaisesForValuesThatDoNotCompare) {
    // A text beside a date or a number has to be readable as one; if not, the failed conversion
    // raises instead of giving vrNotEqual.
    EXPECT_THROW(VarCompareValue(Variant("x"), Variant::FromDate(45000)), EVariantTypeCastError);
    EXPECT_THROW(VarCompareValue(Variant("x"), Variant(1)), EVariantTypeCastError);
    // Arrays do not compare at all, not even two with equal elements.
    EXPECT_THROW(VarCompareValue(VarArrayOf({1}), VarArrayOf({1})), EVariantInvalidOpError);
    EXPECT_THROW(VarCompareValue(VarArrayOf({1}), Variant(1)), EVariantInvalidOpError);
}
