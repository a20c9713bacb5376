// libFuzzer target of the rich-text markup parser and the UTF-8 decoder. The first input byte
// chooses how the rest becomes text (UTF-8, or raw UTF-16 units) and the size scale; the parser's
// records must lie inside the text, come in text order, nest, and leave a format stack that
// started with one format holding exactly that one again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Text/RichText.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/UTF16String.h"
#include "Runtime/Text/UTF8Conversion.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {

const float kScales[] = {1.0f, 0.5f, 0.75f, 2.0f, 1e9f, -1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
constexpr size_t kScaleCount = sizeof(kScales) / sizeof(kScales[0]);
/// Bit of the first byte that selects raw UTF-16 input.
constexpr uint8_t kRawUnitsBit = 0x80;

/// Decodes into a target of exactly `room` units, so that a write past it is caught.
void DecodeIntoTightTarget(const uint8_t* bytes, size_t size, size_t room)
{
    std::vector<uint16_t> target(room);
    const uint8_t* source = bytes;
    uint16_t* position = target.data();
    DecodeUTF8ToUTF16(source, bytes + size, position, target.data() + room, false);
    Require(source >= bytes && source <= bytes + size);
    Require(position >= target.data() && position <= target.data() + room);
}

UTF16String MakeText(const uint8_t* bytes, size_t size, bool rawUnits)
{
    if (rawUnits)
    {
        std::vector<uint16_t> units(size / 2);
        if (!units.empty())
            std::memcpy(units.data(), bytes, units.size() * sizeof(uint16_t));
        return UTF16String(units.data(), int(units.size()));
    }
    std::vector<uint16_t> units(size);
    size_t count = 0;
    ConvertUTF8ToUTF16(reinterpret_cast<const char*>(bytes), size, units.data(), count);
    Require(count <= size);
    return UTF16String(units.data(), int(count));
}

void CheckRecords(const UTF16String& text, const TextFormatChanges& changes)
{
    int previousStart = 0;
    for (const TextFormatChange& change : changes)
    {
        Require(change.startPosition >= previousStart && change.startPosition < text.GetLength());
        Require(change.length >= 0 && change.startPosition + change.length <= text.GetLength());
        Require(change.length == 0 || text[change.startPosition] == '<');
        previousStart = change.startPosition;
    }
    Require(changes.empty() || AreRichTextTagsBalanced(changes));

    TextFormatStack formats;
    formats.push_back(TextFormat());
    for (const TextFormatChange& change : changes)
    {
        ApplyFormatChange(formats, change);
        Require(!formats.empty());
    }
    Require(formats.size() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzlimits::InputCpuTimeScope limit;
    if (size == 0)
        return 0;
    uint8_t mode = data[0];
    const uint8_t* bytes = data + 1;
    size_t byteCount = size - 1;

    DecodeIntoTightTarget(bytes, byteCount, byteCount / 2);

    UTF16String text = MakeText(bytes, byteCount, (mode & kRawUnitsBit) != 0);
    TextFormatChanges changes;
    ParseRichText(text, changes, kScales[mode % kScaleCount]);
    CheckRecords(text, changes);
    return 0;
}
