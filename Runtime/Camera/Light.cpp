/*
 * Holds a light's settings and derives from them what rendering reads: final colour, spot factors,
 * light texture, cookie kind, shader keyword, vertex-light record, halo and flare. Setters for
 * colour, shape and cookie store the value and call Precalc, which rebuilds the derived values and
 * then updates halo and flare. World position and matrix are cached by RefreshTransformCache,
 * which must run before whatever reads them. SetupPixelLightPass and SetupVertexLight pass the
 * results to the device. The light owns its halo and flare handles, where 0 and -1 mean none.
 */
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BuiltinLightTextures.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureDimension.h"

IMPLEMENT_OBJECT_SERIALIZE(Light)

namespace {
// Sets the falloff 1 / (1 + 25x), with x the squared distance over the squared range: 1 at the
// light and 1/26 at the range.
const float kQuadraticAttenuationFactor = 25.0f;
const float kMinSpotAngle = 1.0f;
const float kMaxSpotAngle = 179.0f;
const float kMaxShadowBias = 10.0f;
const float kMinShadowSoftness = 1.0f;
const float kMaxShadowSoftness = 8.0f;
const float kMinShadowSoftnessFade = 0.1f;
const float kMaxShadowSoftnessFade = 5.0f;
const float kMinRenderableSpotValue = 0.001f;
const float kMinRenderablePointRange = 1e-8f;
/// Where the attenuation texture starts its fade to 0, as a fraction of the squared range.
const float kAttenuationFadeStart = 0.8f * 0.8f;
/// Layers 1 and 2: the flare's occlusion ray passes through them.
const uint32_t kFlareIgnoreLayers = 6;
const Vector3f kForward(0.0f, 0.0f, 1.0f);
const Vector3f kBackward(0.0f, 0.0f, -1.0f);

// Null when the light has no game object or that object has no Transform; callers fall back to the
// identity or the local direction.
Transform* TransformOf(const Light& light)
{
    GameObject* gameObject = light.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

ColorRGBA ToActiveColorSpace(const ColorRGBA& color)
{
    return IsActiveColorSpaceLinear() ? GammaToLinearSpace(color) : color;
}

Vector4f ScaledVector(const ColorRGBA& c, float scale)
{
    return Vector4f(c.r * scale, c.g * scale, c.b * scale, c.a * scale);
}

uint8_t ToByte(float value)
{
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1 becomes 255 after truncation.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ColorRGBA32 ToColorRGBA32(const ColorRGBA& c)
{
    return ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}
}

float CalcQuadraticAttenuation(float range)
{
    // Folds the range into the factor, so the falloff can take a plain squared distance: a range
    // of 10 gives 0.25.
    return kQuadraticAttenuationFactor / (range * range);
}

float LightAttenuateNormalized(float x)
{
    const float attenuation = 1.0f / (1.0f + kQuadraticAttenuationFactor * x);
    const float fadeStart = kAttenuationFadeStart;
    const float fadeLength = 1.0f - fadeStart;
    if (x < fadeStart)
        return attenuation;
    // The falloff alone would still be 1/26 at the range and leave a visible edge, so it is faded
    // linearly to 0 over the last part. At x = 0.82 the fade factor is 0.5, which turns about
    // 0.047 into 0.023.
    if (x <= 1.0f)
        return attenuation * ((x - fadeStart) / -fadeLength + 1.0f);
    return 0.0f;
}

Light::Light(MemoryLabel label) : Behaviour(label), m_ListNode(this)
{
    m_WorldToLocalMatrix.SetIdentity();
    // A new light affects all 32 layers.
    m_CullingMask.m_Bits = ~0u;
}

Light::~Light()
{
    // Released here too: a light destroyed while registered would otherwise leave its halo and
    // flare drawn with no light behind them.
    RemoveFromManager();
}

void Light::Reset()
{
    Super::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    // The cotangent and inverse cosine of 15 degrees, half of the spot angle set above, so the
    // derived values agree with it even before Precalc runs.
    m_CotanHalfSpotAngle = 3.732051f;
    m_InvCosHalfSpotAngle = 1.035276f;
    m_RenderMode = kLightRenderModeAuto;
    m_Lightmapping = kLightmappingAuto;
    m_Type = kLightPoint;
    m_DrawHalo = false;
    m_Cookie = PPtr<Texture>();
    m_Flare = PPtr<Object>();
    m_CullingMask.m_Bits = ~0u;
    m_LightTexture = 0;
    m_VertexLightValid = false;
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = GetCookie())
    {
        const bool cube = cookie->GetDimension() == kTexDimCube;
        // A point light needs a cube map and the other types must not have one; a mismatch drops
        // the cookie.
        if ((m_Type == kLightPoint) != cube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", this);
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = std::max(0.0f, m_Range);
    // Holds the half angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that Precalc divides by is 0.
    m_SpotAngle = std::clamp(m_SpotAngle, kMinSpotAngle, kMaxSpotAngle);
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, kMaxShadowBias);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, kMinShadowSoftness, kMaxShadowSoftness);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, kMinShadowSoftnessFade, kMaxShadowSoftnessFade);
}

