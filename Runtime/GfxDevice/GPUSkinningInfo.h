// The per-mesh record of GPU skinning that the device's GPU-skinning operations create and take:
// what skinning the mesh needs (vertex count, channels, source stride, the vertex buffer the
// skinned vertices go to, bones per vertex), filled by the skinned-mesh renderer, with each
// device's skinning behind it. Main thread only.
#pragma once

#include <cstdint>

class VBO;
struct Matrix4x4f;

class GPUSkinningInfo {
public:
    virtual ~GPUSkinningInfo() = default;

    virtual int GetVertexCount() const { return m_VertexCount; }
    /// Vertex channel bits (VertexLayout.h): position, normal, tangent.
    virtual uint32_t GetChannelMask() const { return m_ChannelMask; }
    /// Bytes of one source vertex: position, then normal and tangent when present, as floats.
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    /// 1, 2 or 4.
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    virtual void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    /// Whether source vertices were taken.
    virtual bool HasSourceData() const = 0;
    /// Takes the source vertices (vertex count x stride bytes) and their skin (per vertex one
    /// 32-bit bone index for 1 bone per vertex; two float weights and two 32-bit indices for 2;
    /// four weights and four indices for 4); unless `dirty`, data already taken is kept.
    virtual void UpdateSourceData(const void* vertices, const void* skin, bool dirty) = 0;
    /// Takes the bone matrices (column-major 4x4) the vertices are skinned with.
    virtual void UpdateSourceBones(int boneCount, const Matrix4x4f* poses) = 0;
    /// Asks for the mesh to be skinned into its vertex buffer; `flushNow` runs every request
    /// queued so far.
    virtual void QueueSkinning(bool flushNow) = 0;

protected:
    int32_t m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int32_t m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int32_t m_BonesPerVertex = 4;
};
