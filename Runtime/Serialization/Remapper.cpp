// Allocation and lookup of file-object instance IDs.
#include "Runtime/Serialization/Remapper.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
const int kRemapperPoolBubbleSize = 16384;
}

Remapper::Remapper()
    : m_Pool("Remapper pool", kRemapperPoolBubbleSize, kMemSerialization),
      m_ObjectToInstance(std::less<FileAndPathID>(), ObjectToInstance::allocator_type(m_Pool)),
      m_InstanceToObject(std::less<int32_t>(), InstanceToObject::allocator_type(m_Pool))
{
}

int32_t Remapper::GetOrAllocate(int fileIndex, int32_t pathID)
{
    // Negative path IDs never name a file object: in a preallocated range they would land on IDs
    // handed out before it.
    if (fileIndex == -1 || pathID < 0)
        return 0;
    if (fileIndex == m_PreallocatedFile)
    {
        const int64_t instanceID = int64_t(m_PreallocatedStart) + 2 * int64_t(pathID);
        return instanceID <= m_PreallocatedEnd ? int32_t(instanceID) : 0;
    }
    const FileAndPathID key(fileIndex, pathID);
    ObjectToInstance::iterator found = m_ObjectToInstance.find(key);
    if (found != m_ObjectToInstance.end())
        return found->second;
    if (m_HighestInstanceID > INT32_MAX - 2)
    {
        ErrorString("No instance IDs are left for objects of serialized files.");
        return 0;
    }
    m_HighestInstanceID += 2;
    m_ObjectToInstance.insert(std::make_pair(key, m_HighestInstanceID));
    m_InstanceToObject.insert(std::make_pair(m_HighestInstanceID, key));
    return m_HighestInstanceID;
}

bool Remapper::IsInPreallocatedRange(int32_t instanceID) const
{
    return m_PreallocatedFile != -1 && instanceID >= m_PreallocatedStart && instanceID <= m_PreallocatedEnd;
}

bool Remapper::Lookup(int32_t instanceID, int* fileIndex, int32_t* pathID) const
{
    if (IsInPreallocatedRange(instanceID))
    {
        *fileIndex = m_PreallocatedFile;
        *pathID = (instanceID - m_PreallocatedStart) / 2;
        return true;
    }
    InstanceToObject::const_iterator found = m_InstanceToObject.find(instanceID);
    if (found != m_InstanceToObject.end())
    {
        *fileIndex = found->second.first;
        *pathID = found->second.second;
        return true;
    }
    *fileIndex = -1;
    *pathID = 0;
    return false;
}

void Remapper::Remove(int32_t instanceID)
{
    InstanceToObject::iterator found = m_InstanceToObject.find(instanceID);
    if (found == m_InstanceToObject.end())
        return;
    m_ObjectToInstance.erase(found->second);
    m_InstanceToObject.erase(found);
}

bool Remapper::BeginPreallocatedRange(int fileIndex, int32_t highestPathID)
{
    const int64_t start = int64_t(m_HighestInstanceID) + 2;
    const int64_t end = start + 2 * int64_t(highestPathID);
    if (highestPathID < 0 || end > INT32_MAX)
        return false;
    m_PreallocatedStart = int32_t(start);
    m_PreallocatedEnd = int32_t(end);
    m_HighestInstanceID = int32_t(end);
    m_PreallocatedFile = fileIndex;
    return true;
}

void Remapper::EndPreallocatedRange()
{
    m_PreallocatedStart = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedFile = -1;
}

void Remapper::RaiseHighestInstanceID(int32_t atLeast)
{
    if (m_HighestInstanceID < atLeast)
        m_HighestInstanceID = atLeast;
}
