// The imposter atlas: its layout, its hidden camera and texture, and the drawing of the tree
// prototypes into it.
#include "Runtime/Terrain/TreeImposterAtlas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Terrain/TreeStore.h"

namespace {
// Gives each tree prototype a strip of one texture and draws the prototype meshes into their
// strips with a hidden orthographic camera. The constructor fixes the strips and creates the
// texture and the camera. Refresh compares the viewing camera's angles with those of the last
// drawing and, after a turn, clears the texture and runs DrawPrototype strip by strip. Angles,
// camera matrix and pictures change together, so GetViewFactors describes the pictures last drawn.
// Without render texture support or a camera, Refresh does nothing.
const float kPi = 3.14159265358979f;
const float kRadToDeg = 57.295776f;
/// A turn below this (0.1 degree) keeps the pictures.
const float kRedrawAngle = 0.0017453292f;
/// Render flags of the hidden camera's renders: set the target, and leave the device as set.
const int kAtlasRenderFlags = kRenderFlagSetRenderTarget | kRenderFlagDontRestoreRenderState;
const ColorRGBA kAtlasBackground(0.2f, 0.2f, 0.2f, 0.0f);

/// The angle difference wrapped into (-pi, pi].
float WrapAngle(float d)
{
    const float twoPi = 2.0f * kPi;
    // Brings d into [0, 2 pi) first. Turning from 359.98 to 0.03 degrees gives -359.95, which
    // becomes 0.05, so crossing zero causes no redraw.
    d -= std::floor(d / twoPi) * twoPi;
    if (d > kPi)
        d -= twoPi;
    return d;
}
}  // namespace

int TreeImposterAtlas::ComputeLayout(const std::vector<float>& crownAspects, std::vector<Rectf>& areas)
{
    float total = 0.0f;
    // Aspects above 1 count as 1, so a prototype asks for at most 256 texels plus one spare.
    for (float aspect : crownAspects)
        total += float(kTreeAtlasHeight) * std::min(aspect, 1.0f) + 1.0f;
    const int n = int(total + 0.5f);
    int p = 1;
    while (p < n)
        p *= 2;
    // Takes the nearer power of two, and the larger on a tie: 300 gives 256, 386 gives 512.
    const int chosen = n - p / 2 < p - n ? p / 2 : p;
    const int width = std::min(chosen, int(kTreeAtlasMaxWidth));

    areas.resize(crownAspects.size());
    float offset = 0.0f;
    for (size_t i = 0; i < crownAspects.size(); ++i)
    {
        // Aspects 0.5 and 1 give total 386 and width 512; the first share is 128 / 386 = 0.332,
        // about 170 texels. The area loses one texel on both sides, which leaves a gap between
        // neighbouring pictures.
        const float share = float(kTreeAtlasHeight) * std::min(crownAspects[i], 1.0f) / total;
        areas[i] = Rectf(offset + 1.0f / float(width), 0.0f, share - 2.0f / float(width), 1.0f);
        offset += share;
    }
    return width;
}

TreeImposterAtlas::TreeImposterAtlas(const TreeStore& store) : m_Store(store)
{
    m_CameraToWorld.SetIdentity();
    if (!RenderTexture::IsEnabled())
        return;
    m_Supported = true;
    std::vector<float> aspects;
    for (const TreeRuntimePrototype* prototype : store.GetPrototypes())
        aspects.push_back(prototype->crownAspect);
    const int width = ComputeLayout(aspects, m_Areas);

    m_Texture = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    m_Texture->Reset();
    m_Texture->SetHideFlags(kDontSaveHideFlag);
    m_Texture->SetWidth(width);
    m_Texture->SetHeight(kTreeAtlasHeight);
    m_Texture->SetColorFormat(0);
    m_Texture->SetDepthFormat(kDepthFormat16);
    m_Texture->SetName("Tree Imposter Texture");
    m_Texture->SetMipMap(true);
    m_Texture->SetMipMapBias(-1.0f);
    m_Texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);

    m_CameraObject = CreateGameObjectWithHideFlags("Imposter Camera", 1, kHideAndDontSaveHideFlags, "Camera", nullptr);
    m_Camera = m_CameraObject != nullptr ? m_CameraObject->QueryComponent<Camera>() : nullptr;
    if (m_Camera == nullptr)
        return;
    m_Camera->SetTargetTexture(m_Texture);
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->SetBackgroundColor(kAtlasBackground);
    m_Camera->SetOrthographic(true);
    // No layer is drawn, so rendering this camera only clears and sets up the target, viewport and
    // matrices; DrawPrototype draws the meshes itself.
    m_Camera->SetCullingMask(0);
    // Disabled, so that it never renders with the scene's cameras.
    m_Camera->SetEnabled(false);
}

TreeImposterAtlas::~TreeImposterAtlas()
{
    // The camera targets the texture, so it goes first. m_Camera is a component of this object and
    // is not destroyed separately.
    if (m_CameraObject != nullptr)
        DestroyGameObjectHierarchy(*m_CameraObject);
    if (m_Texture != nullptr)
        DestroySingleObject(m_Texture);
}

