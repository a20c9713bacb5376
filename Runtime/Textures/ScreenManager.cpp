/*
 * Keeps the screen's state and leaves the device work to virtual methods. A resolution request is
 * only recorded; a later ApplyPendingRequests carries it out and clears it, with -1 marking no
 * request. The single instance is made on first use from the installed factory, so the factory has
 * to be set before anything asks for the manager.
 */
#include "Runtime/Textures/ScreenManager.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Textures/LowerResBlitTexture.h"

namespace {
ScreenManager* s_ScreenManager = nullptr;
ScreenManagerFactory s_Factory = nullptr;
const int kNoRequest = -1;

/// The orientation requested by each index of the player settings' list.
const int kOrientationByIndex[] = {kPortrait, kPortraitUpsideDown, kLandscapeRight, kLandscapeLeft};
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen ? 1 : 0;
    m_RequestedRefreshRate = refreshRate;
}

bool ScreenManager::ApplyPendingRequests()
{
    bool applied = false;
    if (m_RequestedWidth != kNoRequest && m_RequestedHeight != kNoRequest) {
        // The result is ignored: the request is cleared and reported as applied even when the
        // platform refuses it. Clearing all four fields also keeps the full-screen step below from
        // running again for the same request.
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen == 1,
                               m_RequestedRefreshRate);
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreen = m_RequestedRefreshRate = kNoRequest;
        applied = true;
    }
    // Reached with a request when a size was -1: RequestResolution(-1, -1, true, 0) switches to
    // full screen at the current size.
    if (m_RequestedFullScreen != kNoRequest) {
        if ((m_RequestedFullScreen != 0) != IsFullScreen())
            SetResolutionImmediate(GetWidth(), GetHeight(), m_RequestedFullScreen != 0, 0);
        m_RequestedFullScreen = kNoRequest;
        applied = true;
    }
    return applied;
}

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    return resolution;
}

void ScreenManager::SetCursorLock(bool lock)
{
    m_CursorLocked = lock;
    // Runs after the lock is stored, so an override of either cursor method can take the new value
    // into account.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetCursorAllowed(bool allowed)
{
    m_CursorAllowed = allowed;
    // Allowing the cursor again does not restore the window lock.
    if (!allowed)
        SetLockCursorToWindow(false);
}

void ScreenManager::SetScreenSize(float width, float height)
{
    // Adding 0.5 and truncating rounds sizes of zero or more: 1079.6 becomes 1080.
    m_Width = int32_t(width + 0.5f);
    m_Height = int32_t(height + 0.5f);
}

void ScreenManager::SetAllowedOrientation(int bits, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= bits;
    else
        m_AllowedOrientations &= ~bits;
    // Called even when the mask did not change.
    AllowedOrientationsChanged();
}

void ScreenManager::EnableOrientationsFromPlayerSettings(const AutorotationSettings& settings)
{
    // Each call notifies the platform, so it sees intermediate masks. Portrait and landscape right
    // alone end as 1 | 8 = 9.
    SetAllowedOrientation(AllowedOrientationBit(kPortrait), settings.portrait);
    SetAllowedOrientation(AllowedOrientationBit(kPortraitUpsideDown), settings.portraitUpsideDown);
    SetAllowedOrientation(AllowedOrientationBit(kLandscapeRight), settings.landscapeRight);
    SetAllowedOrientation(AllowedOrientationBit(kLandscapeLeft), settings.landscapeLeft);
}

void ScreenManager::SetRequestedOrientationFromIndex(int index)
{
    const int count = int(sizeof(kOrientationByIndex) / sizeof(kOrientationByIndex[0]));
    // An index outside the table leaves the earlier request in place.
    if (index >= 0 && index < count)
        SetRequestedOrientation(kOrientationByIndex[index]);
}

LowerResBlitTexture* ScreenManager::FindLowerResBlitTexture() const
{
    // The cast does not check the class, so m_BlitTextureID must only ever hold the ID stored by
    // GetLowerResBlitTexture.
    return static_cast<LowerResBlitTexture*>(InstanceIDMap::Lookup(m_BlitTextureID));
}

LowerResBlitTexture* ScreenManager::GetLowerResBlitTexture()
{
    // A texture destroyed elsewhere no longer resolves, and a new one is made.
    if (LowerResBlitTexture* existing = FindLowerResBlitTexture())
        return existing;
    LowerResBlitTexture* texture = ORVEL_NEW(LowerResBlitTexture, kMemTexture)(kMemTexture);
    Object::AssignNewInstanceID(texture);
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture->SetHideFlags(kHideAndDontSaveHideFlags);
    m_BlitTextureID = texture->GetInstanceID();
    return texture;
}

void ScreenManager::InitializeClass()
{
    if (s_ScreenManager != nullptr)
        return;
    // A factory that returns null also falls back to the base class.
    s_ScreenManager = s_Factory != nullptr ? s_Factory() : nullptr;
    if (s_ScreenManager == nullptr)
        s_ScreenManager = ORVEL_NEW(ScreenManager, kMemManager)();
}

// Frees under kMemManager, so a factory must allocate with that label. A later GetScreenManager
// makes a new instance.
void ScreenManager::CleanupClass()
{
    ORVEL_DELETE(s_ScreenManager, kMemManager);
    s_ScreenManager = nullptr;
}

void SetScreenManagerFactory(ScreenManagerFactory factory)
{
    s_Factory = factory;
}

ScreenManager& GetScreenManager()
{
    ScreenManager::InitializeClass();
    return *s_ScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}
