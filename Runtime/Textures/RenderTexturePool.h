// The temporary render-texture pool: image effects, shadows and cameras borrow render textures
// for a frame or two by the properties they need. A released texture goes to the free list and
// is handed out again for an exactly matching request; one nobody asks for within the given
// number of frames is destroyed. One pool per process; the player loop ages it once a frame.
// Main thread only.
#pragma once

#include "Runtime/Textures/RenderTexture.h"

#include <cstdint>
#include <set>

class MemoryPool;

/// GetTemporary flags.
enum RenderTexturePoolFlags : uint32_t {
    kTempBufferCubemap = 1,
    /// Contents are discarded when the texture is handed out again (also its discard hint).
    kTempBufferDiscardContents = 2,
    /// The texture's pool depth flag.
    kTempBufferPoolDepth = 4,
};

/// GetTemporary read/write modes.
enum RenderTextureReadWrite { kRTReadWriteDefault = 0, kRTReadWriteLinear = 1, kRTReadWriteSRGB = 2 };

/// The age in frames past which the player loop destroys a free temporary.
const int kTempBufferMaxAge = 15;

class RenderTexturePool {
public:
    RenderTexturePool();
    ~RenderTexturePool();
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;

    /// A matching free texture or a new one; null for a bad request. A width or height of 0 or
    /// less takes the current camera's pixel size (divided by its magnitude when negative).
    RenderTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat, uint32_t flags,
                                int readWrite, int antiAliasing);
    /// Hands a temporary back; anything else is reported and left alone.
    void ReleaseTemporary(RenderTexture* texture);
    /// Advances the frame counter and destroys free textures older than maxAge frames.
    void UpdateFrame(int maxAge);
    /// Destroys every texture of the pool, in use or free.
    void ReleaseAll();

    int GetFreeCount() const;
    int GetInUseCount() const { return int(m_InUse.size()); }
    int GetCreatedCount() const { return m_CreatedCount; }

    static void InitializeClass();
    static void CleanupClass();

private:
    struct FreeEntry {
        FreeEntry* prev;
        FreeEntry* next;
        int32_t frameStamp;
        int32_t textureID;
    };
    void Unlink(FreeEntry* entry);
    MemoryPool& GetEntryPool();

    /// Circular list; null when empty. The head is the oldest release.
    FreeEntry* m_FreeHead = nullptr;
    MemoryPool* m_EntryPool = nullptr;
    std::set<int32_t> m_InUse;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCounter = 0;
};

/// The pool; null before InitializeClass and after CleanupClass.
RenderTexturePool* GetRenderTexturePoolPtr();
RenderTexturePool& GetRenderTexturePool();
