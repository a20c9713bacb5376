// UTF-8 decoding into UTF-16: well-formed and ill-formed sequences, cut-off tails, the room check
// of the target, and the UTF16String built from UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Text/UTF16String.h"
#include "Runtime/Text/UTF8Conversion.h"

namespace {

std::vector<uint16_t> Units(const UTF16String& text)
{
    return std::vector<uint16_t>(text.GetText(), text.GetText() + text.GetLength());
}

}  // namespace

TEST(UTF8Conversion, ConvertsWellFormedTextAndRefusesIllFormedText)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool converted;
        std::vector<uint16_t> units;
    };
    // A sequence cut off at the end is dropped and the text still counts as converted, but an
    // ill-formed one voids everything: 'a' followed by 0x80 yields no units, not even the 'a'. F0
    // 9F 98 80 is U+1F600; less 0x10000 that is 0xF600, whose upper ten bits give 0xD83D and lower
    // ten 0xDE00.
    const Case cases[] = {
        {"two-byte", "\x41\xC3\xA9", true, {0x0041, 0x00E9}},
        {"three-byte", "\xE2\x82\xAC", true, {0x20AC}},
        {"four-byte", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"last code point", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
        {"cut-off tail", "ab\xC3", true, {'a', 'b'}},
        {"cut-off four-byte tail", "a\xF0\x9F\x98", true, {'a'}},
        {"encoded surrogate", "a\xED\xA0\x80", false, {}},
        {"overlong two-byte", "\xC0\x80", false, {}},
        {"overlong three-byte", "\xE0\x80\xAF", false, {}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false, {}},
        {"stray trailing byte", "a\x80", false, {}},
        {"bad trailing byte", "\xC3\x41", false, {}},
        {"lead above F4", "\xF5\x80\x80\x80", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // UTF-8 never decodes to more units than it has bytes (four bytes make two units at most),
        // so the extra last unit must keep 0xBEEF.
        std::vector<uint16_t> target(c.bytes.size() + 1, 0xBEEF);
        // Starts at a wrong value, so a refused text passes only if the conversion itself sets the
        // count to 0.
        size_t count = 99;
        EXPECT_EQ(c.converted, ConvertUTF8ToUTF16(c.bytes.data(), c.bytes.size(), target.data(), count));
        EXPECT_EQ(c.units, std::vector<uint16_t>(target.begin(), target.begin() + count));
        EXPECT_EQ(0xBEEF, target.back());

        // The same bytes now go in as a C string, which works because no case holds a zero byte.
        UTF16String text(c.bytes.c_str());
        EXPECT_EQ(c.units, Units(text));
    }
}

TEST(UTF8Conversion, TheDecoderStopsWhereItCannotGoOn)
{
    struct Case {
        const char* name;
        std::string bytes;
        size_t room;
        UTF8DecodeResult result;
        size_t consumed;
        size_t written;
    };
    // Only whole sequences are consumed. With room for 2, one unit is left after the 'a' and the
    // pair needs two, so its four bytes stay unread and no half of it is written.
    const Case cases[] = {
        {"all converted", "abc", 3, kUTF8Converted, 3, 3},
        {"tail cut off", "a\xE2\x82", 3, kUTF8SourceExhausted, 1, 1},
        {"no room for a unit", "abc", 2, kUTF8TargetExhausted, 2, 2},
        {"no room for a pair", "a\xF0\x9F\x98\x80", 2, kUTF8TargetExhausted, 1, 1},
        {"ill-formed in the middle", "ab\xC0\x80", 4, kUTF8SourceIllegal, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> target(c.room + 1, 0xBEEF);
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const uint8_t* source = begin;
        uint16_t* position = target.data();
        EXPECT_EQ(c.result, DecodeUTF8ToUTF16(source, begin + c.bytes.size(), position, target.data() + c.room, false));
        // The decoder advances both pointers it is given, so their distance from the start tells
        // how far it got.
        EXPECT_EQ(c.consumed, size_t(source - begin));
        EXPECT_EQ(c.written, size_t(position - target.data()));
        EXPECT_EQ(0xBEEF, target[c.room]);
    }
}

TEST(UTF8Conversion, TheArrayConversionReplacesTheContents)
{
    dynamic_array<uint16_t> units;
    // An old element shows whether the result is appended: the four bytes that follow must give 3
    // units in all, not 4.
    units.push_back(7);
    ConvertUTF8ToUTF16Array("h\xC3\xA9!", units);
    ASSERT_EQ(3u, units.size());
    EXPECT_EQ(0xE9, units[1]);
    ConvertUTF8ToUTF16Array("\xC0\x80", units);
    EXPECT_TRUE(units.empty());
}

TEST(UTF16String, OwnsCopiesOfItsText)
{
    UTF16String empty("");
    EXPECT_EQ(nullptr, empty.GetText());
    EXPECT_FALSE(empty.IsOwner());

    // Ill-formed text ends with length 0 like the empty string, yet it reports ownership, which
    // the empty string does not.
    UTF16String illFormed("\xC0\x80");
    EXPECT_EQ(0, illFormed.GetLength());
    EXPECT_TRUE(illFormed.IsOwner());

    UTF16String text("caf\xC3\xA9");
    UTF16String copy(text);
    EXPECT_TRUE(copy.IsOwner());
    EXPECT_NE(text.GetText(), copy.GetText());
    EXPECT_EQ(Units(text), Units(copy));

    UTF16String assigned("other");
    assigned = text;
    EXPECT_EQ(Units(text), Units(assigned));
    assigned = empty;
    EXPECT_EQ(nullptr, assigned.GetText());
    EXPECT_EQ(0, assigned.GetLength());
    assigned = assigned;
    EXPECT_EQ(0, assigned.GetLength());
}
