/*
 * Wraps GL buffers in objects that a pool hands from one user to the next. A buffer is acquired,
 * given storage by an allocation, upload or map, marked used at its draw and released; it then
 * waits in the pending list while busy and moves to the free list of its binding. NextFrame drives
 * that move, the deferred deletion of names and the periodic collection. Every age is measured
 * against the pool's frame number, so a user that omits MarkUsed would let a buffer be reused too
 * early.
 */
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES/BufferMemoryGLES20.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace {
/// Frames a released buffer stays away from reuse: the GPU may read it until then.
const uint32_t kBusyFrames = 2;
const uint32_t kCollectionInterval = 10;
/// An idle buffer goes when its idle frames plus its size weight reach this.
const float kCollectionThreshold = 59.0f;
/// One six-thousandth: the weight of a byte.
const float kWeightPerByte = 0.00016666666f;
// Reached at about 300,000 bytes; a buffer at this cap still has to be idle for 9 frames to make
// up the threshold of 59.
const float kMaxWeight = 50.0f;

struct BindingTarget {
    GLenum target;
    GLenum usage;
};
// Indexed by DataBufferBinding, so the rows must keep the order of that enum.
const BindingTarget kBindingTargets[kDataBufferBindingCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},         {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY}, {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW}, {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW}};

bool IsValidBinding(DataBufferBinding binding)
{
    return binding >= 0 && binding < kDataBufferBindingCount;
}

/// The sharegroup of the current context, or null.
std::shared_ptr<EAGLSharegroup> CurrentSharegroup()
{
    EAGLContext* current = EAGLContext::GetCurrentContext();
    return current != nullptr ? current->GetSharegroup() : nullptr;
}

/// True when a context of the sharegroup that made a name is current, so that deleting the name
/// there deletes that buffer.
bool CanDeleteNow(const std::weak_ptr<EAGLSharegroup>& sharegroup)
{
    const std::shared_ptr<EAGLSharegroup> current = CurrentSharegroup();
    // An expired sharegroup locks to null and so never equals the current one, which is not null
    // here.
    return current != nullptr && sharegroup.lock() == current;
}

}

DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& pool, int size, DataBufferBinding binding)
    : m_Pool(pool), m_Size(size), m_Binding(binding)
{
    if (IsValidBinding(binding)) {
        m_Target = kBindingTargets[binding].target;
        m_Usage = kBindingTargets[binding].usage;
    } else {
        PrintToConsole("ERROR: Invalid DataBufferGLES30 binding: %d", int(binding));
        PrintToConsole("ERROR: Invalid DataBufferGLES30 usage: %d", int(binding));
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Usage = GL_DYNAMIC_DRAW;
    }
    // Held weakly, so the buffer does not keep the sharegroup alive; the destructor compares it
    // with the current one to choose between deleting and queueing.
    m_Sharegroup = CurrentSharegroup();
    GL().genBuffers(1, &m_Name);
}

DataBufferGLES30::~DataBufferGLES30()
{
    if (m_Name == 0)
        return;
    UntrackGLBuffer(m_Name);
    if (CanDeleteNow(m_Sharegroup))
        glDeleteBuffers(1, &m_Name);
    else
        m_Pool.QueueNameDeletion(m_Sharegroup, m_Name);
}

uint32_t DataBufferGLES30::CurrentFrame() const
{
    return m_Pool.GetFrameNumber();
}

bool DataBufferGLES30::IsBusy() const
{
    // A buffer last used in frame 7 is busy in frames 7 and 8 and idle from 9. The unsigned
    // difference stays right when the frame number wraps.
    return CurrentFrame() - m_FrameLastUsed < kBusyFrames;
}

void DataBufferGLES30::AllocateStorage(int size, const void* data)
{
    glBindBuffer(m_Target, m_Name);
    GL().bufferData(m_Target, size, data, m_Usage);
    glBindBuffer(m_Target, 0);
    // The new size also decides where the buffer is filed when it returns to the free list.
    m_Size = size;
    m_FrameAllocated = CurrentFrame();
    m_StorageAllocated = true;
    TrackGLBuffer(m_Name, size);
}

