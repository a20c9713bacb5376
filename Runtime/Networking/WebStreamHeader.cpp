// Web-archive header parsing: a cursor over the bytes given, texts ended by a zero byte and
// big-endian 32-bit values; a missing byte means the header is incomplete. A download parses
// everything received so far after every chunk, so each parse looks at a bounded prefix only:
// the signature is decided from its first bytes, and a text must end within the first stream
// block (the decode thread parses the header from that block alone).
#include "Runtime/Networking/WebStreamHeader.h"

#include "Runtime/Networking/WebStream.h"

#include <algorithm>
#include <cstring>

namespace {
const char* const kCompressedSignature = "OrvelWeb";
const char* const kUncompressedSignature = "OrvelRaw";
/// Both signatures with their zero byte.
const size_t kSignatureBytes = 9;

/// The bytes so far are, or begin, one of the signatures with its zero byte.
bool CouldBeSignature(const uint8_t* begin, const uint8_t* end)
{
    const size_t size = std::min(static_cast<size_t>(end - begin), kSignatureBytes);
    return std::memcmp(begin, kCompressedSignature, size) == 0 || std::memcmp(begin, kUncompressedSignature, size) == 0;
}

class HeaderCursor {
public:
    HeaderCursor(const uint8_t* begin, const uint8_t* end)
        : m_Position(begin), m_End(end), m_TextEnd(static_cast<size_t>(end - begin) > kWebStreamBlockSize ? begin + kWebStreamBlockSize : end)
    {
    }

    /// False when the zero byte is missing; `beyondLimit` then tells that it is not within the
    /// first stream block either, so that more bytes cannot make the header readable.
    bool ReadText(std::string& text, bool& beyondLimit)
    {
        const size_t searched = m_TextEnd > m_Position ? static_cast<size_t>(m_TextEnd - m_Position) : 0;
        const void* zero = std::memchr(m_Position, 0, searched);
        beyondLimit = zero == nullptr && m_TextEnd < m_End;
        if (zero == nullptr)
            return false;
        const uint8_t* terminator = static_cast<const uint8_t*>(zero);
        text.assign(reinterpret_cast<const char*>(m_Position), static_cast<size_t>(terminator - m_Position));
        m_Position = terminator + 1;
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        if (m_End - m_Position < 4)
            return false;
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) | (uint32_t(m_Position[2]) << 8) |
                uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }
    const uint8_t* Position() const { return m_Position; }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
    const uint8_t* m_TextEnd;
};
}

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header = WebStreamHeader();
    if (begin == end)
        return kWebStreamHeaderIncomplete;
    if (!CouldBeSignature(begin, end))
        return kWebStreamHeaderInvalid;
    HeaderCursor cursor(begin, end);
    std::string signature;
    bool beyondLimit = false;
    if (!cursor.ReadText(signature, beyondLimit))
        return kWebStreamHeaderIncomplete;
    header.compressed = signature == kCompressedSignature;

    if (!cursor.ReadU32(header.formatVersion))
        return kWebStreamHeaderIncomplete;
    for (std::string* text : {&header.firstText, &header.secondText}) {
        if (!cursor.ReadText(*text, beyondLimit))
            return beyondLimit ? kWebStreamHeaderInvalid : kWebStreamHeaderIncomplete;
    }
    if (!cursor.ReadU32(header.headerValue) || !cursor.ReadU32(header.headerSize))
        return kWebStreamHeaderIncomplete;
    if (header.formatVersion == 0)
        header.formatVersion = 1;
    if (header.formatVersion > 3)
        header.formatVersion = 3;
    if (header.headerSize > static_cast<uint64_t>(end - begin))
        return kWebStreamHeaderIncomplete;

    uint32_t levelCount = 0;
    if (!cursor.ReadU32(header.requiredLevels) || !cursor.ReadU32(levelCount))
        return kWebStreamHeaderIncomplete;
    if (header.requiredLevels > levelCount)
        return kWebStreamHeaderInvalid;
    // The table lies inside the header: a count whose entries pass the header size is not a
    // real archive, and must not size the table.
    uint64_t consumed = static_cast<uint64_t>(cursor.Position() - begin);
    if (uint64_t(levelCount) * 8 > (header.headerSize > consumed ? header.headerSize - consumed : 0))
        return kWebStreamHeaderInvalid;

    header.levels.resize(levelCount);
    for (WebStreamLevel& level : header.levels) {
        if (!cursor.ReadU32(level.firstValue) || !cursor.ReadU32(level.decodedEnd))
            return kWebStreamHeaderIncomplete;
    }
    if (header.formatVersion >= 2) {
        if (!cursor.ReadU32(header.completeSize))
            return kWebStreamHeaderIncomplete;
        uint32_t reserved = 0;
        if (header.formatVersion >= 3 && !cursor.ReadU32(reserved))
            return kWebStreamHeaderIncomplete;
    }
    header.complete = true;
    return kWebStreamHeaderParsed;
}