void Light::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // When bit 0 of the mode is set, the cached transform is left as it is; Precalc below runs in
    // both cases.
    if ((mode & 1) == 0 && IsEnabledOnActiveObject())
    {
        // Comes first because the halo and the flare take their position from this cache.
        RefreshTransformCache();
        UpdateHalo();
        UpdateFlare();
    }
    m_VertexLightValid = false;
    Precalc();
}

void Light::AddToManager()
{
    // The cache may be stale, since TransformChanged does not refresh it while the light is
    // unregistered; the halo and flare below read it.
    RefreshTransformCache();
    GetLightManager().AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    // Each part tests its own state, so a second call, such as the destructor's after an explicit
    // removal, does nothing.
    if (m_ListNode.IsInList())
        GetLightManager().RemoveLight(*this);
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManagerIfExists())
            halos->DeleteHalo(m_HaloHandle);
        // Cleared even when the manager no longer exists, so the handle is not used again.
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        if (FlareManager* flares = GetFlareManagerIfExists())
            flares->DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::TransformChanged()
{
    // An unregistered light skips the work; AddToManager refreshes the cache when it is
    // registered.
    if (IsAddedToManager())
    {
        RefreshTransformCache();
        Precalc();
    }
    // The vertex-light record contains position and direction, so it is rebuilt at the next use
    // whether or not the light is registered.
    m_VertexLightValid = false;
}

void Light::RefreshTransformCache()
{
    if (Transform* transform = TransformOf(*this))
    {
        // Taken without scale, so range and cookie size stay in world units however the object is
        // scaled.
        m_WorldToLocalMatrix = transform->GetWorldToLocalMatrixNoScale();
        m_WorldPosition = transform->GetPosition();
    }
    else
    {
        m_WorldToLocalMatrix.SetIdentity();
        m_WorldPosition = Vector3f(0.0f, 0.0f, 0.0f);
    }
}

bool Light::IsEnabledOnActiveObject() const
{
    GameObject* gameObject = GetGameObject();
    return GetEnabled() && gameObject != nullptr && gameObject->IsActive();
}

int Light::GetLayer() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

Vector3f Light::GetWorldDirection(const Vector3f& localDirection) const
{
    Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->TransformDirection(localDirection) : localDirection;
}

