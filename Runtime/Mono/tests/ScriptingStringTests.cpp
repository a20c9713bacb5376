// Managed string conversions: the short-ASCII fast path, the runtime path and refused text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonoTestEnvironment.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

class ScriptingStrings : public ::testing::Test {
protected:
    void SetUp() override { StartTestScriptingRuntime(); }
};

MonoString* ManagedFromUtf16(const std::vector<uint16_t>& units)
{
    return mono_string_new_utf16(mono_domain_get(), units.data(), int32_t(units.size()));
}

TEST_F(ScriptingStrings, AsciiOfEveryLengthAroundTheFastPathLimitConvertsUnchanged)
{
    for (size_t length : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(257), size_t(1000)})
    {
        std::string text(length, 'a');
        for (size_t i = 0; i < length; ++i)
            text[i] = char('a' + i % 26);
        EXPECT_EQ(text, ConvertScriptingStringToUtf8(CreateScriptingStringFromUtf8(text.c_str()))) << length;
    }
}

TEST_F(ScriptingStrings, NonAsciiUnitsGoThroughTheRuntimeConversion)
{
    EXPECT_EQ("\xC3\xA9", ConvertScriptingStringToUtf8(ManagedFromUtf16({0x00E9})));
    // A short string whose last unit is not ASCII leaves the fast path after copying the rest.
    EXPECT_EQ("abc\xE2\x82\xAC", ConvertScriptingStringToUtf8(ManagedFromUtf16({'a', 'b', 'c', 0x20AC})));
    EXPECT_EQ("", ConvertScriptingStringToUtf8(nullptr));
}

TEST_F(ScriptingStrings, RefusedTextGivesTheEmptyManagedString)
{
    struct Case {
        const char* name;
        MonoString* string;
    };
    const Case cases[] = {
        {"null", CreateScriptingStringFromUtf8(nullptr)},
        {"not UTF-8", CreateScriptingStringFromUtf8("\x61\xE9\x62")},
        {"bytes not UTF-8", CreateScriptingStringFromBytes("\x61\xE9\x62", 3)},
        {"truncated sequence", CreateScriptingStringFromBytes("\xC3", 1)},
        {"null UTF-16", CreateScriptingStringFromUtf16(nullptr)},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.string) << c.name;
        EXPECT_EQ(0, mono_string_length(c.string)) << c.name;
    }
}

TEST_F(ScriptingStrings, BytesAndUtf16MakeStringsOfTheGivenLength)
{
    MonoString* bytes = CreateScriptingStringFromBytes("abc\xC3\xA9xyz", 5);
    EXPECT_EQ("abc\xC3\xA9", ConvertScriptingStringToUtf8(bytes));
    const uint16_t units[] = {'h', 0x00E9, 0};
    EXPECT_EQ("h\xC3\xA9", ConvertScriptingStringToUtf8(CreateScriptingStringFromUtf16(units)));
}

TEST_F(ScriptingStrings, AsciiCopyStopsAtTheFirstWideUnit)
{
    const uint16_t units[] = {'o', 'k', 0x80, 'x'};
    char out[4] = {'-', '-', '-', '-'};
    EXPECT_FALSE(CopyUtf16AsAscii(out, units, 4));
    EXPECT_EQ('o', out[0]);
    EXPECT_EQ('k', out[1]);
    EXPECT_EQ('-', out[2]);
    EXPECT_TRUE(CopyUtf16AsAscii(out, units, 0));
    EXPECT_TRUE(IsUtf16Ascii(units, 2));
    EXPECT_FALSE(IsUtf16Ascii(units, 3));
}

TEST_F(ScriptingStrings, Utf8ValidationRejectsMalformedForms)
{
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},          {"\xC3\xA9", true},        {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},  {"\xF4\x90\x80\x80", false}, {"\x80", false},          {"\xE2\x82", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidUtf8(c.bytes, std::string(c.bytes).size())) << c.bytes;
}

}
