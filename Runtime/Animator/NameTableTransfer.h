// The table that turns the 32-bit name hashes of a relocatable constant back into text, stored
// as a "map" of ("first" hash, "second" string) pairs in ascending hash order, each string padded
// to 4 bytes. Reading replaces the table.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Transfer/SerializeTraits.h"

#include <cstdint>
#include <map>
#include <vector>

typedef std::map<uint32_t, EngineString> NameHashTable;

struct NameHashEntry {
    uint32_t first = 0;
    EngineString second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
        transfer.Align();
    }
};

template <>
struct SerializeTraits<NameHashEntry>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    /// The hash and the string's length.
    static constexpr size_t kMinimumByteSize = 8;
    template <class TransferFunction>
    static void Transfer(NameHashEntry& entry, TransferFunction& transfer)
    {
        entry.Transfer(transfer);
    }
};

template <class TransferFunction>
void TransferNameHashTable(TransferFunction& transfer, NameHashTable& table, const char* name)
{
    std::vector<NameHashEntry> entries;
    if constexpr (TransferFunction::kIsWriting)
    {
        entries.reserve(table.size());
        for (const auto& entry : table)
            entries.push_back(NameHashEntry{entry.first, entry.second});
    }
    transfer.TransferWithTypeString(entries, name, "map");
    if constexpr (TransferFunction::kIsReading)
    {
        table.clear();
        for (NameHashEntry& entry : entries)
            table.emplace(entry.first, std::move(entry.second));
    }
}
