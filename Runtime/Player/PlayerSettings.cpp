// Player settings: orientation answers, the colour space in force, the default cursor, the
// consistency clamps and the registration in slot 0 with the older field names.
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DefaultCursor.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/Texture2D.h"

// Serves the player's settings from the manager loaded into its context slot, or from a
// process-wide record of defaults while there is none. Registration ties the class to its base,
// and the initialisation hook adds the older field names, which have to be known before data using
// them is read. The default cursor is applied from two places, after a load from disk with a
// graphics device and from the post-initialisation hook.
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    // The default orientation setting may hold 4 for automatic rotation. That is no orientation
    // here, so passing it on logs the error and answers false.
    switch (orientation)
    {
        case 0: return allowedAutorotateToPortrait;
        case 1: return allowedAutorotateToPortraitUpsideDown;
        case 2: return allowedAutorotateToLandscapeRight;
        case 3: return allowedAutorotateToLandscapeLeft;
        default:
            ErrorString("orientation out of range");
            return false;
    }
}

int PlayerSettings::GetDesiredColorSpace() const
{
    // The device test comes first, so the capabilities are not consulted without a device. A
    // stored 1 (linear) gives 0 until a device with sRGB support exists; the answer is not cached.
    return IsGfxDevice() && gGraphicsCaps.hasSRGBReadWrite ? m_ActiveColorSpace : 0;
}

void PlayerSettings::ApplyDefaultCursor()
{
    SetDefaultCursor(defaultCursor, cursorHotspot.x, cursorHotspot.y);
}

void PlayerSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Reported for every awake mode, unlike the cursor below. The shell must have filled this slot
    // beforehand to hear of the frequency.
    if (GetPlayerShellCallbacks().accelerometerFrequencyChanged != nullptr)
        GetPlayerShellCallbacks().accelerometerFrequencyChanged(accelerometerFrequency);
    // Read from a file, on this thread or the loading one (both bits are set once the read
    // object is integrated).
    if ((mode & kDidLoadFromDisk) != 0 && IsGfxDevice())
        ApplyDefaultCursor();
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored 5 becomes 2 and a stored -1 becomes 0.
    m_RenderingPath = Clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = Clamp(m_ActiveColorSpace, 0, 1);
}

PlayerSettings* GetPlayerSettingsPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kPlayerSettings);
    // The slot yields a plain Object, so the class is checked before the cast.
    if (manager == nullptr || !manager->IsDerivedFrom(PlayerSettings::kClassID))
        return nullptr;
    return static_cast<PlayerSettings*>(manager);
}

PlayerSettings& GetPlayerSettings()
{
    // Looked up on every call, so loaded settings take over at once. A reference kept from before
    // the load still points at the defaults.
    if (PlayerSettings* loaded = GetPlayerSettingsPtr())
        return *loaded;
    // Read by the shell before the first data file is loaded; never registered or destroyed.
    static PlayerSettings* s_Defaults = ORVEL_NEW(PlayerSettings, kMemBaseObject)(kMemBaseObject);
    return *s_Defaults;
}

void InitializeClass_PlayerSettings()
{
    // The first field name is the older one, the second the name Transfer uses now.
    RegisterFieldNameAlias("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldNameAlias("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PostInitializeClass_PlayerSettings()
{
    // The pointer form is used so that missing settings are skipped instead of creating the
    // defaults record.
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

void RegisterClass_PlayerSettings()
{
    // The base class is registered first, and only if no other class has done so already.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(PlayerSettings::kClassID, GlobalGameManager::kClassID, "PlayerSettings",
                          sizeof(PlayerSettings), CreateObjectOfClass<PlayerSettings>, false);
}
