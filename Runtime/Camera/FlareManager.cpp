/*
 * Keeps a table of flare entries and, per camera, a parallel array of brightnesses, then draws the
 * flares that are lit. Callers reserve an index with AddFlare, fill it with UpdateFlare and give
 * it back with DeleteFlare. RenderFlares first moves the current camera's brightnesses through
 * UpdateBrightness and then hands each lit entry to DrawFlare. Entry i and element i of each
 * camera's array belong together, so the two must grow in step.
 */
#include "Runtime/Camera/FlareManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/InternalShaderPass.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

namespace {
const char* const kFlareShaderName = "Hidden/Internal-Flare";
const float kElementSizeScale = 0.01f;
const float kRotatedSizeScale = 1.4f;

FlareManager* s_FlareManager = nullptr;
FlareOcclusionRaycast s_Raycast = nullptr;
FlareDeltaTimeQuery s_DeltaTime = nullptr;

Flare* ResolveFlare(int32_t instanceID)
{
    // Entries hold an instance id instead of a pointer, so the flare is looked up again at each
    // draw and its class checked before the cast.
    Object* object = PPtr<Object>(instanceID);
    return object != nullptr && object->IsDerivedFrom(kFlareClassID) ? static_cast<Flare*>(object) : nullptr;
}
}

void SetFlareOcclusionRaycast(FlareOcclusionRaycast raycast)
{
    s_Raycast = raycast;
}

void SetFlareDeltaTimeQuery(FlareDeltaTimeQuery query)
{
    s_DeltaTime = query;
}

int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
        if (!m_Flares[i].used)
        {
            // Only the flag and the brightnesses are reset here. The other fields keep the
            // previous owner's values until UpdateFlare overwrites them.
            m_Flares[i].used = true;
            for (auto& camera : m_CameraBrightness)
                camera.second[i] = 0.0f;
            return int(i);
        }
    m_Flares.push_back(Entry());
    // Each camera's array grows with the table, which keeps the index above valid for cameras that
    // joined earlier.
    for (auto& camera : m_CameraBrightness)
        camera.second.push_back(0.0f);
    return int(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int index, Flare* flare, const Vector3f& position, bool infinite, float strength,
                               const ColorRGBA& color, float fadeSpeed, uint32_t layerBit, uint32_t ignoreLayers)
{
    if (index < 0 || size_t(index) >= m_Flares.size())
        return;
    Entry& entry = m_Flares[size_t(index)];
    entry.flare = flare != nullptr ? flare->GetInstanceID() : 0;
    entry.position = position;
    entry.infinite = infinite;
    entry.strength = strength;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layerBit = layerBit;
    entry.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int index)
{
    // The entry is only marked free, never erased: erasing it would shift the indices that other
    // callers still hold. Deleting twice or with a bad index does no harm.
    if (index >= 0 && size_t(index) < m_Flares.size())
        m_Flares[size_t(index)].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // A camera that is already known starts again from 0, so its flares fade in anew.
    m_CameraBrightness[camera.GetInstanceID()].assign(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_CameraBrightness.erase(camera.GetInstanceID());
}

float FlareManager::GetBrightness(const Camera& camera, int index) const
{
    auto found = m_CameraBrightness.find(camera.GetInstanceID());
    if (found == m_CameraBrightness.end() || index < 0 || size_t(index) >= found->second.size())
        return -1.0f;
    return found->second[size_t(index)];
}

bool FlareManager::IsOnScreenAndUnobstructed(const Camera& camera, const Entry& entry) const
{
    const Vector3f cameraPosition = camera.GetPosition();
    const Vector3f target = entry.infinite ? cameraPosition + entry.position : entry.position;
    const Vector3f viewport = camera.WorldToViewportPoint(target);
    // A point behind the camera projects mirrored into the viewport: it is not on screen.
    if (viewport.z <= 0.0f || (!entry.infinite && !(viewport.z < camera.GetFar())))
        return false;
    // Written as a negated range test, so a NaN coordinate counts as off screen.
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return false;
    if (s_Raycast == nullptr)
        return true;
    Vector3f direction;
    float distance;
    if (entry.infinite)
    {
        direction = -entry.position;
        distance = kInfiniteFlareRayLength;
    }
    else
    {
        const Vector3f toFlare = entry.position - cameraPosition;
        distance = Magnitude(toFlare);
        // The ray needs a unit direction; the fixed vector avoids dividing by zero when the flare
        // sits at the camera.
        direction = distance > 0.0f ? toFlare / distance : Vector3f(0.0f, 0.0f, 1.0f);
    }
    // The mask is inverted because the entry lists the layers to ignore while the ray takes the
    // layers to hit.
    return !s_Raycast(cameraPosition, direction, distance, ~entry.ignoreLayers);
}

bool FlareManager::UpdateBrightness(const Camera& camera, float deltaTime)
{
    auto found = m_CameraBrightness.find(camera.GetInstanceID());
    if (found == m_CameraBrightness.end())
        return false;
    std::vector<float>& brightness = found->second;
    brightness.resize(m_Flares.size(), 0.0f);
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const Entry& entry = m_Flares[i];
        // A new entry has all bits set in both masks, so it is passed over here until UpdateFlare
        // fills it in.
        if (!entry.used || (entry.layerBit & entry.ignoreLayers) != 0)
            continue;
        // With fade speed 3 and a delta of 0.1 the step is 0.3: a brightness of 0.5 rises to 0.8,
        // or falls by half the step to 0.35. The clamps keep it within 0 to 1.
        const float step = entry.fadeSpeed * deltaTime;
        const float target = IsOnScreenAndUnobstructed(camera, entry) ? 1.0f : 0.0f;
        float& b = brightness[i];
        if (target > b)
            b = std::min(1.0f, b + step);
        else if (target < b)
            b = std::max(0.0f, b - step * 0.5f);
    }
    return true;
}

