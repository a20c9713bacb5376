// Typed value storage of the animator core: a constant describes the values (name id, type, slot),
// a value array holds one set of them in six typed parts, a mask marks a subset of the entries.
#pragma once

#include "Runtime/Transfer/BlobArray.h"

#include <cstdint>

/// One value of a value array: its name id, a second id its producer may fill, its type code and
/// its slot in the part of that type.
struct ValueConstant {
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant {
    BlobArray<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ValueArray, "m_ValueArray");
    }
};

