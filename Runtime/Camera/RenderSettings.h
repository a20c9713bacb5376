// The render settings (class 104): the level-wide lighting look (fog, ambient light, skybox
// material, halo and flare strengths, the halo falloff texture and the default spot cookie). It
// hands fog and the global light textures to the device when it wakes and the ambient colour to
// the render paths. Its class hooks own the light manager and start the generated light
// textures. Main thread only.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Texture;

enum { kRenderSettingsFieldMetaFlags = 0x800 };

class RenderSettings : public LevelGameManager {
public:
    typedef LevelGameManager Super;
    enum { kClassID = kRenderSettingsClassID };

    explicit RenderSettings(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE()

    void ApplyFog() const;
    /// Hands the ambient colour (linear when the colour space is, halved) to the device.
    void SetupAmbient() const;
    /// m_SpotCookie, or the built-in "Soft.psd" resource; null when neither exists.
    Texture* GetSpotCookie();
    /// 1 - exp(-(density² · distance²)) whatever the fog mode; 0 without fog.
    float CalcFogFactor(float distance) const;

    const ColorRGBA& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBA& color) { m_AmbientLight = color; }
    /// The ambient colour as shaders read it (linear when the colour space is).
    ColorRGBA GetAmbientLightInActiveColorSpace() const;
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }
    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBA& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBA& color) { m_FogColor = color; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    void SetLinearFogRange(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    void SetSpotCookie(Texture* cookie);
    void SetHaloTexture(Texture* texture);
    /// The skybox material's instance ID (0 for none).
    int32_t GetSkyboxMaterialID() const { return m_SkyboxMaterial.GetInstanceID(); }
    void SetSkyboxMaterialID(int32_t instanceID) { m_SkyboxMaterial = PPtr<Object>(instanceID); }

private:
    ColorRGBA m_AmbientLight;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    bool m_Fog = false;
    int32_t m_FogMode = kFogExp2;
    ColorRGBA m_FogColor;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    PPtr<Texture> m_SpotCookie;
    PPtr<Texture> m_HaloTexture;
    PPtr<Object> m_SkyboxMaterial;
    /// The built-in spot cookie, remembered once found.
    int32_t m_DefaultSpotCookie = 0;
};

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", kRenderSettingsFieldMetaFlags);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kRenderSettingsFieldMetaFlags);
    transfer.Transfer(m_FogMode, "m_FogMode", kRenderSettingsFieldMetaFlags);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kRenderSettingsFieldMetaFlags);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kRenderSettingsFieldMetaFlags);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kRenderSettingsFieldMetaFlags);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", kRenderSettingsFieldMetaFlags);
    transfer.TransferWithTypeString(m_SkyboxMaterial, "m_SkyboxMaterial", "PPtr<Material>",
                                    kRenderSettingsFieldMetaFlags);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.TransferWithTypeString(m_HaloTexture, "m_HaloTexture", "PPtr<Texture2D>");
    transfer.TransferWithTypeString(m_SpotCookie, "m_SpotCookie", "PPtr<Texture2D>");
}

/// The loaded level's settings (manager slot 18), or null.
RenderSettings* GetRenderSettingsIfExists();

void RegisterClass_RenderSettings();
void InitializeClass_RenderSettings();
void PostInitializeClass_RenderSettings();
void CleanupClass_RenderSettings();
