// A list of strings as files store it when each string is followed by alignment to 4 bytes (the
// build's level paths, a font's family names): a "vector" of "string" elements whose own "Array"
// node is aligned after. Reference remapping visits nothing: strings hold no references.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"

/// One element: the string, then alignment.
struct AlignedString {
    EngineString text;

    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(text);
        transfer.Align();
    }
};

/// Transfers `strings` (any container of strings) under `name` with each string aligned.
template <class TransferFunction, class Container>
void TransferAlignedStringList(TransferFunction& transfer, Container& strings, const char* name, uint32_t metaFlags = 0)
{
    if constexpr (!TransferFunction::kIsRemapPPtrTransfer)
    {
        std::vector<AlignedString> stored;
        if (!transfer.IsReading())
        {
            stored.reserve(strings.size());
            for (const auto& text : strings)
                stored.push_back(AlignedString{EngineString(text.data(), text.size())});
        }
        transfer.Transfer(stored, name, metaFlags);
        if (transfer.IsReading())
        {
            strings.clear();
            for (AlignedString& entry : stored)
                strings.push_back(typename Container::value_type(entry.text.data(), entry.text.size()));
        }
    }
}
