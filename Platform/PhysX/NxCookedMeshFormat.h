// The kit's own cooked-mesh format inside an NxStream: a tag, a version, the counts, the data and
// a checksum of everything before it, so that a truncated, corrupted or foreign stream is refused.
#pragma once

#include <cstddef>
#include <cstdint>

class NxStream;

namespace nxkit {

/// "OTRI" and "OCVX" in stream order.
const uint32_t kCookedTriangleMeshTag = 0x4952544F;
const uint32_t kCookedConvexMeshTag = 0x5856434F;
const uint32_t kCookedMeshVersion = 1;
/// Counts above these are refused before anything is allocated.
const uint32_t kMaxCookedVertices = 1u << 20;
const uint32_t kMaxCookedTriangles = 1u << 21;

/// Writes values and keeps a running checksum (FNV-1a over the bytes).
class CookedWriter {
public:
    explicit CookedWriter(NxStream& stream) : m_Stream(stream) {}
    void Write(const void* data, size_t size);
    void WriteU32(uint32_t value) { Write(&value, sizeof(value)); }
    void WriteFloat(float value) { Write(&value, sizeof(value)); }
    /// Stores the checksum of everything written so far.
    void Finish();

private:
    NxStream& m_Stream;
    uint32_t m_Checksum = 2166136261u;
};

/// Reads values with the same running checksum; Finish tells whether the stream was intact.
class CookedReader {
public:
    explicit CookedReader(const NxStream& stream) : m_Stream(stream) {}
    void Read(void* data, size_t size);
    uint32_t ReadU32();
    float ReadFloat();
    bool Finish();

private:
    const NxStream& m_Stream;
    uint32_t m_Checksum = 2166136261u;
};

uint32_t UpdateChecksum(uint32_t checksum, const void* data, size_t size);

}  // namespace nxkit