Matrix4x4f Light::GetLocalToWorldMatrixNoScale() const
{
    if (Transform* transform = TransformOf(*this))
        return transform->GetLocalToWorldMatrixNoScale();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void Light::SetColor(const ColorRGBA& color)
{
    m_Color = color;
    // The vertex-light record also copies type, colour, range and spot angle, so the setters of
    // these values mark it stale.
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetType(int type)
{
    m_Type = type;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetRange(float range)
{
    m_Range = range;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetCookieSize(float size)
{
    m_CookieSize = size;
    // The vertex-light record holds no cookie data and stays valid; the same goes for SetCookie.
    Precalc();
}

void Light::SetCookie(Texture* cookie)
{
    m_Cookie = PPtr<Texture>(cookie != nullptr ? cookie->GetInstanceID() : 0);
    Precalc();
}

Texture* Light::GetCookie() const
{
    // Resolved as a plain Object and checked by class before the cast, so an ID that names another
    // kind of object gives null.
    Object* object = PPtr<Object>(m_Cookie.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(object) : nullptr;
}

void Light::SetFlare(Flare* flare)
{
    m_Flare = PPtr<Object>(flare != nullptr ? flare->GetInstanceID() : 0);
    UpdateFlare();
}

Flare* Light::GetFlare() const
{
    // The class is checked before the cast, as in GetCookie.
    Object* object = m_Flare;
    return object != nullptr && object->IsDerivedFrom(kFlareClassID) ? static_cast<Flare*>(object) : nullptr;
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    UpdateHalo();
}

int Light::GetShadowResolution(const ShadowSettings& settings, int qualityShadowResolution)
{
    // A resolution of -1 means the light has none of its own and follows the quality setting.
    return settings.m_Resolution != -1 ? settings.m_Resolution : qualityShadowResolution;
}

void Light::Precalc()
{
    Texture* cookie = GetCookie();
    switch (m_Type)
    {
    case kLightPoint:
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : GetAttenuationTextureID();
        // Kept without a cookie as well, because the attenuation texture is also looked up through
        // the light matrix, which needs the scaling by range.
        m_CookieKind = kCookiePoint;
        m_LightKeyword = cookie != nullptr ? kKeywordPointCookie : kKeywordPoint;
        break;
    case kLightDirectional:
        m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        // Without a cookie there is no texture to look up, so CalculateLightMatrix computes
        // nothing for this light.
        m_CookieKind = cookie != nullptr ? kCookieDirectional : kCookieNone;
        m_LightKeyword = cookie != nullptr ? kKeywordDirectionalCookie : kKeywordDirectional;
        break;
    case kLightSpot:
    {
        Texture* texture = cookie;
        // The light's own cookie wins, then the one in the render settings. If neither exists the
        // ID is 0 and SetupColorAndCookie binds white.
        if (texture == nullptr)
            if (RenderSettings* settings = GetRenderSettingsIfExists())
                texture = settings->GetSpotCookie();
        m_LightTexture = texture != nullptr ? texture->GetInstanceID() : 0;
        m_CookieKind = kCookieSpot;
        m_LightKeyword = kKeywordSpot;
        break;
    }
    default:
        break;
    }

    const ColorRGBA color = ToActiveColorSpace(m_Color);
    // Intensity is applied after the colour-space conversion, so doubling it doubles the final
    // colour in either space. Values may exceed 1.
    m_FinalColor = ColorRGBA(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                             color.a * m_Intensity);

    // Half the angle in radians: 30 degrees gives 0.2618, with a cotangent of about 3.732.
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.1415927f;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);

    // Has to come last: the flare is drawn with the final colour computed above.
    UpdateHalo();
    UpdateFlare();
}

bool Light::IsValidToRender() const
{
    // Rules out ranges near 0, which CalculateLightMatrix would divide by. A spot light needs at
    // least 0.001 in both range and angle; directional lights have no range to test.
    if (m_Type == kLightSpot)
        return m_Range >= kMinRenderableSpotValue && m_SpotAngle >= kMinRenderableSpotValue;
    if (m_Type == kLightPoint)
        return m_Range >= kMinRenderablePointRange;
    return true;
}

float Light::AttenuateApproximately(float distanceSquared) const
{
    // The curve of LightAttenuateNormalized without its fade, so it does not reach 0 at the range.
    // With range 10 and distance 5 the result is 1 / (1 + 25 * 25 / 100), about 0.14.
    return 1.0f / (1.0f + distanceSquared * kQuadraticAttenuationFactor / (m_Range * m_Range));
}

void Light::CalculateLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    const float inverseRange = 1.0f / m_Range;
    Matrix4x4f temp;
    switch (m_CookieKind)
    {
    case kCookiePoint:
        // Makes the range the unit of length: with range 10, a point 5 units away ends up at
        // length 0.5.
        temp.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        MultiplyMatrices4x4(&temp, &worldToLight, &out);
        break;
    case kCookieDirectional:
    {
        const float inverseSize = 1.0f / m_CookieSize;
        temp.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        // The zero z scale drops depth, so the cookie lookup depends only on the position across
        // the light's direction.
        temp.Scale(Vector3f(inverseSize, inverseSize, 0.0f));
        MultiplyMatrices4x4(&temp, &worldToLight, &out);
        break;
    }
    case kCookieSpot:
    {
        Matrix4x4f projection;
        projection.SetIdentity();
        // Makes w equal to 2 * tan(half angle) * z, so after the division by w the edge of the
        // cone lies at 0.5 from the axis. With a spot angle of 90 degrees, an edge point has x = z
        // and w = 2z, which gives 0.5.
        projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0.0f;
        temp.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        Matrix4x4f scaled;
        MultiplyMatrices4x4(&temp, &worldToLight, &scaled);
        MultiplyMatrices4x4(&projection, &scaled, &out);
        break;
    }
    // Leaves the output matrix as the caller passed it.
    default:
        break;
    }
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = ActiveShaderKeywords();
    // Light keywords exclude one another, so the one from the previous light is cleared before
    // this light's is enabled. The loop relies on their values being contiguous from spot to point
    // cookie.
    for (int i = kKeywordSpot; i <= kKeywordPointCookie; ++i)
        keywords.Disable(i);
    keywords.Enable(m_LightKeyword);
}

void Light::SetupColorAndCookie(float scale) const
{
    if (GfxDevice* device = GetGfxDevice())
        device->GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0Forward,
                                                       ScaledVector(m_FinalColor, scale));
    // Precalc stores an ID and not a pointer, so the texture is resolved again at each set-up.
    Object* object = PPtr<Object>(m_LightTexture);
    Texture* texture = object != nullptr && object->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(object)
                                                                                   : nullptr;
    // A spot light left without any cookie (not even the built-in one) lights its whole cone
    // rather than through the texture the previous light left bound.
    if (texture == nullptr && m_Type == kLightSpot)
        texture = GetWhiteTexture();
    // With no texture, as for a directional light without a cookie, the global property keeps its
    // value.
    if (texture != nullptr)
        if (Quelmar::PropertySheet* globals = GetGlobalProperties())
        {
            static const FastPropertyName kLightTexture0("_LightTexture0");
            globals->SetTexture(kLightTexture0, texture);
        }
}

void Light::SetupPixelLightPass(float scale) const
{
    if (GfxDevice* device = GetGfxDevice())
    {
        BuiltinShaderParams& params = device->GetBuiltinParamValues();
        if (m_Type == kLightDirectional)
        {
            // Points from the surface to the light, hence the backward axis. The w component tells
            // the two cases apart: 0 for a direction, 1 for a position.
            const Vector3f towardsLight = GetWorldDirection(kBackward);
            params.SetVectorParam(kShaderVecWorldSpaceLightPos0,
                                  Vector4f(towardsLight.x, towardsLight.y, towardsLight.z, 0.0f));
        }
        else
            params.SetVectorParam(kShaderVecWorldSpaceLightPos0,
                                  Vector4f(m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f));
        CalculateLightMatrix(m_WorldToLocalMatrix, params.GetWritableMatrixParam(kShaderMatLightMatrix));
    }
    // Keyword and texture live outside the device parameters, so they are set even when there is
    // no device.
    SetLightKeyword();
    SetupColorAndCookie(scale);
}

void Light::BuildVertexLight(GfxVertexLight& out) const
{
    out.type = m_Type;
    out.color = m_FinalColor;
    out.range = m_Range;
    switch (m_Type)
    {
    case kLightSpot:
        out.position = m_WorldPosition;
        out.spotDirection = GetWorldDirection(kForward);
        out.quadAtten = CalcQuadraticAttenuation(m_Range);
        out.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        // A directional light has no position, so the field carries the direction the light
        // travels in. This is the opposite sign to the vector in SetupPixelLightPass.
        out.position = GetWorldDirection(kForward);
        out.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        out.quadAtten = 0.0f;
        // Marks a light without a cone; point lights use the same value.
        out.spotAngle = -1.0f;
        break;
    case kLightPoint:
        out.position = m_WorldPosition;
        out.spotDirection = Vector3f(1.0f, 0.0f, 0.0f);
        out.quadAtten = CalcQuadraticAttenuation(m_Range);
        out.spotAngle = -1.0f;
        break;
    // Only type, colour and range are written for an area light; the other fields keep what they
    // held.
    case kLightArea:
        break;
    default:
        ErrorStringObject("Unsupported light type", const_cast<Light*>(this));
        break;
    }
}

void Light::SetupVertexLight(int index, float scale)
{
    // Built on first use after a change, so several setter calls in a row cost one rebuild.
    if (!m_VertexLightValid)
    {
        BuildVertexLight(m_VertexLight);
        m_VertexLightValid = true;
    }
    // Starts from the final colour each time, so scales do not add up: two calls with 0.5 both
    // give half brightness. Alpha keeps its unscaled value from the build.
    m_VertexLight.color.r = m_FinalColor.r * scale;
    m_VertexLight.color.g = m_FinalColor.g * scale;
    m_VertexLight.color.b = m_FinalColor.b * scale;
    if (GfxDevice* device = GetGfxDevice())
        device->SetLight(index, m_VertexLight);
}

void Light::UpdateHalo()
{
    HaloManager* halos = GetHaloManagerIfExists();
    if (m_DrawHalo && IsEnabledOnActiveObject())
    {
        RenderSettings* settings = GetRenderSettingsIfExists();
        // Without render settings the strength is 0, which makes the halo black and of size 0.
        const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
        if (halos == nullptr)
            return;
        // The handle is reused across updates. If AddHalo gives 0, nothing is drawn and the next
        // update tries again.
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        if (m_HaloHandle == 0)
            return;
        // The colour's alpha acts as a further brightness factor, and the colour is the one set by
        // the user, without the colour-space conversion. White with intensity 1 and strength 0.5
        // gives 128 in each channel, and a range of 10 gives a size of 5.
        const float scale = strength * m_Intensity * m_Color.a;
        const ColorRGBA color(m_Color.r * scale, m_Color.g * scale, m_Color.b * scale, m_Color.a * scale);
        halos->UpdateHalo(m_HaloHandle, m_WorldPosition, ToColorRGBA32(color), strength * m_Range,
                          1u << GetLayer());
    }
    else if (m_HaloHandle != 0)
    {
        if (halos != nullptr)
            halos->DeleteHalo(m_HaloHandle);
        // Forgotten even without a manager, so switching the halo on again adds a new one.
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    Flare* flare = GetFlare();
    if (flare != nullptr && IsEnabledOnActiveObject())
    {
        const bool infinite = m_Type == kLightDirectional;
        // A directional light's flare sits infinitely far away, so a direction is passed in place
        // of a position.
        const Vector3f position = infinite ? GetWorldDirection(kForward) : m_WorldPosition;
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        RenderSettings* settings = GetRenderSettingsIfExists();
        // Without render settings the flare is still drawn, at full strength and with a fade speed
        // of 3; the halo vanishes in that case.
        const float strength = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
        const float fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
        flares.UpdateFlare(m_FlareHandle, flare, position, infinite, strength, m_FinalColor, fadeSpeed,
                           1u << GetLayer(), kFlareIgnoreLayers);
    }
    else if (m_FlareHandle != -1)
    {
        // Uses the lookup that may return null, since removing a flare needs no manager when none
        // exists.
        if (FlareManager* flares = GetFlareManagerIfExists())
            flares->DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void RegisterClass_Light()
{
    // The base class has to be known before a class derived from it is registered; the test avoids
    // registering it twice.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(Light::kClassID, Behaviour::kClassID, "Light", sizeof(Light), CreateObjectOfClass<Light>,
                          false);
}

void InitializeClass_Light()
{
    // This is how a moved Transform reaches the light; without it the cached position, halo and
    // flare would stay behind.
    RegisterMessageHandler<&Light::TransformChanged>(kOnTransformChanged);
}
