// Object references and typeless data of the write transfer.
#include "Runtime/Transfer/BinaryWriteTransfer.h"

#include "Runtime/Transfer/InstanceIDFileMapping.h"

void BinaryWriteTransfer::TransferTypelessDataContent(uint32_t byteSize, const void* source)
{
    if (source)
        m_Cache.WriteDirect(source, byteSize);
    else
    {
        // Zeros stand in for the missing bytes so that the data still matches the byte count
        // written before it.
        const uint8_t zero = 0;
        for (uint32_t i = 0; i < byteSize; ++i)
            m_Cache.Write(zero);
    }
    // Mirrors the alignment the read side performs after the same bytes.
    m_Cache.Align();
}

void BinaryWriteTransfer::TransferPPtrInstanceID(int32_t& instanceID)
{
    if (NeedsFileReferences())
    {
        int32_t fileID = 0;
        int32_t pathID = 0;
        InstanceIDToFileIDAndPathID(instanceID, &fileID, &pathID);
        m_Cache.Write(fileID);
        m_Cache.Write(pathID);
    }
    else
    {
        // Pads the instance ID to 8 bytes, the size of the file and path ID pair; the reader skips
        // this word.
        const int32_t zero = 0;
        m_Cache.Write(instanceID);
        m_Cache.Write(zero);
    }
}
