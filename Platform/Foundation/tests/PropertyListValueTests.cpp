// Property-list values: type codes and the platform's number conversions.
#include "Platform/Foundation/PropertyListValue.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// The rows hold corner cases of narrowing. 0x100000005 gives 5 as an int because the low 32 bits
// are kept, while its float side stays near 2^32. An unknown code such as 'x' falls back to 'q'.
// 1e300 is expected to give -1, the low 32 bits of the largest signed 64-bit number.
TEST(PropertyListValueTest, NumbersKeepTheirTypeCodeAndConvertAsThePlatformDoes)
{
    struct Case {
        PropertyListValue value;
        char code;
        int32_t intValue;
        float floatValue;
    } cases[] = {
        {PropertyListValue::Integer(5), 'q', 5, 5.0f},
        {PropertyListValue::Integer(0x100000005ll, 'q'), 'q', 5, 4294967301.0f},
        {PropertyListValue::Integer(-3, 'i'), 'i', -3, -3.0f},
        {PropertyListValue::Integer(1, 'x'), 'q', 1, 1.0f},
        {PropertyListValue::Boolean(true), 'c', 1, 1.0f},
        {PropertyListValue::Float(2.5f), 'f', 2, 2.5f},
        {PropertyListValue::Double(-7.75), 'd', -7, -7.75f},
        {PropertyListValue::Double(1e300), 'd', -1, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.value.isNumber());
        EXPECT_EQ(c.code, c.value.objCType());
        EXPECT_EQ(c.intValue, c.value.intValue()) << c.code;
        EXPECT_EQ(c.floatValue, c.value.floatValue()) << c.code;
    }
    // 'Q' keeps the same 64 bits but reads them as unsigned, so the double has to come out near
    // 2^64 and not as -1.0.
    EXPECT_EQ(UINT64_MAX, static_cast<uint64_t>(PropertyListValue::Integer(-1, 'Q').longLongValue()));
    EXPECT_EQ(18446744073709551615.0, PropertyListValue::Integer(-1, 'Q').doubleValue());
}

TEST(PropertyListValueTest, AccessorsOfTheWrongKindAnswerEmptyValues)
{
    PropertyListValue text = PropertyListValue::String("5");
    EXPECT_EQ(0, text.objCType());
    // The text "5" is not parsed: a string has no type code and counts as 0 here.
    EXPECT_EQ(0, text.intValue());
    EXPECT_TRUE(text.arrayValue().empty());
    EXPECT_TRUE(text.objectForKey("a").isNone());
    EXPECT_EQ("", PropertyListValue::Integer(5).stringValue());
    EXPECT_TRUE(PropertyListValue().isNone());

    PropertyListValue nested = PropertyListValue::MakeDictionary(
        {{"list", PropertyListValue::MakeArray({PropertyListValue::String("x"), PropertyListValue::Float(1.0f)})}});
    EXPECT_EQ(2u, nested.objectForKey("list").arrayValue().size());
    EXPECT_EQ("x", nested.objectForKey("list").arrayValue()[0].stringValue());
}

TEST(PropertyListValueTest, BoolValueOfTextsFollowsTheLeadingCharacter)
{
    // Leading blanks, a minus sign and zeros are passed over before one character decides: "-007"
    // reaches 7 and is true, "0" runs out and is false, and "x1" stops at x.
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"YES", true}, {"true", true}, {"  T", true}, {"7", true}, {"-007", true}, {"0", false},
                 {"no", false}, {"", false},    {"false", false}, {"x1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, PropertyListValue::String(c.text).boolValue()) << c.text;
    // 0.5 would truncate to 0 as an int, so the truth of a number must be taken from its
    // unconverted value.
    EXPECT_TRUE(PropertyListValue::Double(0.5).boolValue());
    EXPECT_FALSE(PropertyListValue::Integer(0).boolValue());
    EXPECT_FALSE(PropertyListValue::MakeArray({}).boolValue());
}

TEST(PropertyListValueTest, EqualityComparesKindTypeCodeAndValue)
{
    EXPECT_EQ(PropertyListValue::Integer(1), PropertyListValue::Integer(1));
    // The same number under another code is a different value, so 'q' 1 and 'i' 1 must not be
    // merged.
    EXPECT_NE(PropertyListValue::Integer(1), PropertyListValue::Integer(1, 'i'));
    EXPECT_NE(PropertyListValue::Integer(1), PropertyListValue::Boolean(true));
    EXPECT_NE(PropertyListValue::Float(1.0f), PropertyListValue::Double(1.0));
    EXPECT_NE(PropertyListValue::String("1"), PropertyListValue::Integer(1));
    EXPECT_EQ(PropertyListValue(), PropertyListValue());
}
}