void FlareManager::RenderFlares()
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    GfxDevice* device = GetGfxDevice();
    if (camera == nullptr || device == nullptr)
        return;
    // Outside play mode a whole second passes per draw. At the default fade speed of 3 the step is
    // 3, so flares appear or vanish in a single draw.
    const float deltaTime = IsPlayMode() && s_DeltaTime != nullptr ? s_DeltaTime() : 1.0f;
    if (!UpdateBrightness(*camera, deltaTime))
        return;
    // The lookup cannot insert here: UpdateBrightness returned true, so the array exists and has
    // been sized to the table.
    const std::vector<float>& brightness = m_CameraBrightness[camera->GetInstanceID()];

    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // DrawFlare applies the camera's view matrix itself and emits camera-space vertices, so the
    // device's view must be identity or they would be transformed twice.
    device->SetViewMatrix(identity);
    const Texture* previousTexture = nullptr;
    bool passReady = false;
    static const FastPropertyName kFlareTexture("_FlareTexture");
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const Entry& entry = m_Flares[i];
        Flare* flare = ResolveFlare(entry.flare);
        if (!entry.used || brightness[i] <= 0.0f || flare == nullptr)
            continue;
        Texture* texture = flare->GetTexture();
        // Neighbouring entries with the same texture share one pass setup. The passReady test
        // covers a first flare whose texture is null, which would otherwise match the initial
        // previousTexture, and retries after a failed setup.
        if (texture != previousTexture || !passReady)
        {
            if (Quelmar::PropertySheet* globals = GetGlobalProperties())
                globals->SetTexture(kFlareTexture, texture);
            passReady = SetupInternalShaderPass(kFlareShaderName, 0) != nullptr;
            previousTexture = texture;
        }
        if (passReady)
            DrawFlare(*camera, entry, *flare, brightness[i] * entry.strength);
    }
    device->SetWorldMatrix(savedWorld);
    device->SetViewMatrix(savedView);
}

