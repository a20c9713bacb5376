// The uniform buffers of the OpenGL ES 3.0 device: one buffer per distinct block name and size,
// a CPU copy of its contents written by the draw set-up, uploaded when changed and bound to the
// binding points the current programs use.
#pragma once

#include "Platform/GL/GLES.h"

#include <cstdint>
#include <vector>

/// The memory-tracking key of a GL buffer: its name with the two top bits set, so that it
/// cannot collide with a heap pointer.
const void* GLBufferMemoryKey(GLuint buffer);

class ConstantBufferSetGLES {
public:
    enum { kBindingPointCount = 16 };

    ConstantBufferSetGLES();
    ~ConstantBufferSetGLES();
    ConstantBufferSetGLES(const ConstantBufferSetGLES&) = delete;
    ConstantBufferSetGLES& operator=(const ConstantBufferSetGLES&) = delete;

    /// Creates the buffer of the block (zeroed) unless one of that name and size exists.
    void SetConstantBufferInfo(int id, int size);
    /// The index of the buffer of that name and size (storing a binding of 0 or more), or -1.
    int FindConstantBuffer(int id, int binding, int size);
    void ResetBindings();
    /// Copies the bytes into the CPU copy; marks the buffer dirty only when they differ.
    void SetConstant(int index, int offset, const void* data, int size);
    /// Uploads the dirty buffers and binds every buffer that has a binding.
    void CommitBuffers();
    /// Deletes every buffer (device destruction).
    void Reset();
    /// Makes every buffer anew, contents kept and uploaded at the next commit, abandoning the
    /// old names (the context that made them is gone).
    void RecreateBuffers();

    int Count() const { return int(m_Keys.size()); }
    bool IsDirty(int index) const { return m_Buffers[index].dirty; }
    GLuint GetGLBuffer(int index) const { return m_Buffers[index].buffer; }

private:
    struct Buffer {
        std::vector<uint8_t> data;
        GLuint buffer = 0;
        int16_t binding = -1;
        bool dirty = true;
    };
    static void GenerateBuffer(Buffer& buffer);

    uint32_t m_BindingPoints[kBindingPointCount];
    std::vector<int32_t> m_Keys;
    std::vector<Buffer> m_Buffers;
};
