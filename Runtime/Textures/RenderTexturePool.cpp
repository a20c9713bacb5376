/*
 * Lends out render textures by exact property match and takes them back, tracking them by instance
 * ID and not by pointer, so one destroyed elsewhere simply stops resolving. A texture is either in
 * the in-use set while borrowed or on the circular free list after its release. GetTemporary moves
 * it from the list to the set or makes a new one, ReleaseTemporary moves it back with a frame
 * stamp, and UpdateFrame destroys entries whose stamp is too old. A level change empties both
 * places through a global callback.
 */
#include "Runtime/Textures/RenderTexturePool.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Textures/ActiveColorSpace.h"

#include <cmath>

namespace {
RenderTexturePool* s_Pool = nullptr;
const int kEntryPoolBubbleBytes = 32768;
const int kMaxTempAntiAliasing = 8;

// Null when the ID no longer resolves or names an object of another class, so callers must expect
// null for a texture destroyed elsewhere.
RenderTexture* LookupRenderTexture(int32_t instanceID)
{
    Object* object = InstanceIDMap::Lookup(instanceID);
    return object != nullptr && object->GetClassID() == RenderTexture::kClassID ? static_cast<RenderTexture*>(object)
                                                                                 : nullptr;
}

void DestroyTexture(int32_t instanceID)
{
    if (RenderTexture* texture = LookupRenderTexture(instanceID))
        DestroySingleObject(texture);
}
}

RenderTexturePool::RenderTexturePool() = default;

RenderTexturePool::~RenderTexturePool()
{
    // Has to run before the entry pool goes, because Unlink returns each free node to it.
    ReleaseAll();
    ORVEL_DELETE(m_EntryPool, kMemPoolAlloc);
}

MemoryPool& RenderTexturePool::GetEntryPool()
{
    if (m_EntryPool == nullptr)
        m_EntryPool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(true, "mempoolalloc", int(sizeof(FreeEntry)),
                                                            kEntryPoolBubbleBytes, kMemPoolAlloc);
    return *m_EntryPool;
}

// Walks the whole circle, so the cost grows with the list. Entries whose texture was destroyed
// elsewhere still count.
int RenderTexturePool::GetFreeCount() const
{
    if (m_FreeHead == nullptr)
        return 0;
    int count = 0;
    const FreeEntry* entry = m_FreeHead;
    do {
        ++count;
        entry = entry->next;
    } while (entry != m_FreeHead);
    return count;
}

// Takes the entry out of the circle and frees it, so callers must copy what they need from it
// first. When the head goes, the next oldest release becomes the head.
void RenderTexturePool::Unlink(FreeEntry* entry)
{
    if (entry->next == entry) {
        m_FreeHead = nullptr;
    } else {
        entry->prev->next = entry->next;
        entry->next->prev = entry->prev;
        if (m_FreeHead == entry)
            m_FreeHead = entry->next;
    }
    GetEntryPool().Deallocate(entry);
}

