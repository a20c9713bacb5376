// Little-endian word streams of the kit's package and linked-data layouts: the writer appends, the
// reader stops at the end of its bytes and remembers that it did.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class SubstanceWordWriter {
public:
    void Word(uint32_t value)
    {
        // Shifting puts the lowest byte first whatever the host's byte order: 0x10001 becomes 01
        // 00 01 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }
    void Float(float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        Word(word);
    }
    /// Length, bytes, zero padding to 4.
    void Text(const std::string& text)
    {
        Word(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        // Padding is measured on the whole buffer, which equals the text's own padding as long as
        // everything before it is whole words.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    // Overwrites four bytes that must already have been appended; the buffer does not grow.
    void SetWord(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
    }
    std::vector<uint8_t> bytes;
};

// Borrows the bytes, which must outlive it. The offset never passes the size, so the subtractions
// of the two cannot wrap. Failure is sticky: later words read as 0 and texts as empty, so callers
// can check once after a run of reads.
class SubstanceWordReader {
public:
    SubstanceWordReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint32_t Word()
    {
        if (m_Failed || m_Size - m_Offset < 4) {
            m_Failed = true;
            return 0;
        }
        const uint8_t* p = m_Data + m_Offset;
        m_Offset += 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    float Float()
    {
        const uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, 4);
        return value;
    }
    std::string Text()
    {
        const uint32_t length = Word();
        // Rounds up to whole words: length 5 takes 8 bytes, length 0 takes none.
        const size_t padded = (size_t(length) + 3) / 4 * 4;
        if (m_Failed || padded > m_Size - m_Offset) {
            m_Failed = true;
            return std::string();
        }
        std::string text(reinterpret_cast<const char*>(m_Data + m_Offset), length);
        m_Offset += padded;
        return text;
    }
    /// Whether `count` records of at least `wordsEach` words can still follow.
    bool CanHold(uint32_t count, size_t wordsEach)
    {
        // The product is 64-bit; in 32 bits, 0x40000000 one-word records would come to 0 and pass.
        if (m_Failed || uint64_t(count) * wordsEach * 4 > m_Size - m_Offset)
            m_Failed = true;
        return !m_Failed;
    }
    bool Seek(uint32_t offset)
    {
        // The end itself is accepted; a word read there then fails.
        if (offset > m_Size)
            m_Failed = true;
        else
            m_Offset = offset;
        return !m_Failed;
    }
    size_t Offset() const { return m_Offset; }
    bool Failed() const { return m_Failed; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
    bool m_Failed = false;
};
