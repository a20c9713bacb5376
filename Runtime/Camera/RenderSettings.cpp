/*
 * Turns the level's stored lighting values into device and shader state. Waking publishes the
 * light attenuation and halo textures as shader globals and pushes the fog; the ambient colour
 * goes out only through SetupAmbient. The setters just store, so a changed fog value reaches the
 * device at the next ApplyFog. Textures are kept as instance IDs and resolved at each use, with
 * built-in ones standing in for a missing halo or spot cookie. The class hooks at the end also
 * bracket the light manager's life.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BuiltinLightTextures.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/Texture.h"

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

namespace {
/// Fog distances handed to the device while fog is off: far enough to show nothing.
const float kNoFogStart = 10000.0f;
const float kNoFogEnd = 20000.0f;
const float kAmbientDeviceScale = 0.5f;
const char* const kDefaultSpotCookieName = "Soft.psd";

// An instance ID carries no type, so the class is checked before the cast; an object of another
// class counts as no texture.
Texture* ResolveTexture(int32_t instanceID)
{
    Object* object = PPtr<Object>(instanceID);
    return object != nullptr && object->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(object) : nullptr;
}

void SetGlobalTexture(const char* name, Texture* texture)
{
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
        globals->SetTexture(FastPropertyName(name), texture);
}

// Copies the number into all four components, so a shader may read it from whichever one it likes.
// Without a device the value is dropped, not kept for later.
void SetBuiltinVector(int index, float value)
{
    if (GfxDevice* device = GetGfxDevice())
        device->GetBuiltinParamValues().SetVectorParam(index, Vector4f(value, value, value, value));
}
}

RenderSettings::RenderSettings(MemoryLabel label) : LevelGameManager(label) {}

void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientLight = ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    m_SpotCookie = PPtr<Texture>();
    m_HaloTexture = PPtr<Texture>();
    m_SkyboxMaterial = PPtr<Object>();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // The setters store whatever they get: a density of 1.7 stays 1.7 until this runs and makes it
    // 1.
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    SetGlobalTexture("_LightTextureB0", GetLightAttenuationTexture());
    ApplyFog();
    Texture* halo = ResolveTexture(m_HaloTexture.GetInstanceID());
    SetGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetLightHaloFalloffTexture());
    if (GfxDevice* device = GetGfxDevice())
        device->DisableLights(0);
    // With the lowest bit of the mode set, the existing lights keep their halos and flares as they
    // are.
    if ((mode & 1) == 0)
    {
        dynamic_array<Object*> lights;
        Object::FindObjectsOfClass(Light::kClassID, &lights, false);
        for (Object* object : lights)
        {
            Light* light = static_cast<Light*>(object);
            light->UpdateHalo();
            light->UpdateFlare();
        }
    }
}

void RenderSettings::ApplyFog() const
{
    // Turning fog off overrides the stored mode without changing it, so turning it on again brings
    // the earlier mode back. The tests below look at this local mode, not at m_Fog, so a stored
    // kFogDisabled gets the no-fog values too.
    const int mode = m_Fog ? m_FogMode : kFogDisabled;
    Quelmar::SetSceneFogMode(mode);
    SetBuiltinVector(kShaderVecFogStart, mode != kFogDisabled ? m_LinearFogStart : kNoFogStart);
    SetBuiltinVector(kShaderVecFogEnd, mode != kFogDisabled ? m_LinearFogEnd : kNoFogEnd);
    SetBuiltinVector(kShaderVecFogDensity, mode != kFogDisabled ? m_FogDensity : 0.0f);
    if (GfxDevice* device = GetGfxDevice())
    {
        // Converted only on the way out; m_FogColor keeps the value that was set, so repeated
        // calls never convert twice.
        const ColorRGBA color = IsActiveColorSpaceLinear() ? GammaToLinearSpace(m_FogColor) : m_FogColor;
        device->GetBuiltinParamValues().SetVectorParam(kShaderVecFogColor,
                                                       Vector4f(color.r, color.g, color.b, color.a));
    }
}

ColorRGBA RenderSettings::GetAmbientLightInActiveColorSpace() const
{
    return IsActiveColorSpaceLinear() ? GammaToLinearSpace(m_AmbientLight) : m_AmbientLight;
}

void RenderSettings::SetupAmbient() const
{
    const ColorRGBA color = GetAmbientLightInActiveColorSpace();
    // Scaled after the colour space conversion, which is not linear, and alpha is scaled too: in
    // gamma space the default (0.2, 0.2, 0.2, 1) reaches the device as (0.1, 0.1, 0.1, 0.5).
    const float ambient[4] = {color.r * kAmbientDeviceScale, color.g * kAmbientDeviceScale,
                              color.b * kAmbientDeviceScale, color.a * kAmbientDeviceScale};
    if (GfxDevice* device = GetGfxDevice())
        device->SetAmbient(ambient);
}

Texture* RenderSettings::GetSpotCookie()
{
    if (Texture* cookie = ResolveTexture(m_SpotCookie.GetInstanceID()))
        return cookie;
    // The built-in cookie is remembered by ID, not by pointer, so if it has been destroyed the ID
    // resolves to null and the resource is looked up again.
    Texture* builtin = ResolveTexture(m_DefaultSpotCookie);
    if (builtin == nullptr)
    {
        Object* resource = GetBuiltinResourceManager().GetResource(kTexture2DClassID, kDefaultSpotCookieName);
        builtin = resource != nullptr && resource->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(resource)
                                                                                  : nullptr;
        // A failed lookup stores 0, so the next call tries again.
        m_DefaultSpotCookie = builtin != nullptr ? builtin->GetInstanceID() : 0;
    }
    return builtin;
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With density 0.01, distance 100 gives 1 - exp(-1), about 0.63, and distance 0 gives 0. The
    // linear start and end play no part.
    return 1.0f - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}

void RenderSettings::SetSpotCookie(Texture* cookie)
{
    m_SpotCookie = PPtr<Texture>(cookie != nullptr ? cookie->GetInstanceID() : 0);
}

void RenderSettings::SetHaloTexture(Texture* texture)
{
    m_HaloTexture = PPtr<Texture>(texture != nullptr ? texture->GetInstanceID() : 0);
}

RenderSettings* GetRenderSettingsIfExists()
{
    Object* manager = GetManagerFromContext(ManagerContext::kRenderSettings);
    // The class check guards the static_cast: an object of another class in the slot gives null.
    return manager != nullptr && manager->IsDerivedFrom(RenderSettings::kClassID) ? static_cast<RenderSettings*>(manager)
                                                                                 : nullptr;
}

void RegisterClass_RenderSettings()
{
    // The base class must be known before a class that names it as its parent; the test keeps it
    // from being registered a second time.
    if (!Object::IsClassIDRegistered(LevelGameManager::kClassID))
        RegisterClass_LevelGameManager();
    Object::RegisterClass(RenderSettings::kClassID, LevelGameManager::kClassID, "RenderSettings",
                          sizeof(RenderSettings), CreateObjectOfClass<RenderSettings>, false);
}

void InitializeClass_RenderSettings()
{
    // Transfer knows the field only as m_AmbientLight; the alias ties the name m_Ambient to it.
    RegisterFieldNameAlias("RenderSettings", "m_Ambient", "m_AmbientLight");
    CreateLightManager();
}

void PostInitializeClass_RenderSettings()
{
    CreateBuiltinLightTextures();
}

void CleanupClass_RenderSettings()
{
    DestroyLightManager();
}
