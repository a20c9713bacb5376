// Owned blocks with an atomic 16-bit holder count, and the process-wide common-string table.
#include "Runtime/Objects/ConstantString.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Containers/dynamic_array.h"

namespace {
struct CommonStringTable {
    dynamic_array<const char*> entries{kMemDynamicArray};
};

CommonStringTable* s_CommonStrings;

// Used only while no table exists (before start-up or after shut-down); aligned so bit 0 is free.
alignas(4) const char kEmptyWithoutTable[1] = "";

const char* const kCommonStringTexts[] = {"", "TextMesh"};

const char* FindCommonString(const char* text)
{
    if (s_CommonStrings == nullptr)
        return text[0] == '\0' ? kEmptyWithoutTable : nullptr;
    for (const char* entry : s_CommonStrings->entries)
        if (std::strcmp(entry, text) == 0)
            return entry;
    return nullptr;
}

uintptr_t NewOwnedBlock(const char* text, MemoryLabel label)
{
    size_t length = std::strlen(text);
    uint32_t* header = static_cast<uint32_t*>(ORVEL_MALLOC_ALIGNED(label, length + 5, 16));
    *header = 1u | (uint32_t(label) << 16);
    char* characters = reinterpret_cast<char*>(header + 1);
    std::memcpy(characters, text, length + 1);
    return reinterpret_cast<uintptr_t>(characters) | 1;
}

// Adds a holder unless the count is full; false when it is.
bool TryAddHolder(uint32_t* header)
{
    uint32_t current = __atomic_load_n(header, __ATOMIC_SEQ_CST);
    while ((current & ConstantString::kMaxHolders) != ConstantString::kMaxHolders)
        if (__atomic_compare_exchange_n(header, &current, current + 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            return true;
    return false;
}
}

ORVEL_RUNTIME_CALLBACKS(ConstantStringTable, CreateConstantStringTable, DestroyConstantStringTable, 0);

void CreateConstantStringTable()
{
    if (s_CommonStrings != nullptr)
        return;
    s_CommonStrings = ORVEL_NEW(CommonStringTable, kMemString)();
    for (const char* text : kCommonStringTexts)
    {
        size_t size = std::strlen(text) + 1;
        char* copy = static_cast<char*>(ORVEL_MALLOC_ALIGNED(kMemStaticString, size, 16));
        std::memcpy(copy, text, size);
        s_CommonStrings->entries.push_back(copy);
    }
}

void DestroyConstantStringTable()
{
    if (s_CommonStrings == nullptr)
        return;
    for (const char* entry : s_CommonStrings->entries)
        ORVEL_FREE(kMemStaticString, const_cast<char*>(entry));
    ORVEL_DELETE(s_CommonStrings, kMemString);
    s_CommonStrings = nullptr;
}

void ConstantString::InitEmpty()
{
    Release();
    m_Word = reinterpret_cast<uintptr_t>(FindCommonString(""));
}

void ConstantString::Create(const char* text, MemoryLabel label)
{
    // The new value is made before the old one goes: the text may be our own.
    const char* common = FindCommonString(text);
    uintptr_t word = common != nullptr ? reinterpret_cast<uintptr_t>(common) : NewOwnedBlock(text, label);
    Release();
    m_Word = word;
}

void ConstantString::Assign(const ConstantString& other)
{
    uintptr_t word = other.m_Word;
    if ((word & 1) != 0 && !TryAddHolder(other.Header()))
        word = NewOwnedBlock(other.c_str(), MemoryLabel(*other.Header() >> 16));
    // Released after the other's block gained its holder, so self-assignment keeps the block.
    Release();
    m_Word = word;
}

void ConstantString::Release()
{
    if ((m_Word & 1) != 0)
    {
        uint32_t* header = Header();
        uint32_t remaining = __atomic_sub_fetch(header, 1u, __ATOMIC_SEQ_CST);
        if ((remaining & kMaxHolders) == 0)
            FreeMemory(header, MemoryLabel(remaining >> 16));
    }
    m_Word = 0;
}

uint32_t ConstantString::GetOwnedHeader() const
{
    return IsOwned() ? __atomic_load_n(Header(), __ATOMIC_SEQ_CST) : 0;
}
