/*
 * An update runs in a fixed order: GetWriteBuffer, filling the memory, UploadBones, BindBones, the
 * draw, AfterDraw. The buffer and texture methods move on to other storage after the draw, so a
 * further draw needs a fresh write and upload. Their unmapped writes go through arrays shared by
 * all instances of a method, so one instance must upload before another asks for its write buffer.
 */
#include "Runtime/GfxDevice/GLES/TFMethodGLES30.h"

#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLESCommon.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {
const int kVec4sPerBone = 3;
/// Uniform vectors the skinning program keeps for itself.
const int kReservedUniformVectors = 10;
// Three vectors of four 4-byte floats.
const int kBytesPerBone = 48;

/// The shared arrays the uniform-buffer and the texture method write into when they do not map.
std::vector<float>& UniformBufferWriteArray()
{
    static std::vector<float> array;
    return array;
}

std::vector<float>& TextureWriteArray()
{
    static std::vector<float> array;
    return array;
}

// Grows but does not shrink, so the array may be longer than the current data; uploads must take
// their size from elsewhere. Growing invalidates pointers handed out earlier.
float* GrownTo(std::vector<float>& array, int floatCount)
{
    if (array.size() < size_t(floatCount))
        array.resize(size_t(floatCount));
    return array.data();
}
}

// With 1024 components: 1024 / 4 = 256 vectors, less 10 is 246, divided by 3 is 82; the comparison
// is strict, so 81 bones pass. The signed comparison also refuses every count when the limit is
// negative.
bool TFMethod::UniformsCanHandle(uint32_t boneCount)
{
    const int limit = (GetGraphicsCaps().maxVertexUniformComponents / 4 - kReservedUniformVectors) / kVec4sPerBone;
    return int64_t(boneCount) < limit;
}

// A block of 16384 bytes holds 341 bones, and here the limit itself is allowed.
bool TFMethod::UniformBufferCanHandle(uint32_t boneCount)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.useUniformBufferSkinning && uint32_t(caps.maxUniformBlockSize) / kBytesPerBone >= boneCount;
}

// Each bone takes a row, so the texture's height is what limits the count.
bool TFMethod::TextureCanHandle(uint32_t boneCount)
{
    return uint32_t(GetGraphicsCaps().maxTextureSize) >= boneCount;
}

// Sized exactly, unlike the shared arrays, because BindBones sends the whole vector: 24 floats
// become 6 vectors.
float* UniformTFMethod::GetWriteBuffer(int floatCount)
{
    if (m_Bones.size() != size_t(floatCount))
        m_Bones.resize(size_t(floatCount));
    return m_Bones.data();
}

void UniformTFMethod::BindBones(GLint location)
{
    GetGLESProgramFunctions().uniform4fv(location, GLsizei(m_Bones.size() / 4), m_Bones.data());
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    ReleaseBuffer();
}

void UniformBufferTFMethod::ReleaseBuffer()
{
    if (m_Buffer != nullptr) {
        if (m_Mapped)
            m_Buffer->Unmap();
        m_Buffer->Release();
    }
    m_Buffer = nullptr;
    m_Mapped = false;
}

float* UniformBufferTFMethod::GetWriteBuffer(int floatCount)
{
    m_Size = floatCount * int(sizeof(float));
    // Hands back a buffer whose draw did not take place, and clears m_Mapped for the new one.
    ReleaseBuffer();
    m_Buffer = DataBufferPoolGLES30::Get().Acquire(m_Size, kDataBufferUniformDynamic);
    if (GetGraphicsCaps().useMappedBufferWrites) {
        void* mapped = m_Buffer->Map(0, m_Size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
        if (mapped != nullptr) {
            m_Mapped = true;
            return static_cast<float*>(mapped);
        }
    }
    // Reached when mapping is off or failed; m_Mapped stays false, which makes UploadBones copy
    // from this array.
    return GrownTo(UniformBufferWriteArray(), floatCount);
}

void UniformBufferTFMethod::UploadBones()
{
    if (m_Buffer == nullptr)
        return;
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->Upload(0, m_Size, UniformBufferWriteArray().data());
    // Cleared so that ReleaseBuffer does not unmap a second time.
    m_Mapped = false;
    m_Buffer->MarkUpdated();
}

// The buffer goes to uniform binding point 0, which the program's block must use; the location is
// not needed.
void UniformBufferTFMethod::BindBones(GLint)
{
    if (m_Buffer != nullptr)
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
}

void UniformBufferTFMethod::AfterDraw()
{
    if (m_Buffer == nullptr)
        return;
    // The use is marked first, since ReleaseBuffer gives the buffer up and drops the pointer.
    m_Buffer->MarkUsed();
    ReleaseBuffer();
}

TextureTFMethod::TextureTFMethod(GfxDeviceGLESCommon& device) : TFMethod(kTFMethodTexture), m_Device(device)
{
    glGenTextures(kTextureCount, m_Textures);
}

TextureTFMethod::~TextureTFMethod()
{
    glDeleteTextures(kTextureCount, m_Textures);
}

float* TextureTFMethod::GetWriteBuffer(int floatCount)
{
    m_Rows = floatCount / kFloatsPerBone;
    return GrownTo(TextureWriteArray(), floatCount);
}

void TextureTFMethod::UploadBones()
{
    glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    // The direct bind bypasses the device, whose record of the binding would otherwise be out of
    // date.
    m_Device.ForgetTextureUnitBinding(-1);
    const float* rows = TextureWriteArray().data();
    // A texture of another height than the rows would be sampled at the wrong rows: the shader
    // finds a bone's row from the bone count it was built for.
    if (m_AllocatedHeight[m_Current] != m_Rows) {
        // RGBA32F cannot be filtered linearly in core OpenGL ES 3.0, and there is one level only.
        // These settings stay with the texture, so they are made when it is allocated.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTexelsPerBone, m_Rows, 0, GL_RGBA, GL_FLOAT, rows);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTexelsPerBone, m_Rows, GL_RGBA, GL_FLOAT, rows);
    }
    m_AllocatedHeight[m_Current] = m_Rows;
}

void TextureTFMethod::BindBones(GLint)
{
    m_Device.ActivateTextureUnit(0);
    glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    m_Device.ForgetTextureUnitBinding(0);
}

void TextureTFMethod::AfterDraw()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    // Runs 0, 1, 2, 0, so a texture is rewritten on the third update after its last one.
    m_Current = (m_Current + 1) % kTextureCount;
}