void DataBufferGLES30::EnsureStorage(int size)
{
    if (!m_StorageAllocated || m_Size < size)
        AllocateStorage(size);
}

void DataBufferGLES30::Upload(int offset, int size, const void* data)
{
    if (!m_StorageAllocated) {
        // The first write covers everything, so the data goes in with the allocation and no second
        // GL call is needed.
        if (offset == 0 && size == m_Size) {
            AllocateStorage(size, data);
            return;
        }
        AllocateStorage(m_Size);
    }
    glBindBuffer(m_Target, m_Name);
    if (GetGraphicsCaps().useBufferDataForUpdates) {
        void* range = glMapBufferRange(m_Target, offset, size, GL_MAP_WRITE_BIT);
        if (range != nullptr) {
            std::memcpy(range, data, size_t(size));
            glUnmapBuffer(m_Target);
        }
    } else {
        GL().bufferSubData(m_Target, offset, size, data);
    }
    glBindBuffer(m_Target, 0);
    m_FrameUpdated = CurrentFrame();
}

void* DataBufferGLES30::Map(int offset, int size, GLbitfield access)
{
    if (!m_StorageAllocated)
        AllocateStorage(m_Size);
    glBindBuffer(m_Target, m_Name);
    void* mapped = glMapBufferRange(m_Target, offset, size, access);
    // A mapping belongs to the buffer, not to the target, so the pointer outlives this unbinding;
    // flushing and unmapping bind the buffer again.
    glBindBuffer(m_Target, 0);
    return mapped;
}

