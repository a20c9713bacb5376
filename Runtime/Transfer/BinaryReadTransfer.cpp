// Count checks, typeless data and object references of the read transfer.
#include "Runtime/Transfer/BinaryReadTransfer.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Transfer/InstanceIDFileMapping.h"

bool BinaryReadTransfer::IsCountReadable(int32_t count, size_t minimumByteSize)
{
    // An empty array needs no bytes, so it passes even at the very end of the object.
    if (count == 0)
        return true;
    const size_t position = m_Cache.GetPosition();
    if (count < 0)
    {
        // A negative count is a damaged word: report it as a range running past the object.
        m_Cache.ValidateRange(position, size_t(uint32_t(count)) * minimumByteSize);
        return false;
    }
    // For example, 5 elements of 16 bytes need 80, so 79 bytes left refuse the count. A read
    // already out of bounds is refused whatever the count, as its word cannot be relied on.
    if (size_t(count) * minimumByteSize <= m_Cache.GetBytesLeft() && !m_Cache.IsOutOfBounds())
        return true;
    m_Cache.ValidateRange(position, size_t(count) * minimumByteSize);
    return false;
}

void BinaryReadTransfer::RefuseData(const char* message)
{
    // Damage already flagged keeps the message from being logged on top of it; the mark is set
    // either way.
    if (!m_Cache.IsOutOfBounds())
        ErrorString(message);
    m_Cache.MarkDamaged();
}

void BinaryReadTransfer::TransferTypelessData(uint32_t& byteSize, const char* name, uint32_t metaFlags)
{
    int32_t count = 0;
    m_Cache.Read(count);
    // A refused count becomes 0, so a following content call with this size reads nothing.
    byteSize = IsCountReadable(count, 1) ? uint32_t(count) : 0;
}

void BinaryReadTransfer::TransferTypelessDataContent(uint32_t byteSize, void* destination)
{
    if (destination)
        m_Cache.ReadDirect(destination, byteSize);
    else
        m_Cache.Skip(byteSize);
    // Runs after a skip as well, so the next field starts at the same place whether or not the
    // bytes were wanted.
    m_Cache.Align();
}

void BinaryReadTransfer::TransferPPtrInstanceID(int32_t& instanceID)
{
    if (NeedsFileReferences())
    {
        int32_t fileID = 0;
        int32_t pathID = 0;
        m_Cache.Read(fileID);
        m_Cache.Read(pathID);
        // Path ID 0 gives 0 without asking the mapping, whatever file ID was stored beside it.
        instanceID = pathID == 0 ? 0 : FileIDAndPathIDToInstanceID(fileID, pathID);
    }
    else
    {
        m_Cache.Read(instanceID);
        m_Cache.Skip(4);
    }
}
