// The light component (class 108): a light source of one of four types with its authored settings,
// the values derived from them (final colour, spot-cone terms, light keyword, light texture), a
// cache of its transform, and its halo and flare registrations. While enabled on an active game
// object it is linked into the light manager's list. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Texture;
class Flare;

enum LightType { kLightSpot = 0, kLightDirectional = 1, kLightPoint = 2, kLightArea = 3 };
enum LightRenderMode { kLightRenderModeAuto = 0, kLightRenderModeImportant = 1, kLightRenderModeNotImportant = 2 };
enum LightmappingMode { kLightmappingRealtimeOnly = 0, kLightmappingAuto = 1, kLightmappingBakedOnly = 2 };
/// How the light texture is projected: see Light::CalculateLightMatrix.
enum LightCookieKind { kCookieSpot = 0, kCookiePoint = 1, kCookieDirectional = 2, kCookieNone = 3 };

/// Meta flag of the fields the inspector shows with a debug-only editor.
enum { kLightDebugFieldMetaFlags = 0x800, kLightLightmappedMetaFlags = 0x800000 };

/// Shadow settings of a light ("ShadowSettings").
struct ShadowSettings {
    /// 0 casts no shadows; any other value does.
    int32_t m_Type = 0;
    /// -1 uses the quality level's shadow resolution.
    int32_t m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;
};
template <>
struct SerializeTraits<ShadowSettings> : SerializeValueTypeTraits<ShadowSettings>
{
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    static void Transfer(ShadowSettings& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Type, "m_Type", kLightDebugFieldMetaFlags);
        transfer.Transfer(data.m_Resolution, "m_Resolution");
        transfer.Transfer(data.m_Strength, "m_Strength");
        transfer.Transfer(data.m_Bias, "m_Bias");
        transfer.Transfer(data.m_Softness, "m_Softness");
        transfer.Transfer(data.m_SoftnessFade, "m_SoftnessFade");
    }
};

/// 25 / range²: the quadratic term of the fixed-function falloff.
float CalcQuadraticAttenuation(float range);
/// The attenuation texture's curve: x is the squared distance over the squared range; the
/// 1 / (1 + 25x) falloff fades linearly to 0 from 80 % of the range.
float LightAttenuateNormalized(float x);

class Light : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kLightClassID };

    explicit Light(MemoryLabel label);
    ~Light() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_SERIALIZE()

    void TransformChanged();
    /// Stores the colour and refreshes everything derived from it (halo and flare included).
    void SetColor(const ColorRGBA& color);
    const ColorRGBA& GetColor() const { return m_Color; }
    /// Recomputes the derived values, then the halo and the flare.
    void Precalc();
    bool IsValidToRender() const;

    // Settings; each setter refreshes the derived values.
    void SetType(int type);
    int GetType() const { return m_Type; }
    void SetIntensity(float intensity);
    float GetIntensity() const { return m_Intensity; }
    void SetRange(float range);
    float GetRange() const { return m_Range; }
    void SetSpotAngle(float angle);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetCookieSize(float size);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookie(Texture* cookie);
    /// The cookie when it resolves.
    Texture* GetCookie() const;
    void SetFlare(Flare* flare);
    Flare* GetFlare() const;
    void SetDrawHalo(bool draw);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetLightmappingMode(int mode) { m_Lightmapping = mode; }
    int GetLightmappingMode() const { return m_Lightmapping; }
    void SetActuallyLightmapped(bool on) { m_ActuallyLightmapped = on; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    ShadowSettings& GetShadowSettings() { return m_Shadows; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    /// m_Resolution, or the quality level's resolution when it is -1.
    static int GetShadowResolution(const ShadowSettings& settings, int qualityShadowResolution);

    // Derived values.
    const ColorRGBA& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int GetCookieKind() const { return m_CookieKind; }
    int GetLightKeyword() const { return m_LightKeyword; }
    int32_t GetLightTextureID() const { return m_LightTexture; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    /// The transform's local direction in world space ((0,0,1) for none).
    Vector3f GetWorldDirection(const Vector3f& localDirection) const;
    /// The transform's local-to-world matrix without scale (identity for none).
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    ListNode<Light>& GetListNode() { return m_ListNode; }
    bool IsInLightManager() const { return m_ListNode.IsInList(); }

    /// 1 / (1 + d² · 25 / range²).
    float AttenuateApproximately(float distanceSquared) const;
    /// Writes the light matrix of the cookie kind; leaves `out` untouched for kCookieNone.
    void CalculateLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    /// In the global keyword set: clears the five light keywords and sets this light's.
    void SetLightKeyword() const;
    /// "_LightColor0" = final colour × scale; "_LightTexture0" = the light texture when it resolves,
    /// for a spot light without one the built-in white texture.
    void SetupColorAndCookie(float scale) const;
    /// Shader state of a pass lit by this light alone.
    void SetupPixelLightPass(float scale) const;
    void BuildVertexLight(GfxVertexLight& out) const;
    void SetupVertexLight(int index, float scale);

    void UpdateHalo();
    void UpdateFlare();

private:
    void RefreshTransformCache();
    bool IsEnabledOnActiveObject() const;
    int GetLayer() const;

    ListNode<Light> m_ListNode;
    Matrix4x4f m_WorldToLocalMatrix;
    Vector3f m_WorldPosition;
    ShadowSettings m_Shadows;
    ColorRGBA m_Color = ColorRGBA(1, 1, 1, 1);
    ColorRGBA m_FinalColor = ColorRGBA(1, 1, 1, 1);
    PPtr<Object> m_Flare;
    PPtr<Texture> m_Cookie;
    BitField m_CullingMask;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 3.732051f;
    float m_InvCosHalfSpotAngle = 1.035276f;
    int32_t m_RenderMode = kLightRenderModeAuto;
    int32_t m_Lightmapping = kLightmappingAuto;
    int32_t m_Type = kLightPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int32_t m_LightTexture = 0;
    int32_t m_CookieKind = kCookieNone;
    int32_t m_LightKeyword = 1;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
    GfxVertexLight m_VertexLight;
    bool m_VertexLightValid = false;
};

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Type, "m_Type", kLightDebugFieldMetaFlags);
    transfer.Transfer(m_Color, "m_Color", kLightDebugFieldMetaFlags);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kLightDebugFieldMetaFlags);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kLightDebugFieldMetaFlags);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kLightDebugFieldMetaFlags);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", kLightLightmappedMetaFlags);
    transfer.Align();
    transfer.TransferWithTypeString(m_Flare, "m_Flare", "PPtr<Flare>");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

void RegisterClass_Light();
void InitializeClass_Light();
