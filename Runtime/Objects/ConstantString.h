// An immutable name in one word: a pointer into the small table of common strings (shared with
// no bookkeeping) or, with bit 0 set, a pointer to a reference-counted copy whose 4-byte header
// holds the count (low 16 bits) and the memory label it was allocated under (high 16 bits).
// Copies may be made and released on any thread; creation reads the table without locking.
#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabel.h"

class ConstantString {
public:
    /// Points at the empty common string.
    ConstantString() : m_Word(0) { InitEmpty(); }
    ConstantString(const char* text, MemoryLabel label) : m_Word(0) { Create(text, label); }
    ConstantString(const ConstantString& other) : m_Word(0) { Assign(other); }
    ConstantString& operator=(const ConstantString& other)
    {
        Assign(other);
        return *this;
    }
    ~ConstantString() { Release(); }

    void InitEmpty();
    /// A common string is shared; any other text is copied into a new block charged to the
    /// label. The text may be this string's own current text.
    void Create(const char* text, MemoryLabel label);
    /// Shares the other's value. A block already shared by the most holders its count can
    /// record (65,535) is copied instead.
    void Assign(const ConstantString& other);
    /// Gives up the value (the last holder frees the block); the word is then 0.
    void Release();

    const char* c_str() const { return reinterpret_cast<const char*>(m_Word & ~uintptr_t(1)); }
    /// Whether the text lives in a reference-counted block rather than the common table.
    bool IsOwned() const { return (m_Word & 1) != 0; }
    /// The header of an owned block (count | label << 16); 0 for a common string.
    uint32_t GetOwnedHeader() const;

    enum : uint32_t { kMaxHolders = 0xFFFF };

private:
    uint32_t* Header() const { return reinterpret_cast<uint32_t*>((m_Word & ~uintptr_t(1)) - sizeof(uint32_t)); }

    uintptr_t m_Word;
};

/// Start-up and shut-down of the common-string table ("" and "TextMesh").
void CreateConstantStringTable();
void DestroyConstantStringTable();