RenderTexture* RenderTexturePool::GetTemporary(int width, int height, int depthFormat, int colorFormat,
                                               uint32_t flags, int readWrite, int antiAliasing)
{
    GfxDevice* device = GetGfxDevice();
    const int defaultFormat = device != nullptr ? device->GetDefaultRenderTextureFormat() : kRTFormatARGB32;
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefault)
        colorFormat = defaultFormat;
    else if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = hdrFormat;
    const bool linear = IsActiveColorSpaceLinear();
    // In linear colour space the default mode means sRGB; the device's default HDR format never
    // gets it. An explicit sRGB request outside linear space gives sRGB true but storedSRGB false,
    // so matching on sRGB would miss the texture made for the same request.
    const bool sRGB = (readWrite == kRTReadWriteSRGB || (readWrite == kRTReadWriteDefault && linear)) &&
                      colorFormat != hdrFormat;
    // What the texture's setter keeps of the request, which reuse is matched against.
    const bool storedSRGB = sRGB && linear;
    const bool cube = (flags & kTempBufferCubemap) != 0;

    if (width <= 0 || height <= 0) {
        // A cubemap needs an explicit size; it cannot take one from the camera.
        if (cube)
            return nullptr;
        Rectf rect;
        const RenderTargetWindowQueries& queries = GetRenderTargetWindowQueries();
        if (queries.getCurrentCameraPixelRect == nullptr || !queries.getCurrentCameraPixelRect(rect))
            return nullptr;
        const int rectWidth = int(std::lround(rect.width));
        const int rectHeight = int(std::lround(rect.height));
        // With a 1920 by 1080 camera, a request of -2 by -4 becomes 960 by 270; integer division
        // drops the remainder.
        width = width < 0 ? rectWidth / -width : rectWidth;
        height = height < 0 ? rectHeight / -height : rectHeight;
    }
    if (cube && (!IsPowerOfTwo(width) || width != height))
        return nullptr;
    // Leaves 1, 2, 4 and 8 samples.
    if (antiAliasing < 1 || antiAliasing > kMaxTempAntiAliasing || !IsPowerOfTwo(antiAliasing))
        return nullptr;
    const int dimension = cube ? kTexDimCube : kTexDim2D;
    const bool poolDepth = (flags & kTempBufferPoolDepth) != 0;
    const bool discard = (flags & kTempBufferDiscardContents) != 0;

    if (m_FreeHead != nullptr) {
        FreeEntry* entry = m_FreeHead;
        do {
            // Null for a texture destroyed elsewhere: its entry is passed over here and goes when
            // it ages out in UpdateFrame.
            RenderTexture* texture = LookupRenderTexture(entry->textureID);
            if (texture != nullptr && texture->GetDepthFormat() == depthFormat &&
                texture->GetColorFormat() == colorFormat && texture->GetDimension() == dimension &&
                texture->GetSRGBReadWrite() == storedSRGB && texture->GetAntiAliasing() == antiAliasing &&
                texture->GetPoolDepthFlag() == poolDepth && texture->GetWidth() == width &&
                texture->GetHeight() == height) {
                // The ID is read before Unlink frees the entry, and the return below keeps the
                // walk from following the freed next pointer.
                m_InUse.insert(entry->textureID);
                Unlink(entry);
                GLTextureSettings& settings = texture->GetWritableSettings();
                // The last borrower may have changed the sampling settings, so they go back to
                // defaults with clamping and no anisotropy.
                settings = GLTextureSettings();
                settings.m_WrapMode = kTexWrapClamp;
                settings.m_Aniso = 0;
                texture->ApplySettings();
                texture->SetDiscardHint(discard);
                if (discard)
                    texture->DiscardContents(true, true);
                return texture;
            }
            entry = entry->next;
        } while (entry != m_FreeHead);
    }

    Object* object = Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    // Counts textures made, not requests: the first is "TempBuffer 1", and a match from the free
    // list does not raise it.
    ++m_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(object);
    texture->Reset();
    texture->SetHideFlags(kDontSaveHideFlag);
    texture->SetName(FormatString("TempBuffer %d", m_CreatedCount).c_str());
    // The properties are set while no surfaces exist, because setters refuse changes once the
    // texture is created. The surfaces come on demand, for example in SetActive.
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetPoolDepthFlag(poolDepth);
    texture->SetDiscardHint(discard);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_InUse.insert(texture->GetInstanceID());
    return texture;
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // Also catches a second release of the same texture, since the first erased its ID. Two free
    // entries for one texture could hand it to two borrowers.
    std::set<int32_t>::iterator found = m_InUse.find(texture->GetInstanceID());
    if (found == m_InUse.end()) {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture);
        return;
    }
    m_InUse.erase(found);
    FreeEntry* entry = static_cast<FreeEntry*>(GetEntryPool().Allocate());
    // The ID has already left the in-use set, so without a list node the pool would lose track of
    // the texture; it is destroyed instead.
    if (entry == nullptr) {
        DestroySingleObject(texture);
        return;
    }
    entry->frameStamp = m_FrameCounter;
    entry->textureID = texture->GetInstanceID();
    if (m_FreeHead == nullptr) {
        entry->prev = entry->next = entry;
        m_FreeHead = entry;
    } else {
        // Inserting before the head puts the entry at the tail and keeps the head the oldest
        // release. The old tail is reached through the head's prev, so that pointer changes last.
        entry->next = m_FreeHead;
        entry->prev = m_FreeHead->prev;
        m_FreeHead->prev->next = entry;
        m_FreeHead->prev = entry;
    }
}

void RenderTexturePool::UpdateFrame(int maxAge)
{
    ++m_FrameCounter;
    while (m_FreeHead != nullptr) {
        bool removed = false;
        FreeEntry* entry = m_FreeHead;
        do {
            FreeEntry* next = entry->next;
            // With maxAge 15, a texture released at frame 100 survives frame 115 (age 15) and is
            // destroyed at 116. A negative age counts as expired too.
            const int age = m_FrameCounter - entry->frameStamp;
            if (age > maxAge || age < 0) {
                // The ID and the last-entry test are taken before Unlink frees the entry.
                const int32_t textureID = entry->textureID;
                const bool wasLast = next == entry;
                Unlink(entry);
                DestroyTexture(textureID);
                removed = true;
                if (wasLast)
                    return;
                // The walk restarts: the head may have moved with the removal.
                break;
            }
            entry = next;
        } while (entry != m_FreeHead);
        if (!removed)
            return;
    }
}

void RenderTexturePool::ReleaseAll()
{
    std::set<int32_t> inUse;
    // The loop walks a private copy, so changes to m_InUse during destruction cannot upset it.
    inUse.swap(m_InUse);
    for (int32_t textureID : inUse)
        DestroyTexture(textureID);
    while (m_FreeHead != nullptr) {
        const int32_t textureID = m_FreeHead->textureID;
        // Unlinking shortens the list even when the ID no longer resolves, so the loop ends.
        Unlink(m_FreeHead);
        DestroyTexture(textureID);
    }
}

namespace {
// A level change's scene clean-up destroys every temporary, handed out or free.
void ReleaseAllAfterLevelUnload()
{
    if (s_Pool != nullptr)
        s_Pool->ReleaseAll();
}
}

void RenderTexturePool::InitializeClass()
{
    if (s_Pool == nullptr)
        s_Pool = ORVEL_NEW(RenderTexturePool, kMemTexture)();
    // Dropping an earlier registration first keeps a repeated call from adding the callback twice.
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Unregister(ReleaseAllAfterLevelUnload);
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Register(ReleaseAllAfterLevelUnload);
}

void RenderTexturePool::CleanupClass()
{
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidUnloadPreviousLevel].Unregister(ReleaseAllAfterLevelUnload);
    ORVEL_DELETE(s_Pool, kMemTexture);
    s_Pool = nullptr;
}

RenderTexturePool* GetRenderTexturePoolPtr()
{
    return s_Pool;
}

// Valid only between InitializeClass and CleanupClass; it does not make the pool on demand.
RenderTexturePool& GetRenderTexturePool()
{
    return *s_Pool;
}