void FlareManager::DrawFlare(const Camera& camera, const Entry& entry, Flare& flare, float intensity) const
{
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    Vector3f p;
    if (entry.infinite)
        p = view.MultiplyVector3(entry.position) * (-2.0f * camera.GetNear());
    else
        p = view.MultiplyPoint3(entry.position);
    if (flare.GetUseFog())
        if (RenderSettings* settings = GetRenderSettingsIfExists())
            intensity *= 1.0f - settings->CalcFogFactor(p.z);
    const float lengthSquared = p.x * p.x + p.y * p.y;
    // The unit direction from the view axis to the light turns the rotated elements. Near the axis
    // it is undefined, so it stays (1, 0) and no division by zero occurs.
    float c = 1.0f, s = 0.0f;
    if (lengthSquared > std::numeric_limits<float>::epsilon())
    {
        const float length = std::sqrt(lengthSquared);
        c = p.x / length;
        s = p.y / length;
    }
    GfxDevice& device = *GetGfxDevice();
    // Immediate quads draw what one quad chunk would: immediate mode only cuts its batches at
    // whole quads (a halo's strip, which it would cut inside a fan, goes through a chunk).
    device.ImmediateBegin(kPrimitiveQuads);
    for (const FlareElement& element : flare.GetElements())
    {
        // Scaling x and y towards the view axis slides the element along the line: position 0 sits
        // at the light, 1 on the axis, and 1.5 gives -0.5, half as far out on the opposite side.
        // Depth stays the same for all elements.
        const float along = 1.0f - element.m_Position;
        const Vector3f centre(along * p.x, along * p.y, p.z);
        // Size grows with depth, which cancels the perspective division: an element covers the
        // same part of the screen at any distance.
        float h = element.m_Size * p.z * kElementSizeScale;
        if (element.m_Zoom)
            h *= intensity;
        float a = h, b = h;
        if (element.m_Rotate)
        {
            // An unrotated corner lies h times the square root of 2 from the centre, a rotated one
            // exactly h; the factor 1.4 makes both about equally large.
            h *= kRotatedSizeScale;
            a = h * c;
            b = h * s;
        }
        ColorRGBA color;
        if (!element.m_UseLightColor)
            color = ColorRGBA(element.m_Color.r * intensity, element.m_Color.g * intensity,
                              element.m_Color.b * intensity, element.m_Color.a * intensity);
        else
        {
            // m_Fade counts only for elements tinted by the light. Those with their own colour are
            // always scaled by intensity.
            const float scale = element.m_Fade ? intensity : 1.0f;
            color = ColorRGBA(entry.color.r * element.m_Color.r * scale, entry.color.g * element.m_Color.g * scale,
                              entry.color.b * element.m_Color.b * scale, entry.color.a * element.m_Color.a * scale);
        }
        const FlareTextureCell cell = flare.GetTextureCell(element.m_ImageIndex);
        // Each corner is the one before it turned by 90 degrees, so any a and b form a square.
        // With a = b = h it is axis-aligned.
        const float corners[4][4] = {{-a, -b, cell.uMax, cell.vHigh},
                                     {b, -a, cell.uMin, cell.vHigh},
                                     {a, b, cell.uMin, cell.vLow},
                                     {-b, a, cell.uMax, cell.vLow}};
        for (const auto& corner : corners)
        {
            device.ImmediateColor(color.r, color.g, color.b, color.a);
            device.ImmediateTexCoord(0, corner[2], corner[3], 0.0f);
            device.ImmediateVertex(centre.x + corner[0], centre.y + corner[1], centre.z);
        }
    }
    device.ImmediateEnd();
}

FlareManager& GetFlareManager()
{
    if (s_FlareManager == nullptr)
        s_FlareManager = new FlareManager();
    return *s_FlareManager;
}

FlareManager* GetFlareManagerIfExists()
{
    // Null before first use and after DestroyFlareManager; a later GetFlareManager call makes a
    // new, empty manager.
    return s_FlareManager;
}

void DestroyFlareManager()
{
    delete s_FlareManager;
    s_FlareManager = nullptr;
}
