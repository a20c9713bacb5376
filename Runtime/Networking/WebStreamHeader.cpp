// Web-archive header parsing: a cursor over the bytes given, texts ended by a zero byte and
// big-endian 32-bit values; a missing byte means the header is incomplete.
#include "Runtime/Networking/WebStreamHeader.h"

#include <cstring>

namespace {
const char* const kCompressedSignature = "OrvelWeb";
const char* const kUncompressedSignature = "OrvelRaw";

class HeaderCursor {
public:
    HeaderCursor(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    bool ReadText(std::string& text)
    {
        const void* zero = std::memchr(m_Position, 0, static_cast<size_t>(m_End - m_Position));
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
};
}

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header = WebStreamHeader();
    HeaderCursor cursor(begin, end);
    std::string signature;
    if (!cursor.ReadText(signature))
        return kWebStreamHeaderIncomplete;
    if (signature != kCompressedSignature && signature != kUncompressedSignature)
        return kWebStreamHeaderInvalid;
    header.compressed = signature == kCompressedSignature;

    if (!cursor.ReadU32(header.formatVersion) || !cursor.ReadText(header.firstText) ||
        !cursor.ReadText(header.secondText) || !cursor.ReadU32(header.headerValue) ||
        !cursor.ReadU32(header.headerSize))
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
