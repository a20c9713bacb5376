// The GL buffers of the OpenGL ES 3.0 device that hold per-frame or per-draw data (vertex and
// index streams, immediate-mode vertices and quad indices, transform-feedback outputs, uniform
// buffers of skinning) and the one pool they come from. A released buffer waits until the GPU
// can no longer be reading it (two frame changes after its last use) and is then handed out
// again for a request of the same binding and a size in [size, 2 x size); idle buffers are
// deleted after a number of frames that shrinks with their size. Main thread only.
#pragma once

#include "Platform/GL/GLES.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/// What a buffer is for; gives its GL target and usage.
enum DataBufferBinding : int32_t {
    kDataBufferVertexStatic = 0,
    kDataBufferVertexDynamic = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferIndexStatic = 3,
    kDataBufferIndexDynamic = 4,
    kDataBufferUniformStatic = 5,
    kDataBufferUniformDynamic = 6,
    kDataBufferBindingCount = 7
};

class DataBufferPoolGLES30;
class EAGLSharegroup;

class DataBufferGLES30 {
public:
    /// Generates the GL name; no storage yet. An invalid binding prints its errors and gets
    /// GL_COPY_WRITE_BUFFER with GL_DYNAMIC_DRAW.
    DataBufferGLES30(DataBufferPoolGLES30& pool, int size, DataBufferBinding binding);
    /// Deletes the GL name unless it was forgotten. Without a current context of the sharegroup
    /// that made it, the name waits in the pool for the next frame one is current.
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    /// Specifies `size` bytes of storage (with `data` when given); the size becomes `size`.
    void AllocateStorage(int size, const void* data = nullptr);
    /// Allocates when there is no storage or it is smaller than `size`.
    void EnsureStorage(int size);
    /// Writes the range, allocating the buffer's size first when it has no storage (all of it at
    /// once when the range is the whole buffer).
    void Upload(int offset, int size, const void* data);
    /// Maps the range (allocating the buffer's size first when it has no storage); null on failure.
    void* Map(int offset, int size, GLbitfield access);
    void FlushMappedRange(int offset, int size);
    void Unmap();
    void MarkUpdated();
    /// Every user calls this after a draw (or capture) that reads or writes the buffer this frame.
    void MarkUsed();
    /// Hands the buffer back to its pool.
    void Release();
    /// Sets the GL name to 0 without deleting it (the context that made it is gone).
    void ForgetName();

    /// The GPU may still read it: fewer than two frames since its last use.
    bool IsBusy() const;
    GLuint GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    DataBufferBinding GetBinding() const { return m_Binding; }
    GLenum GetTarget() const { return m_Target; }
    GLenum GetUsage() const { return m_Usage; }
    bool HasStorage() const { return m_StorageAllocated; }
    uint32_t GetFrameOfLastUse() const { return m_FrameLastUsed; }

private:
    uint32_t CurrentFrame() const;

    DataBufferPoolGLES30& m_Pool;
    /// The objects of the context current when the name was made.
    std::weak_ptr<EAGLSharegroup> m_Sharegroup;
    GLuint m_Name = 0;
    int32_t m_Size;
    DataBufferBinding m_Binding;
    GLenum m_Target;
    GLenum m_Usage;
    bool m_StorageAllocated = false;
    uint32_t m_FrameAllocated = 0;
    uint32_t m_FrameUpdated = 0;
    uint32_t m_FrameLastUsed = 0;
};

class DataBufferPoolGLES30 {
public:
    /// The process-wide pool, made on first use.
    static DataBufferPoolGLES30& Get();

    /// The smallest free buffer of the binding with a size in [size, 2 x size), storage as it
    /// was; else a new buffer without storage.
    DataBufferGLES30* Acquire(int size, DataBufferBinding binding);
    /// A busy buffer waits in the pending list; an idle one becomes free at once.
    void Release(DataBufferGLES30* buffer);
    /// Advances the frame, frees the pending buffers that are idle now and, every tenth frame,
    /// deletes the free buffers idle for long enough.
    void NextFrame();
    /// Frees every record, and forgets the queued names, without deleting GL names (the context
    /// is gone).
    void ForgetAll();
    /// The same for a buffer a user holds; nulls the pointer (null is ignored).
    void Abandon(DataBufferGLES30*& buffer);
    /// Deletes every pending and free buffer (when the device that used them goes away).
    void DeleteAll();
    /// Keeps a name whose buffer went while no context of its sharegroup was current; it is
    /// deleted at the next frame change (or DeleteAll) with such a context current, and dropped
    /// once the sharegroup is gone (its names went with it).
    void QueueNameDeletion(const std::weak_ptr<EAGLSharegroup>& sharegroup, GLuint name);
    int GetQueuedNameCount() const { return int(m_QueuedNames.size()); }

    uint32_t GetFrameNumber() const { return m_FrameNumber; }
    int GetPendingCount() const { return int(m_Pending.size()); }
    int GetFreeCount(DataBufferBinding binding) const;

private:
    DataBufferPoolGLES30() = default;
    void InsertFree(DataBufferGLES30* buffer);
    void CollectGarbage();
    void DeleteQueuedNames();

    struct QueuedName {
        std::weak_ptr<EAGLSharegroup> sharegroup;
        GLuint name;
    };
    uint32_t m_FrameNumber = 0;
    std::vector<QueuedName> m_QueuedNames;
    std::vector<DataBufferGLES30*> m_Pending;
    std::multimap<int32_t, DataBufferGLES30*> m_Free[kDataBufferBindingCount];
};
