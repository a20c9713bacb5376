// The UTF-8 decoder: well-formedness as the Unicode standard defines it (no overlong forms, no
// encoded surrogates, nothing above U+10FFFF), every unit written after a room check.
#include "Runtime/Text/UTF8Conversion.h"

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kLastBasicPlaneCode = 0xFFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;
constexpr uint32_t kFirstSupplementaryCode = 0x10000;
constexpr uint32_t kLowSurrogateBase = 0xDC00;
constexpr int kSurrogateShift = 10;
constexpr uint32_t kSurrogatePayloadMask = 0x3FF;
constexpr int kTrailingPayloadBits = 6;
constexpr uint8_t kTrailingPayloadMask = 0x3F;
/// The longest sequence that may be well formed.
constexpr int kLongestWellFormedSequence = 4;

/// Trailing bytes announced by a lead byte.
int TrailingByteCount(uint8_t lead)
{
    // Stray trailing bytes, 0x80 to 0xBF, also count as sequences of length one;
    // IsWellFormedSequence refuses them afterwards.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    // Lengths five and six are never well formed, yet they are announced here, so such a lead near
    // the end of the source reports exhaustion before it can be called illegal.
    if (lead < 0xFC)
        return 4;
    return 5;
}

bool IsWellFormedSequence(const uint8_t* sequence, int length)
{
    uint8_t lead = sequence[0];
    // Leads 0xC0 and 0xC1 could only encode values below 0x80 in two bytes, and leads above 0xF4
    // only values past U+10FFFF.
    if (length > kLongestWellFormedSequence || (lead >= 0x80 && lead <= 0xC1) || lead > 0xF4)
        return false;
    for (int i = 1; i < length; ++i)
    {
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    }
    if (length < 2)
        return true;
    uint8_t second = sequence[1];
    // Four leads narrow the range of the second byte: 0xE0 and 0xF0 to keep out overlong forms,
    // 0xED to keep out surrogates, 0xF4 to stay within U+10FFFF. ED A0 80, for example, would be
    // U+D800 and is refused.
    switch (lead)
    {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    default: return true;
    }
}

uint32_t DecodeCodePoint(const uint8_t* sequence, int length)
{
    // Indexed by sequence length, so entry 0 is a filler. For E2 82 AC the lead gives 2, the next
    // byte makes 0x82 and the last 0x20AC, the euro sign.
    static const uint8_t kLeadPayloadMask[kLongestWellFormedSequence + 1] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t code = sequence[0] & kLeadPayloadMask[length];
    for (int i = 1; i < length; ++i)
        code = (code << kTrailingPayloadBits) | (sequence[i] & kTrailingPayloadMask);
    return code;
}

}  // namespace

UTF8DecodeResult DecodeUTF8ToUTF16(const uint8_t*& source, const uint8_t* sourceEnd, uint16_t*& target,
                                   uint16_t* targetEnd, bool lenient)
{
    while (source < sourceEnd)
    {
        int length = TrailingByteCount(*source) + 1;
        // This must come before the well-formedness check, which reads every trailing byte.
        if (sourceEnd - source < length)
            return kUTF8SourceExhausted;
        if (!IsWellFormedSequence(source, length))
            return kUTF8SourceIllegal;

        uint32_t code = DecodeCodePoint(source, length);
        bool isSurrogate = code >= kFirstSurrogate && code <= kLastSurrogate;
        if ((isSurrogate || code > kLastCodePoint) && !lenient)
            return kUTF8SourceIllegal;
        if (isSurrogate || code > kLastCodePoint)
            code = kReplacementCharacter;

        if (code <= kLastBasicPlaneCode)
        {
            if (targetEnd - target < 1)
                return kUTF8TargetExhausted;
            *target++ = uint16_t(code);
        }
        else
        {
            if (targetEnd - target < 2)
                return kUTF8TargetExhausted;
            // U+1F600 leaves 0xF600 here; its upper bits, 0x3D, give the unit 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            code -= kFirstSupplementaryCode;
            *target++ = uint16_t(kFirstSurrogate + (code >> kSurrogateShift));
            *target++ = uint16_t(kLowSurrogateBase + (code & kSurrogatePayloadMask));
        }
        // The source moves only after the units are written, so each early return leaves it at the
        // start of the unconverted sequence.
        source += length;
    }
    return kUTF8Converted;
}

bool ConvertUTF8ToUTF16(const char* bytes, size_t byteCount, uint16_t* target, size_t& unitCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* position = target;
    UTF8DecodeResult result = DecodeUTF8ToUTF16(source, source + byteCount, position, target + byteCount, true);
    // Only an illegal sequence voids the result. Exhaustion of the source keeps what came before
    // the cut, and the target cannot run out, since no sequence yields more units than it has
    // bytes.
    if (result == kUTF8SourceIllegal)
    {
        unitCount = 0;
        return false;
    }
    unitCount = size_t(position - target);
    return true;
}

void ConvertUTF8ToUTF16Array(const EngineString& text, dynamic_array<uint16_t>& units)
{
    // The byte count is the upper bound the conversion needs; the second resize trims to the units
    // really written.
    units.resize_uninitialized(text.size());
    size_t unitCount = 0;
    ConvertUTF8ToUTF16(text.data(), text.size(), units.data(), unitCount);
    units.resize_uninitialized(unitCount);
}
