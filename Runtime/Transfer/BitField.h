// A layer mask serialized as "BitField" with one "m_Bits" ("unsigned int").
#pragma once

#include <cstdint>

#include "Runtime/Transfer/MathTypeTransfers.h"

struct BitField {
    uint32_t m_Bits = 0;
};

template <>
struct SerializeTraits<BitField> : SerializeValueTypeTraits<BitField>
{
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    static void Transfer(BitField& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Bits, "m_Bits");
    }
};
