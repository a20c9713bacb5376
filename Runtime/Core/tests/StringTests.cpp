// Strings: the formatting bound, number parsing, ASCII comparison, hex and version packing.
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Strings/NumericVersion.h"
#include "Runtime/Core/Strings/StringUtility.h"

#include <gtest/gtest.h>

TEST(FormatString, FormatsAndCutsAtTheBufferLimit)
{
    EXPECT_EQ("id 7: name", FormatString("id %d: %s", 7, "name"));
    EXPECT_EQ("", FormatString("%s", ""));

    std::string big(20000, 'q');
    // Index 10238 is the last one kept. The marker there reveals a cut that comes one character
    // early or a tail that was overwritten.
    big[10238] = 'L';
    EngineString cut = FormatString("%s", big.c_str());
    ASSERT_EQ(10239u, cut.size());
    EXPECT_EQ(big.substr(0, 10239), cut);

    // The first argument alone fills the limit, so nothing of "tail" is left.
    EXPECT_EQ(10239u, FormatString("%s%s", std::string(10239, 'a').c_str(), "tail").size());
}

TEST(FormatString, KeepsEmbeddedZeroBytes)
{
    // %c writes a real zero byte. A length found by searching for the terminator would be 1
    // instead of 3.
    EngineString text = FormatString("a%cb", 0);
    ASSERT_EQ(3u, text.size());
    EXPECT_EQ('\0', text[1]);
}

TEST(StringConversions, IntegersRoundTripTheCLibraryWay)
{
    EXPECT_EQ("-42", IntToString(-42));
    struct Case {
        const char* text;
        int value;
    };
    // Leading spaces and a sign are accepted, and parsing stops at the first character that is no
    // digit. Without digits the result is 0, and a value too large is held at 2147483647 instead
    // of wrapping.
    const Case cases[] = {
        {"123", 123}, {"  -17abc", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, StringToInt(c.text)) << c.text;
}

TEST(StringConversions, SimpleFloatParsesSignDigitsAndPointOnly)
{
    struct Case {
        const char* text;
        float value;
        int used;
    };
    // used counts the characters consumed. "1e3" stops at the "e" and gives 1, a lone "-" consumes
    // the sign but gives 0, and the point in "7." is consumed too. Unlike StringToInt, a leading
    // space is not skipped.
    const Case cases[] = {
        {"-12.5x", -12.5f, 5}, {"1e3", 1.0f, 1}, {"+0.25", 0.25f, 5}, {"", 0.0f, 0},
        {"-", 0.0f, 1},        {"abc", 0.0f, 0}, {" 5", 0.0f, 0},      {"7.", 7.0f, 2},
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so a call that fails to store the count is noticed.
        int used = -1;
        EXPECT_FLOAT_EQ(c.value, SimpleStringToFloat(c.text, &used)) << c.text;
        EXPECT_EQ(c.used, used) << c.text;
    }
    EXPECT_FLOAT_EQ(3.5f, SimpleStringToFloat("3.5"));
}

TEST(StringComparisons, FoldOnlyAsciiCapitals)
{
    EXPECT_EQ(0, CompareCaseInsensitive("BATCHMODE", "batchmode"));
    // Folding decides this one: as plain bytes "B" (66) would come before "a" (97), but "b" comes
    // after it.
    EXPECT_LT(CompareCaseInsensitive("a", "B"), 0);
    // When one text is the beginning of the other, the shorter sorts first.
    EXPECT_GT(CompareCaseInsensitive("abc", "AB"), 0);
    EXPECT_LT(CompareCaseInsensitive("ab", "ABC"), 0);
    // Bytes above 127 compare as signed characters and are not folded.
    EXPECT_LT(CompareCaseInsensitive("\xC3", "a"), 0);
    // These are the UTF-8 bytes of one accented letter as capital and small; they differ in the
    // second byte and stay different.
    EXPECT_NE(0, CompareCaseInsensitive("\xC3\x89", "\xC3\xA9"));

    EXPECT_NE(0, StringCompare("Abc", "abc"));
    EXPECT_LT(StringCompare("Abc", "abc"), 0);
    EXPECT_EQ(0, StringCompare("same", "same"));

    EXPECT_TRUE(StartsWith("prefix-rest", "prefix"));
    EXPECT_TRUE(StartsWith("anything", ""));
    EXPECT_FALSE(StartsWith("pre", "prefix"));
    EXPECT_TRUE(StartsWith(EngineString("Data/level0"), "Data/"));

    EXPECT_EQ("ab", Concat("a", "b"));
    EXPECT_EQ("ab", Concat(EngineString("a"), "b"));
}

TEST(StringCase, LowerFoldsOnlyAsciiCapitalsAndKeepsEveryByte)
{
    EXPECT_EQ("library/orvel default resources", ToLower("Library/Orvel Default RESOURCES"));
    // "@" and "[" sit just outside "A"-"Z"; bytes above 127 and embedded zeros stay.
    EXPECT_EQ("@az[", ToLower("@AZ["));
    EXPECT_EQ("\xC3\x89", ToLower("\xC3\x89"));
    // The explicit length of 3 is needed, as construction from a plain C string would end at the
    // zero byte.
    EXPECT_EQ(EngineString("a\0b", 3), ToLower(EngineString("A\0B", 3)));
}

TEST(StringTrim, CutsAsciiWhiteSpaceAtBothEnds)
{
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // White space inside the text stays, and text made of nothing else becomes empty.
    const Case cases[] = {
        {"  key = value \r\n", "key = value"}, {"\t\v\fx\n", "x"}, {"inner  space", "inner  space"},
        {" \t\r\n", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.trimmed, Trim(c.text)) << c.text;
}

TEST(StringHex, BytesRoundTripThroughLowercaseHex)
{
    const unsigned char bytes[] = {0x0F, 0xA0};
    EXPECT_EQ("0fa0", BytesToHexString(bytes, 2));

    unsigned char back[2] = {};
    // The 2 counts output bytes, not hex digits; four digits are read.
    HexStringToBytes("0fa0", 2, back);
    EXPECT_EQ(0x0F, back[0]);
    EXPECT_EQ(0xA0, back[1]);

    // Two bytes become four digits. The fifth character keeps its filler, so a caller who wants a
    // C string must add the zero.
    char out[5] = {'x', 'x', 'x', 'x', 'x'};
    BytesToHex(bytes, 2, out);
    EXPECT_EQ('x', out[4]) << "no terminator is written";
    EXPECT_EQ("", BytesToHexString(bytes, 0));
}

TEST(NumericVersion, PacksDecimalDigitsIntoNibbles)
{
    struct Case {
        const char* text;
        uint32_t packed;
    };
    // The hex digits read as decimal: two for the major number, one each for minor and patch, one
    // for the release letter and three for the build. "3.2.1b12" packs as 03, 2, 1, 6, 012. Here a
    // gives 4, b 6 and f 8, and a missing letter also gives 8, so "3.2" ends in 8000. Empty text
    // is the exception and gives plain 0.
    const Case cases[] = {
        {"3.2.1f7", 0x03218007u}, {"3.2.1b12", 0x03216012u}, {"19.1.0a2", 0x19104002u}, {"3.2", 0x03208000u},
        {"", 0u},                 {"4.6.9p3", 0x04690003u},  {"4.6.9d123", 0x04692123u}, {"5.", 0x05008000u},
        {"5.1.", 0x05108000u},    {"4.6.9R1", 0x04698001u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.packed, ParseNumericVersion(c.text)) << c.text;
    EXPECT_EQ(0u, ParseNumericVersion(nullptr));
}