void DataBufferGLES30::FlushMappedRange(int offset, int size)
{
    glBindBuffer(m_Target, m_Name);
    // GL counts this offset from the start of the mapped range, not from the start of the buffer.
    glFlushMappedBufferRange(m_Target, offset, size);
    glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap()
{
    glBindBuffer(m_Target, m_Name);
    glUnmapBuffer(m_Target);
    glBindBuffer(m_Target, 0);
    m_FrameUpdated = CurrentFrame();
}

void DataBufferGLES30::MarkUpdated()
{
    m_FrameUpdated = CurrentFrame();
}

void DataBufferGLES30::MarkUsed()
{
    m_FrameLastUsed = CurrentFrame();
}

void DataBufferGLES30::ForgetName()
{
    UntrackGLBuffer(m_Name);
    // A zero name makes the destructor return at once, so it neither deletes nor queues the dead
    // name.
    m_Name = 0;
}

void DataBufferGLES30::Release()
{
    m_Pool.Release(this);
}

DataBufferPoolGLES30& DataBufferPoolGLES30::Get()
{
    // Held through a pointer, so no pool destructor runs at process exit.
    static DataBufferPoolGLES30* pool = ORVEL_NEW(DataBufferPoolGLES30, kMemGfxDevice)();
    return *pool;
}

DataBufferGLES30* DataBufferPoolGLES30::Acquire(int size, DataBufferBinding binding)
{
    if (IsValidBinding(binding)) {
        std::multimap<int32_t, DataBufferGLES30*>& free = m_Free[binding];
        auto found = free.lower_bound(size);
        // A request for 1000 bytes accepts 1000 to 1999 and refuses 2000, which limits the waste.
        // The 64-bit product cannot overflow for large sizes, and a request for 0 bytes finds no
        // match and gets a new buffer.
        if (found != free.end() && int64_t(found->first) < 2 * int64_t(size)) {
            DataBufferGLES30* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return ORVEL_NEW(DataBufferGLES30, kMemGfxDevice)(*this, size, binding);
}

void DataBufferPoolGLES30::InsertFree(DataBufferGLES30* buffer)
{
    // Such a buffer has no free list to go to, and the binding would index outside m_Free.
    if (!IsValidBinding(buffer->GetBinding())) {
        ORVEL_DELETE(buffer, kMemGfxDevice);
        return;
    }
    m_Free[buffer->GetBinding()].emplace(buffer->GetSize(), buffer);
}

void DataBufferPoolGLES30::Release(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsBusy())
        m_Pending.push_back(buffer);
    else
        InsertFree(buffer);
}

void DataBufferPoolGLES30::QueueNameDeletion(const std::weak_ptr<EAGLSharegroup>& sharegroup, GLuint name)
{
    if (sharegroup.expired())
        return;
    m_QueuedNames.push_back(QueuedName{sharegroup, name});
}

void DataBufferPoolGLES30::DeleteQueuedNames()
{
    for (size_t i = 0; i < m_QueuedNames.size();) {
        QueuedName& queued = m_QueuedNames[i];
        const bool gone = queued.sharegroup.expired();
        if (!gone && !CanDeleteNow(queued.sharegroup)) {
            ++i;
            continue;
        }
        if (!gone)
            glDeleteBuffers(1, &queued.name);
        // The last entry fills the gap and the index stays, so the moved entry is looked at next.
        // The order of the queue does not matter.
        queued = m_QueuedNames.back();
        m_QueuedNames.pop_back();
    }
}

void DataBufferPoolGLES30::NextFrame()
{
    // Advanced before the pending list is walked, so busy checks use the new frame: a buffer last
    // used in frame 7 is freed on the change to 9.
    ++m_FrameNumber;
    DeleteQueuedNames();
    for (size_t i = 0; i < m_Pending.size();) {
        DataBufferGLES30* buffer = m_Pending[i];
        if (buffer->IsBusy()) {
            ++i;
            continue;
        }
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        InsertFree(buffer);
    }
    if (m_FrameNumber % kCollectionInterval == 0)
        CollectGarbage();
}

void DataBufferPoolGLES30::CollectGarbage()
{
    for (std::multimap<int32_t, DataBufferGLES30*>& free : m_Free) {
        for (auto entry = free.begin(); entry != free.end();) {
            DataBufferGLES30* buffer = entry->second;
            const float age = float(m_FrameNumber - buffer->GetFrameOfLastUse());
            const float weight = std::min(float(buffer->GetSize()) * kWeightPerByte, kMaxWeight);
            // A 60,000-byte buffer weighs about 10 and goes after about 49 idle frames, a tiny one
            // after about 59. As collection runs on every tenth frame, the deletion itself can
            // come some frames later.
            if (age + weight < kCollectionThreshold) {
                ++entry;
                continue;
            }
            // Erasing yields the next entry, so the loop goes on without touching the removed one.
            entry = free.erase(entry);
            ORVEL_DELETE(buffer, kMemGfxDevice);
        }
    }
}

void DataBufferPoolGLES30::ForgetAll()
{
    m_QueuedNames.clear();
    for (DataBufferGLES30* buffer : m_Pending) {
        // Must precede the delete, or the destructor would act on a name whose context is gone.
        buffer->ForgetName();
        ORVEL_DELETE(buffer, kMemGfxDevice);
    }
    m_Pending.clear();
    for (std::multimap<int32_t, DataBufferGLES30*>& free : m_Free) {
        for (auto& entry : free) {
            entry.second->ForgetName();
            ORVEL_DELETE(entry.second, kMemGfxDevice);
        }
        free.clear();
    }
}

void DataBufferPoolGLES30::Abandon(DataBufferGLES30*& buffer)
{
    if (buffer == nullptr)
        return;
    buffer->ForgetName();
    ORVEL_DELETE(buffer, kMemGfxDevice);
    buffer = nullptr;
}

void DataBufferPoolGLES30::DeleteAll()
{
    // Clears names left from earlier. The deletions below can queue new ones when no context of
    // the right sharegroup is current.
    DeleteQueuedNames();
    for (DataBufferGLES30* buffer : m_Pending)
        ORVEL_DELETE(buffer, kMemGfxDevice);
    m_Pending.clear();
    for (std::multimap<int32_t, DataBufferGLES30*>& free : m_Free) {
        for (auto& entry : free)
            ORVEL_DELETE(entry.second, kMemGfxDevice);
        free.clear();
    }
}

int DataBufferPoolGLES30::GetFreeCount(DataBufferBinding binding) const
{
    return IsValidBinding(binding) ? int(m_Free[binding].size()) : 0;
}
