// Managed string conversions: the short-ASCII fast path, the runtime path and refused text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonoTestEnvironment.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Checks text going both ways between native bytes or UTF-16 and managed strings, with the runtime
// started before each test. Ill-formed input is built as UTF-16 straight through Mono, so it
// reaches the converter without passing the creation helpers. Expected results are literal bytes
// or what mono_string_to_utf8 gives for the same string.
class ScriptingStrings : public ::testing::Test {
protected:
    void SetUp() override { StartTestScriptingRuntime(); }
};

// The length comes from the vector, so a zero unit inside it becomes part of the managed string
// instead of ending it.
MonoString* ManagedFromUtf16(const std::vector<uint16_t>& units)
{
    return mono_string_new_utf16(mono_domain_get(), units.data(), int32_t(units.size()));
}

TEST_F(ScriptingStrings, AsciiOfEveryLengthAroundTheFastPathLimitConvertsUnchanged)
{
    for (size_t length : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(257), size_t(1000)})
    {
        // The cycling letters make a dropped, doubled or shifted character visible, which a run of
        // one letter would hide.
        std::string text(length, 'a');
        for (size_t i = 0; i < length; ++i)
            text[i] = char('a' + i % 26);
        EXPECT_EQ(text, ConvertScriptingStringToUtf8(CreateScriptingStringFromUtf8(text.c_str()))) << length;
    }
}

TEST_F(ScriptingStrings, NonAsciiUnitsGoThroughTheRuntimeConversion)
{
    // U+00E9 takes two bytes: 0xC0 | (0xE9 >> 6) is 0xC3 and 0x80 | (0xE9 & 0x3F) is 0xA9.
    EXPECT_EQ("\xC3\xA9", ConvertScriptingStringToUtf8(ManagedFromUtf16({0x00E9})));
    // A short string whose last unit is not ASCII leaves the fast path after copying the rest.
    EXPECT_EQ("abc\xE2\x82\xAC", ConvertScriptingStringToUtf8(ManagedFromUtf16({'a', 'b', 'c', 0x20AC})));
    EXPECT_EQ("", ConvertScriptingStringToUtf8(nullptr));
}

// The engine's own encoding gives what the runtime's conversion gives, long strings and short ones
// with wide units alike: one to four bytes per code point, text up to the first NUL unit, and
// unpaired surrogates left to the runtime.
TEST_F(ScriptingStrings, OwnEncodingMatchesTheRuntimeConversion)
{
    std::vector<uint16_t> mixed;
    for (int i = 0; i < 600; ++i)
        mixed.push_back(uint16_t(i % 5 == 0 ? 0x00E9 : i % 7 == 0 ? 0x20AC : 'a' + i % 26));
    std::vector<uint16_t> pairs(300, 'x');
    // The bound keeps the low half inside the vector; pairs start at 0, 10 and so on up to 290.
    for (size_t i = 0; i + 1 < pairs.size(); i += 10)
    {
        pairs[i] = 0xD83D;
        pairs[i + 1] = 0xDE00;
    }
    std::vector<uint16_t> withNul(400, 'n');
    withNul[300] = 0;
    std::vector<uint16_t> loneHigh(300, 'h');
    // The high half is the last unit, so an encoder that looks for its partner must check the
    // length first.
    loneHigh[299] = 0xD800;
    std::vector<uint16_t> loneLow(300, 'l');
    loneLow[10] = 0xDC00;
    std::vector<uint16_t> swapped(300, 's');
    swapped[50] = 0xDE00;
    swapped[51] = 0xD83D;
    const std::vector<uint16_t>* cases[] = {&mixed, &pairs, &withNul, &loneHigh, &loneLow, &swapped};
    for (size_t c = 0; c < sizeof(cases) / sizeof(cases[0]); ++c)
    {
        SCOPED_TRACE(c);
        MonoString* string = ManagedFromUtf16(*cases[c]);
        char* runtime = mono_string_to_utf8(string);
        // A null from the runtime counts as empty text, so the converter must then give an empty
        // string too.
        EXPECT_EQ(runtime != nullptr ? std::string(runtime) : std::string(), ConvertScriptingStringToUtf8(string));
        mono_free(runtime);
    }
    std::string encoded;
    // Two units are one pair: 0x10000 + (0x3D << 10) + 0x200 is U+1F600, four bytes in UTF-8.
    EXPECT_TRUE(EncodeUtf16AsUtf8(pairs.data(), 2, encoded));
    EXPECT_EQ("\xF0\x9F\x98\x80", encoded);
    EXPECT_FALSE(EncodeUtf16AsUtf8(loneHigh.data(), loneHigh.size(), encoded));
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
        // Refusal yields a real, empty string object, not null; the assertion also guards the
        // length call below.
        ASSERT_NE(nullptr, c.string) << c.name;
        EXPECT_EQ(0, mono_string_length(c.string)) << c.name;
    }
}

TEST_F(ScriptingStrings, BytesAndUtf16MakeStringsOfTheGivenLength)
{
    // Five bytes end right after the two-byte character, so the result has four characters and
    // "xyz" is left out.
    MonoString* bytes = CreateScriptingStringFromBytes("abc\xC3\xA9xyz", 5);
    EXPECT_EQ("abc\xC3\xA9", ConvertScriptingStringToUtf8(bytes));
    const uint16_t units[] = {'h', 0x00E9, 0};
    EXPECT_EQ("h\xC3\xA9", ConvertScriptingStringToUtf8(CreateScriptingStringFromUtf16(units)));
}

TEST_F(ScriptingStrings, AsciiCopyStopsAtTheFirstWideUnit)
{
    const uint16_t units[] = {'o', 'k', 0x80, 'x'};
    // The dashes show which slots were written: 0x80 is the first value beyond ASCII, so slot 2
    // must keep its dash.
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
    // The refused rows are an overlong slash, an encoded surrogate, a value above U+10FFFF, a
    // stray continuation byte and a sequence cut short.
    const Case cases[] = {
        {"plain", true},          {"\xC3\xA9", true},        {"\xF0\x9F\x98\x80", true}, {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},  {"\xF4\x90\x80\x80", false}, {"\x80", false},          {"\xE2\x82", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidUtf8(c.bytes, std::string(c.bytes).size())) << c.bytes;
}

}
