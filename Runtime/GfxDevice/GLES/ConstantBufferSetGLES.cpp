/*
 * Holds a CPU copy of each uniform block and sends it to GL in one commit. A block is registered
 * once, found again by its key as an index, written through that index and then uploaded and bound
 * by CommitBuffers. m_Keys and m_Buffers grow and clear together, so an index found in one is
 * valid in the other until Reset.
 */
#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"

#include "Runtime/Core/Memory/TrackedAllocation.h"

#include <algorithm>
#include <cstring>

namespace {
const int kSizeShift = 16;
const uintptr_t kGLBufferKeyBits = uintptr_t(3) << (sizeof(uintptr_t) * 8 - 2);

int32_t BufferKey(int id, int size)
{
    // The size sits above the id: id 5 with size 64 gives 0x00400005.
    return int32_t(uint32_t(id) | uint32_t(size) << kSizeShift);
}
}

const void* GLBufferMemoryKey(GLuint buffer)
{
    return reinterpret_cast<const void*>(uintptr_t(buffer) | kGLBufferKeyBits);
}

ConstantBufferSetGLES::ConstantBufferSetGLES()
{
    std::memset(m_BindingPoints, 0, sizeof(m_BindingPoints));
}

ConstantBufferSetGLES::~ConstantBufferSetGLES()
{
    Reset();
}

void ConstantBufferSetGLES::SetConstantBufferInfo(int id, int size)
{
    const int32_t key = BufferKey(id, size);
    for (int32_t existing : m_Keys)
        if (existing == key)
            return;
    if (size <= 0)
        return;
    Buffer buffer;
    buffer.data.assign(size_t(size), 0);
    GenerateBuffer(buffer);
    m_Buffers.push_back(std::move(buffer));
    m_Keys.push_back(key);
}

int ConstantBufferSetGLES::FindConstantBuffer(int id, int binding, int size)
{
    const int32_t key = BufferKey(id, size);
    for (size_t i = 0; i < m_Keys.size(); ++i) {
        if (m_Keys[i] != key)
            continue;
        // A negative binding makes this a plain lookup that leaves the stored binding alone.
        if (binding >= 0)
            m_Buffers[i].binding = int16_t(binding);
        return int(i);
    }
    return -1;
}

void ConstantBufferSetGLES::ResetBindings()
{
    for (Buffer& buffer : m_Buffers)
        buffer.binding = -1;
}

void ConstantBufferSetGLES::SetConstant(int index, int offset, const void* data, int size)
{
    if (index < 0 || index >= Count() || offset < 0 || size <= 0)
        return;
    Buffer& buffer = m_Buffers[size_t(index)];
    // Writes past the block would overrun the copy: only the part inside it is taken.
    if (size_t(offset) >= buffer.data.size())
        return;
    // With a 64-byte block, 32 bytes written at offset 48 are cut to 16.
    const size_t length = std::min(size_t(size), buffer.data.size() - size_t(offset));
    uint8_t* at = buffer.data.data() + offset;
    // Equal bytes leave the dirty flag as it was, which spares an upload at the next commit.
    if (std::memcmp(at, data, length) == 0)
        return;
    std::memcpy(at, data, length);
    buffer.dirty = true;
}

void ConstantBufferSetGLES::CommitBuffers()
{
    for (Buffer& buffer : m_Buffers) {
        if (buffer.dirty) {
            glBindBuffer(GL_UNIFORM_BUFFER, buffer.buffer);
            glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(buffer.data.size()), buffer.data.data(), GL_DYNAMIC_DRAW);
        }
        // Binding does not depend on the dirty flag: an unchanged buffer still has to return to
        // its binding point.
        if (buffer.binding >= 0)
            glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(buffer.binding), buffer.buffer);
        buffer.dirty = false;
    }
}

void ConstantBufferSetGLES::GenerateBuffer(Buffer& buffer)
{
    glGenBuffers(1, &buffer.buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer.buffer);
    glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(buffer.data.size()), nullptr, GL_DYNAMIC_DRAW);
    TrackAllocation(GLBufferMemoryKey(buffer.buffer), buffer.data.size(), nullptr, __FILE__, __LINE__);
    // The storage above was reserved without contents, so the flag makes the next commit fill it
    // from the CPU copy.
    buffer.dirty = true;
}

void ConstantBufferSetGLES::RecreateBuffers()
{
    for (Buffer& buffer : m_Buffers) {
        // Must come before GenerateBuffer, which overwrites the old name and with it the tracking
        // key.
        UntrackAllocation(GLBufferMemoryKey(buffer.buffer));
        GenerateBuffer(buffer);
    }
}

void ConstantBufferSetGLES::Reset()
{
    std::memset(m_BindingPoints, 0, sizeof(m_BindingPoints));
    for (Buffer& buffer : m_Buffers) {
        UntrackAllocation(GLBufferMemoryKey(buffer.buffer));
        glDeleteBuffers(1, &buffer.buffer);
    }
    m_Buffers.clear();
    m_Keys.clear();
}
