// Default operations of the block sink.
#include "Runtime/Transfer/CacheWriterBase.h"

#include "Runtime/Core/Log/LogAssert.h"

// Refuses the optional operations, so a sink without direct range writes or contiguous memory need
// not override them.
bool CacheWriterBase::WriteRange(const void*, size_t, size_t)
{
    return false;
}

uint8_t* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
