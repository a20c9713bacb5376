// Owned UTF-16 text and its construction from UTF-8.
#include "Runtime/Text/UTF16String.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Text/UTF8Conversion.h"

namespace {
// Every allocation goes through AllocateUnits under the same memory label that Release names when
// it frees, so the two must change together.
constexpr int kUTF16StringAlignment = 16;

uint16_t* AllocateUnits(size_t count)
{
    return static_cast<uint16_t*>(ORVEL_MALLOC_ALIGNED(kMemUTF16String, count * sizeof(uint16_t), kUTF16StringAlignment));
}
}  // namespace

// UTF-8 needs at least one byte per UTF-16 unit, so the byte count is always room enough.
UTF16String::UTF16String(const char* utf8)
{
    // Null counts as an empty string. Either way the constructor returns before allocating, which
    // leaves a null text that is not owned.
    size_t byteCount = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (byteCount == 0)
        return;
    m_Text = AllocateUnits(byteCount);
    m_Owns = true;
    size_t unitCount = 0;
    // m_Length takes the units written, not the room: a two-byte "é" fills one of its two units.
    ConvertUTF8ToUTF16(utf8, byteCount, m_Text, unitCount);
    m_Length = int(unitCount);
}

UTF16String::UTF16String(const uint16_t* units, int length)
{
    CopyFrom(units, length);
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other.m_Text, other.m_Length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    // Release would free the very units that CopyFrom reads next.
    if (this == &other)
        return *this;
    Release();
    CopyFrom(other.m_Text, other.m_Length);
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::CopyFrom(const uint16_t* units, int length)
{
    // Nothing is reset here, so callers must come with empty members: fresh from the constructor
    // or just released.
    if (units == nullptr || length <= 0)
        return;
    m_Text = AllocateUnits(size_t(length));
    std::memcpy(m_Text, units, size_t(length) * sizeof(uint16_t));
    m_Length = length;
    m_Owns = true;
}

void UTF16String::Borrow(const uint16_t* units, int length)
{
    Release();
    if (units == nullptr || length <= 0)
        return;
    // Release has cleared m_Owns, so borrowed units are never freed here. The cast only fits the
    // shared member.
    m_Text = const_cast<uint16_t*>(units);
    m_Length = length;
}

void UTF16String::Release()
{
    if (m_Owns)
        ORVEL_FREE(kMemUTF16String, m_Text);
    m_Text = nullptr;
    m_Length = 0;
    m_Owns = false;
}