void TreeImposterAtlas::Refresh(Camera& camera)
{
    if (m_Camera == nullptr)
        return;
    Transform* cameraTransform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->QueryTransform() : nullptr;
    Vector3f euler(0.0f, 0.0f, 0.0f);
    if (cameraTransform != nullptr)
        QuaternionToEuler(cameraTransform->GetRotation(), euler);
    // The comparison is with the last drawing, not the last frame, so slow turns add up: at 0.04
    // degrees a frame, the third frame redraws. The infinite starting angles fail the finite test
    // and force the first drawing.
    if (m_Texture->IsCreated() && std::isfinite(m_AngleX) && std::isfinite(m_AngleY) &&
        std::fabs(WrapAngle(euler.x - m_AngleX)) < kRedrawAngle && std::fabs(WrapAngle(euler.y - m_AngleY)) < kRedrawAngle)
        return;
    m_AngleX = euler.x;
    m_AngleY = euler.y;
    ++m_RedrawCount;

    Transform* own = m_CameraObject->QueryTransform();
    own->SetLocalEulerAngles(Vector3f(euler.x * kRadToDeg, euler.y * kRadToDeg, 0.0f));
    // Taken once the rotation is set. DrawPrototype only moves the camera, so these axes hold for
    // all the pictures below.
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();

    Camera* previous = GetRenderManager().GetCurrentCamera();
    // DrawPrototype leaves its strip as the viewport and clearing switched off, so both are set
    // back to clear the whole texture once.
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->StandaloneRender(kAtlasRenderFlags, nullptr, "");
    const std::vector<TreeRuntimePrototype*>& prototypes = m_Store.GetPrototypes();
    // The areas date from construction, while the store may have rebuilt its prototypes since,
    // hence both bounds.
    for (size_t i = 0; i < prototypes.size() && i < m_Areas.size(); ++i)
        DrawPrototype(m_Areas[i], *prototypes[i]);
    if (previous != nullptr)
        previous->MakeCurrent();
    else
    {
        // Without a camera to go back to, there is no current camera and the screen becomes the
        // target again (the hidden camera must not stay current: the next refresh would go back
        // to it and leave the atlas as the target).
        GetRenderManager().SetCurrentCamera(nullptr);
        RenderTexture::SetActive(nullptr);
    }
}

void TreeImposterAtlas::DrawPrototype(const Rectf& area, const TreeRuntimePrototype& prototype)
{
    // A prototype that failed to load has no atlas materials, even where its mesh was already set;
    // its strip stays background.
    Mesh* mesh = prototype.mesh;
    if (prototype.atlasMaterials.empty() || mesh == nullptr)
        return;
    const float h = prototype.boxHeight, t = prototype.topHeight, d = prototype.crownWidth;
    Transform* own = m_CameraObject->QueryTransform();
    // Aims at the middle of the box height, then backs off along the view axis that Refresh set.
    // Top 10, height 10 and crown width 4 aim at y = 5 from 28 units away; in an orthographic view
    // the distance does not change the size.
    own->SetPosition(Vector3f(0.0f, t - 0.5f * h, 0.0f));
    own->SetPosition(own->GetPosition() + own->TransformDirection(Vector3f(0.0f, 0.0f, -2.0f * (h + d))));

    m_Camera->SetClearFlags(kClearNothing);
    m_Camera->SetNormalizedViewportRect(area);
    // The view fits the larger side: height 10 and crown width 4 give aspect 0.4 and half-height
    // 5, a view 10 high and 4 wide. The aspect is set explicitly because the strip's ratio in
    // texels can differ from it.
    m_Camera->SetAspect(std::min(prototype.crownAspect, 1.0f));
    m_Camera->SetOrthographicSize(0.5f * std::max(h, d));
    m_Camera->StandaloneRender(kAtlasRenderFlags, nullptr, "");

    const FastPropertyName colorName("_Color");
    const FastPropertyName halfOverCutoffName("_HalfOverCutoff");
    const FastPropertyName bendName("_TerrainEngineBendTree");
    Matrix4x4f identity;
    identity.SetIdentity();
    for (size_t k = 0; k < prototype.atlasMaterials.size(); ++k)
    {
        Material* material = prototype.atlasMaterials[k];
        if (material == nullptr)
            continue;
        material->SetColor(colorName, prototype.baseColors[k]);
        material->SetFloat(halfOverCutoffName, prototype.halfOverCutoff[k]);
        material->SetMatrix(bendName, identity);
        const int subShader = material->GetActiveSubShaderIndex();
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            if (!IsPassAllowedBySoftVegetation(pass, *material))
                continue;
            if (const VertexChannelBindings* channels = material->SetPass(pass, subShader))
                DrawMeshWithPositionRotation(*channels, *mesh, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity,
                                             int(k));
        }
    }
}

void TreeImposterAtlas::GetViewFactors(float& cosTerm, float& squashFactor) const
{
    // Needs an earlier drawing, since the angle starts at infinity. Radians become degrees, and
    // values above 90 become negative: 350 turns into -10.
    float pitch = m_AngleX * 0.5f / kPi * 360.0f;
    if (pitch > 90.0f)
        pitch -= 360.0f;
    cosTerm = 1.0f - std::cos(pitch * kPi / 180.0f);
    float f = 0.0f;
    if (std::fabs(pitch) >= 40.0f)
    {
        // Smoothstep from 40 to 90 degrees: 65 gives t = 0.5 and f = 0.5. At 45 degrees f is only
        // 0.028, so the floor of 0.1 decides until nearly 50.
        const float t = std::min(std::max((std::fabs(pitch) - 40.0f) / 50.0f, 0.0f), 1.0f);
        f = 3.0f * t * t - 2.0f * t * t * t;
    }
    squashFactor = std::max(f, 0.1f);
}
