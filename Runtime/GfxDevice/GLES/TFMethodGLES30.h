// How bone matrices reach a transform-feedback skinning program: plain uniforms, a pooled uniform
// buffer, or a floating-point texture of one row per bone (three RGBA32F texels holding rows 0,
// 1 and 2 of the bone's matrix). Each record of skinning owns one; the choice follows the bone
// count and the device's limits. Main thread only, with the context current.
#pragma once

#include "Platform/GL/GLES.h"

#include <cstdint>
#include <vector>

class DataBufferGLES30;
class GfxDeviceGLESCommon;

enum TFMethodKind : int32_t { kTFMethodUniform = 0, kTFMethodUniformBuffer = 1, kTFMethodTexture = 2 };

class TFMethod {
public:
    explicit TFMethod(TFMethodKind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    TFMethodKind GetKind() const { return m_Kind; }
    /// Where the caller writes `floatCount` floats of bone data (12 a bone).
    virtual float* GetWriteBuffer(int floatCount) = 0;
    /// Hands the written bone data to GL.
    virtual void UploadBones() = 0;
    /// Before the draw, with the program current; `location` is the program's "bones".
    virtual void BindBones(GLint location) = 0;
    virtual void AfterDraw() = 0;
    /// Whether this method serves `boneCount` bones.
    virtual bool CanHandle(uint32_t boneCount) const = 0;

    /// The bounds each method serves (from the capabilities record).
    static bool UniformsCanHandle(uint32_t boneCount);
    static bool UniformBufferCanHandle(uint32_t boneCount);
    static bool TextureCanHandle(uint32_t boneCount);

private:
    TFMethodKind m_Kind;
};

class UniformTFMethod : public TFMethod {
public:
    UniformTFMethod() : TFMethod(kTFMethodUniform) {}
    float* GetWriteBuffer(int floatCount) override;
    void UploadBones() override {}
    void BindBones(GLint location) override;
    void AfterDraw() override {}
    bool CanHandle(uint32_t boneCount) const override { return UniformsCanHandle(boneCount); }

private:
    std::vector<float> m_Bones;
};

/// Takes a fresh pooled buffer for every update and hands it back after the draw, so that a
/// buffer the GPU may still read is never written.
class UniformBufferTFMethod : public TFMethod {
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* GetWriteBuffer(int floatCount) override;
    void UploadBones() override;
    void BindBones(GLint location) override;
    void AfterDraw() override;
    bool CanHandle(uint32_t boneCount) const override { return UniformBufferCanHandle(boneCount); }

    const DataBufferGLES30* GetBuffer() const { return m_Buffer; }

private:
    void ReleaseBuffer();

    DataBufferGLES30* m_Buffer = nullptr;
    int m_Size = 0;
    /// The buffer was mapped for the write.
    bool m_Mapped = false;
};

/// Cycles through three textures, so that the one written for a frame is not one the GPU may
/// still read from the frames before. A texture is reallocated whenever its height differs
/// from the rows written.
class TextureTFMethod : public TFMethod {
public:
    enum { kTextureCount = 3, kTexelsPerBone = 3 };

    explicit TextureTFMethod(GfxDeviceGLESCommon& device);
    ~TextureTFMethod() override;
    float* GetWriteBuffer(int floatCount) override;
    void UploadBones() override;
    void BindBones(GLint location) override;
    void AfterDraw() override;
    bool CanHandle(uint32_t boneCount) const override { return TextureCanHandle(boneCount); }

    int GetCurrentIndex() const { return m_Current; }
    GLuint GetTexture(int index) const { return m_Textures[index]; }
    int GetAllocatedHeight(int index) const { return m_AllocatedHeight[index]; }

private:
    GfxDeviceGLESCommon& m_Device;
    GLuint m_Textures[kTextureCount] = {0, 0, 0};
    int m_Current = 0;
    int m_Rows = 0;
    int m_AllocatedHeight[kTextureCount] = {0, 0, 0};
};
