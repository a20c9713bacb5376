// Checksummed reading and writing of cooked meshes.
#include "Platform/PhysX/NxCookedMeshFormat.h"

#include <cstring>

#include "Platform/PhysX/NxStream.h"

namespace nxkit {

// Writer and reader run the same checksum over the same bytes in the same order, so the reader has
// to fetch exactly what was written and call Finish last.
uint32_t UpdateChecksum(uint32_t checksum, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        checksum ^= bytes[i];
        checksum *= 16777619u;
    }
    return checksum;
}

void CookedWriter::Write(const void* data, size_t size)
{
    m_Stream.storeBuffer(data, size);
    m_Checksum = UpdateChecksum(m_Checksum, data, size);
}

void CookedWriter::Finish()
{
    uint32_t checksum = m_Checksum;
    m_Stream.storeBuffer(&checksum, sizeof(checksum));
}

void CookedReader::Read(void* data, size_t size)
{
    // Bytes a short stream does not deliver stay zero, so callers and the checksum never see
    // uninitialised memory.
    std::memset(data, 0, size);
    m_Stream.readBuffer(data, size);
    m_Checksum = UpdateChecksum(m_Checksum, data, size);
}

uint32_t CookedReader::ReadU32()
{
    uint32_t value;
    Read(&value, sizeof(value));
    return value;
}

float CookedReader::ReadFloat()
{
    float value;
    Read(&value, sizeof(value));
    return value;
}

bool CookedReader::Finish()
{
    uint32_t stored = 0;
    // Read directly, since Read would mix the stored checksum into the one it is compared with.
    m_Stream.readBuffer(&stored, sizeof(stored));
    return stored == m_Checksum;
}

}  // namespace nxkit
