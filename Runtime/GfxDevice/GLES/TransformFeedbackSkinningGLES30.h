// Skinning on the GPU by transform feedback (OpenGL ES 3.0). Each skinned mesh's record keeps its
// source vertices with their bone weights and indices in a GL buffer, a generated vertex program
// that blends the bone matrices (shared by every record of the same channels, bones per vertex,
// bone method and bone count), a vertex array object and a transform-feedback object. Queued
// requests are drawn as points with rasterisation off, in program order, capturing the skinned
// positions, normals and tangents into stream 0 of the destination vertex buffer. Main thread
// only, with the context current; the program map and the queue are process-wide and unlocked.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/TFMethodGLES30.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"

#include <memory>
#include <string>

class GfxDeviceGLES30;

/// A linked skinning program and where its inputs are.
struct TFSkinningProgram {
    GLuint program = 0;
    GLuint vertexShader = 0;
    /// The uniform location of "bones", or the uniform block index for the uniform-buffer method.
    GLint bonesLocation = -1;
    GLint vertexAttrib = -1;
    GLint normalAttrib = -1;
    GLint tangentAttrib = -1;
    GLint boneIndicesAttrib = -1;
    GLint boneWeightsAttrib = -1;
};

class TransformFeedbackSkinningInfo : public GPUSkinningInfo {
public:
    explicit TransformFeedbackSkinningInfo(GfxDeviceGLES30& device);
    ~TransformFeedbackSkinningInfo() override;

    /// A change of the source layout rebuilds the vertex array object (and finds the program anew).
    void SetChannelMask(uint32_t mask) override;
    void SetStride(int stride) override;
    void SetBonesPerVertex(int bones) override;

    bool HasSourceData() const override { return m_SourceBuffer != 0 && m_SourceBufferSize > 0; }
    void UpdateSourceData(const void* vertices, const void* skin, bool dirty) override;
    /// Rounds the bone count up to a multiple of 8, keeps or replaces the bone method, writes the
    /// bones and makes sure of the program and the vertex array object.
    void UpdateSourceBones(int boneCount, const Matrix4x4f* poses) override;
    /// Nothing is queued for a record without a program (its build failed, or no bones yet).
    void QueueSkinning(bool flushNow) override;

    const TFMethod* GetMethod() const { return m_Method.get(); }
    uint32_t GetBoneCount() const { return m_BoneCount; }
    GLuint GetSourceBuffer() const { return m_SourceBuffer; }
    int GetSourceBufferSize() const { return m_SourceBufferSize; }
    GLuint GetVertexArray() const { return m_VertexArray; }
    GLuint GetTransformFeedback() const { return m_TransformFeedback; }
    const TFSkinningProgram* GetProgram() const { return m_Program; }

    /// Draws every queued skinning with rasterisation off and empties the queue.
    static void Flush();
    static int GetPendingCount();
    /// Deletes every program and vertex shader and the shared fragment shader (device
    /// destruction); forgets the queue.
    static void ReleaseSkinningPrograms();
    static size_t GetProgramCount();
    /// The vertex shader of a program key.
    static std::string BuildVertexShaderSource(uint32_t channelMask, int bonesPerVertex, TFMethodKind method,
                                               uint32_t boneCount);

private:
    /// Floats of one vertex in the source buffer: the source vertex, then its bone data.
    int FloatsPerVertex() const;
    /// Whether the channels fit in the stride.
    bool HasValidLayout() const;
    void EnsureProgramAndVertexArray();
    void DropVertexArray();
    void RemoveFromQueue();

    GfxDeviceGLES30& m_Device;
    GLuint m_SourceBuffer = 0;
    int32_t m_SourceBufferSize = 0;
    std::unique_ptr<TFMethod> m_Method;
    uint32_t m_BoneCount = 0;
    GLuint m_VertexArray = 0;
    GLuint m_TransformFeedback = 0;
    const TFSkinningProgram* m_Program = nullptr;
};
