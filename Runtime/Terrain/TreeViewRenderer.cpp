// The tree renderer: construction and rebuilds of its partition and mesh-tree renderers, the
// per-frame culling walk, the tree lights and the mesh trees' per-frame values.
#include "Runtime/Terrain/TreeViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/PerlinNoise.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainShaders.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeStore.h"

namespace {
const size_t kRendererPoolBlockSize = 8192;
const int kMaxTreesPerLeaf = 500;
const int kMaxTreeLights = 4;
/// Lightmap index of a mesh tree on a lightmapped terrain.
const int kTreeLightmapIndex = 254;
const char* const kBillboardShaderName = "Hidden/TerrainEngine/BillboardTree";

/// Squared horizontal distance from the point to the box (0 inside).
float HorizontalSqrDistance(const Vector3f& p, const AABB& box)
{
    float sum = 0.0f;
    // Only x and z count, so a camera high above a box is at distance 0. For a box over x 10..20
    // and z 0..5, the point (7, 99, 9) lies 3 and 4 outside, which gives 9 + 16 = 25.
    for (int axis : {0, 2})
    {
        const float low = box.GetCenter()[axis] - box.GetExtent()[axis];
        const float high = box.GetCenter()[axis] + box.GetExtent()[axis];
        const float outside = p[axis] < low ? low - p[axis] : (p[axis] > high ? p[axis] - high : 0.0f);
        sum += outside * outside;
    }
    return sum;
}

// Eases 0..1 with zero slope at both ends: 0.25 gives 0.1875 - 0.03125 = 0.15625. The input must
// already be clamped, because the cubic bends back beyond the ends (1.1 gives 0.968).
float SmoothStep01(float x)
{
    return 3.0f * x * x - 2.0f * x * x * x;
}
}  // namespace

void TreeMeshIntermediateRenderer::UpdateForFrame(int layer, bool shadows, int lightmapIndex,
                                                  const MaterialPropertyList& properties)
{
    m_Layer = layer >= 0 && layer < kLayerCount ? layer : 0;
    m_CastShadows = shadows;
    m_ReceiveShadows = shadows;
    SetLightmapIndex(lightmapIndex);
    SetOwnCustomProperties(properties);
}

TreeViewRenderer::TreeViewRenderer(TreeStore& store, const Vector3f& terrainPosition, int lightmapIndex)
    : m_LightmapIndex(lightmapIndex), m_RendererPool(kRendererPoolBlockSize, kMemTerrain)
{
    const std::vector<TreeRuntimePrototype*>& prototypes = store.GetPrototypes();
    const bool anyMaterials = std::any_of(prototypes.begin(), prototypes.end(), [](const TreeRuntimePrototype* p) {
        return !p->materials.empty();
    });
    // Returning before m_Store is set leaves the object inactive for good: Render and Rebuild both
    // test m_Store, and nothing later assigns it.
    if (!anyMaterials)
        return;
    m_Store = &store;
    // Read once; Rebuild reuses this size and position, so a resized terrain needs a new renderer.
    m_TerrainSize = store.GetOwner().GetHeightmap().GetSize();
    m_TerrainPosition = terrainPosition;
    m_Imposter = ORVEL_NEW(TreeImposterAtlas, kMemTerrain)(store);

    Shader* shader = FindTerrainShader(kBillboardShaderName);
    if (shader == nullptr)
    {
        ReportMissingTerrainShaders(&store.GetOwner());
        shader = FindTerrainFallbackShader();
    }
    m_BillboardMaterial = shader != nullptr ? Material::CreateMaterial(shader, kHideAndDontSaveHideFlags) : nullptr;
    const FastPropertyName mainTex("_MainTex");
    if (m_BillboardMaterial != nullptr && m_BillboardMaterial->HasProperty(mainTex))
        m_BillboardMaterial->SetTexture(mainTex, m_Imposter->GetTexture());

    // Without trees there is no partition and Render stops at its null m_Root, but m_Store is
    // already set, so a later Rebuild can still bring trees in.
    if (store.GetInstances().empty())
        return;
    m_Root = TreePartition::Build(store, m_TerrainPosition, m_TerrainSize, kMaxTreesPerLeaf);
    for (size_t i = 0; i < store.GetInstances().size(); ++i)
        AddInstanceRenderers(int(i));
}

TreeViewRenderer::~TreeViewRenderer()
{
    ReleaseBillboardMeshes();
    if (m_BillboardMaterial != nullptr)
        DestroySingleObject(m_BillboardMaterial);
    DestroyInstanceRenderers();
    ORVEL_DELETE(m_Imposter, kMemTerrain);
    ORVEL_DELETE(m_Root, kMemTerrain);
}

Vector3f TreeViewRenderer::WorldPosition(int instance) const
{
    return TreePartition::WorldPosition(m_Store->GetInstances()[size_t(instance)].position, m_TerrainPosition,
                                        m_TerrainSize);
}

TreeMeshIntermediateRenderer* TreeViewRenderer::GetMeshRenderer(int entry) const
{
    return static_cast<TreeMeshIntermediateRenderer*>(m_MeshNodes[size_t(entry)].renderer);
}

void TreeViewRenderer::AddInstanceRenderers(int instance)
{
    // Pushed before any early return, so that the list keeps one entry per instance and can be
    // looked up by instance index. The pair (-1, 0) marks a tree without renderers, which the
    // per-frame methods skip.
    m_PerInstanceRenderers.push_back(std::make_pair(-1, 0));
    const TreeInstance& tree = m_Store->GetInstances()[size_t(instance)];
    // An instance whose prototype index is out of range is skipped.
    const TreeRuntimePrototype* prototype = m_Store->GetPrototypeOf(tree);
    Mesh* mesh = prototype != nullptr ? static_cast<Mesh*>(prototype->mesh) : nullptr;
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    // The matrix holds the position alone. The width and height scales reach the shader through
    // _Scale in UpdateMeshTrees, so the box below has to include them itself.
    matrix.SetTranslate(WorldPosition(instance));
    const AABB& meshBounds = mesh->GetBounds();
    const Vector3f& c = meshBounds.GetCenter();
    const Vector3f& e = meshBounds.GetExtent();
    const float w = tree.widthScale, h = tree.heightScale;
    // Moving the centre by e.y * (h - 1) keeps the bottom of the box in place: centre 5, extent 5
    // and h = 2 give centre 10 and extent 10, so 0..10 grows to 0..20.
    const AABB local(Vector3f(c.x, c.y + e.y * (h - 1.0f), c.z), Vector3f(e.x * w, e.y * h, e.z * w));
    // One renderer per submesh that has a material. With 2 submeshes, 3 materials and 6 entries
    // already stored, the tree gets the pair (6, 2), meaning entries 6 and 7.
    const int count = std::min(int(mesh->GetSubMeshCount()), int(prototype->materials.size()));
    m_PerInstanceRenderers.back() = std::make_pair(int(m_MeshNodes.size()), count);
    if (count < 1)
        return;
    for (int k = 0; k < count; ++k)
    {
        void* memory = m_RendererPool.Allocate(sizeof(TreeMeshIntermediateRenderer), alignof(TreeMeshIntermediateRenderer));
        TreeMeshIntermediateRenderer* renderer = new (memory) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, local, PPtr<Object>(prototype->materials[size_t(k)]), 0, false, false, k);
        RendererNode node;
        node.renderer = renderer;
        node.layer = 0;
        m_MeshNodes.push_back(node);
        m_MeshBounds.push_back(renderer->GetWorldAABB());
    }
}

// Leaves the pointers in m_MeshNodes dangling, so a caller that lives on has to clear that list,
// as Rebuild does. The destructors are called explicitly because the objects were placed into pool
// memory, and all must finish before the pool is reset.
void TreeViewRenderer::DestroyInstanceRenderers()
{
    // The destructors unlink the renderers from their meshes; the memory stays with the pool.
    for (RendererNode& node : m_MeshNodes)
        static_cast<TreeMeshIntermediateRenderer*>(node.renderer)->~TreeMeshIntermediateRenderer();
    m_RendererPool.Reset(false);
}

void TreeViewRenderer::Rebuild()
{
    if (m_Store == nullptr)
        return;
    ORVEL_DELETE(m_Root, kMemTerrain);
    m_Root = m_Store->GetInstances().empty()
                 ? nullptr
                 : TreePartition::Build(*m_Store, m_TerrainPosition, m_TerrainSize, kMaxTreesPerLeaf);
    // The old leaves (and their batch meshes) went with the old partition.
    m_VisibleBatches.clear();
    DestroyInstanceRenderers();
    m_MeshNodes.clear();
    m_MeshBounds.clear();
    m_PerInstanceRenderers.clear();
    // These are instance indices from the last Render; AppendMeshTreeRenderers could otherwise use
    // them on the new, perhaps shorter, lists before the next Render.
    m_MeshTrees.clear();
    for (size_t i = 0; i < m_Store->GetInstances().size(); ++i)
        AddInstanceRenderers(int(i));
}

// The order of the steps matters: distances, camera position and planes are set before CullNode
// uses them, the sort reads the distances CullNode stored, the atlas is refreshed before its
// billboards are queued, and UpdateMeshTrees needs the finished list of mesh trees.
void TreeViewRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float billboardStart,
                              float farDistance, float fadeLength, int layer)
{
    if (m_Root == nullptr || m_Store == nullptr)
        return;
    // When render textures become available or go away the atlas is made anew, and the material
    // must be pointed at the new texture because it still refers to the old one.
    if (RenderTexture::IsEnabled() != m_Imposter->IsSupported())
    {
        ORVEL_DELETE(m_Imposter, kMemTerrain);
        m_Imposter = ORVEL_NEW(TreeImposterAtlas, kMemTerrain)(*m_Store);
        const FastPropertyName mainTex("_MainTex");
        if (m_BillboardMaterial != nullptr)
            m_BillboardMaterial->SetTexture(mainTex, m_Imposter->GetTexture());
    }

    float far, start, fade;
    if (m_Imposter->IsSupported())
    {
        // Start is capped by the far distance and the fade by what is left between them, so start
        // + fade never passes far. With 50, 500 and 10 the meshes end at 60: m_FadeEndSq is 3600
        // and m_FarDistanceSq 250000.
        far = farDistance;
        start = std::min(billboardStart, farDistance);
        fade = fadeLength < 0.0f ? 0.0f : std::min(fadeLength, far - start);
    }
    else
    {
        // Without an atlas there is no billboard to change over to. Far distance and fade end
        // coincide, so a tree is either a mesh nearer than billboardStart or not drawn, and the
        // walk finds no close billboards or batch leaves.
        far = start = billboardStart;
        fade = 0.0f;
    }
    m_FarDistanceSq = far * far;
    m_FadeLength = fade;
    m_FadeEndSq = (start + fade) * (start + fade);
    m_Start = start;

    m_CameraPosition = camera.GetPosition();
    m_CameraForward = Vector3f(0.0f, 0.0f, 1.0f);
    if (camera.GetGameObject() != nullptr)
        if (Transform* transform = camera.GetGameObject()->QueryTransform())
            m_CameraForward = transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    FrustumPlanesFromMatrix(camera.GetWorldToClipMatrix(), m_Planes);

    // Batches drawn last frame wait to be seen again.
    std::vector<TreePartitionNode*> previous;
    previous.swap(m_VisibleBatches);
    for (TreePartitionNode* node : previous)
        if (node->batchState == 1)
            node->batchState = -1;
    m_MeshTrees.clear();
    m_CloseBillboards.clear();

    CullNode(m_Root);

    // A leaf still at -1 was not taken up again by the walk, so its batch meshes go and it returns
    // to 0. This needs the old list, since m_VisibleBatches was emptied for the new frame.
    for (TreePartitionNode* node : previous)
        if (node->batchState == -1)
        {
            node->DestroyBatches();
            node->batchState = 0;
        }

    const dynamic_array<TreeInstance>& instances = m_Store->GetInstances();
    // Farthest first, so that nearer billboards are drawn over farther ones. CullNode wrote the
    // key for each listed tree this frame; trees at equal distance may come in either order.
    std::sort(m_CloseBillboards.begin(), m_CloseBillboards.end(), [&instances](int a, int b) {
        return instances[size_t(a)].cameraDistanceSq > instances[size_t(b)].cameraDistanceSq;
    });

    SetLights(lights);

    if (m_Imposter->IsSupported())
    {
        m_Imposter->Refresh(camera);
        WriteBillboardParameters(camera);
        for (TreePartitionNode* node : m_VisibleBatches)
        {
            if (node->batchMesh != nullptr)
                QueueBillboardDraw(*node->batchMesh, layer, camera);
            for (Mesh* mesh : node->moreBatchMeshes)
                QueueBillboardDraw(*mesh, layer, camera);
        }
        if (!m_CloseBillboards.empty())
        {
            if (m_CloseBillboardMesh == nullptr)
            {
                m_CloseBillboardMesh = NewMeshObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
                if (m_CloseBillboardMesh != nullptr)
                {
                    m_CloseBillboardMesh->SetHideFlags(kDontSaveHideFlag);
                    m_CloseBillboardMesh->MarkDynamic();
                }
            }
            if (m_CloseBillboardMesh != nullptr)
            {
                FillBillboardMesh(*m_CloseBillboardMesh, m_CloseBillboards, true);
                QueueBillboardDraw(*m_CloseBillboardMesh, layer, camera);
            }
        }
    }

    UpdateMeshTrees(layer);
}

// Sorts trees by horizontal distance: near ones into m_MeshTrees, the rest of a near leaf into
// m_CloseBillboards, and far leaves whole into batches. Inner nodes get no frustum test, so a near
// leaf is reached even when out of view, and its mesh trees are listed without one.
void TreeViewRenderer::CullNode(TreePartitionNode* node)
{
    if (node == nullptr)
        return;
    const float d2 = HorizontalSqrDistance(m_CameraPosition, node->bounds);
    if (d2 > m_FarDistanceSq)
        return;
    if (!node->IsLeaf())
    {
        const float side = Dot(node->splitNormal, m_CameraPosition) + node->splitDistance;
        // The child on the far side first, so that leaves come back to front.
        CullNode(side <= 0.0f ? node->left : node->right);
        CullNode(side <= 0.0f ? node->right : node->left);
        return;
    }
    if (d2 <= m_FadeEndSq)
    {
        dynamic_array<TreeInstance>& instances = m_Store->GetInstances();
        for (int index : node->instances)
        {
            TreeInstance& tree = instances[size_t(index)];
            const Vector3f w = WorldPosition(index);
            const float dx = w.x - m_CameraPosition.x, dz = w.z - m_CameraPosition.z;
            tree.cameraDistanceSq = dx * dx + dz * dz;
            // Strictly below the fade end means mesh, from there up to the far distance billboard.
            // With a fade end of 60, a tree at exactly 60 is already a billboard.
            if (tree.cameraDistanceSq < m_FadeEndSq)
            {
                m_MeshTrees.push_back(index);
                continue;
            }
            if (tree.cameraDistanceSq >= m_FarDistanceSq)
                continue;
            const TreeRuntimePrototype& prototype = *m_Store->GetPrototypeOf(tree);
            const Vector3f& c = prototype.bounds.GetCenter();
            const Vector3f& e = prototype.bounds.GetExtent();
            const float ws = tree.widthScale, hs = tree.heightScale;
            const AABB box(w + Vector3f(ws * c.x, hs * c.y, ws * c.z), Vector3f(ws * e.x, hs * e.y, ws * e.z));
            if (IntersectAABBFrustumFull(box, m_Planes))
                m_CloseBillboards.push_back(index);
        }
        return;
    }
    if (!IntersectAABBFrustumFull(node->bounds, m_Planes))
        return;
    const Vector3f& c = node->bounds.GetCenter();
    const Vector3f& e = node->bounds.GetExtent();
    const Vector3f& p = m_CameraPosition;
    // The cell tells on which side of the leaf the camera stands: x gives 0, 1 or 2 from low to
    // high, z gives 6, 3 or 0. Beyond the high x side and level with the box in z it is 2 + 3 = 5.
    // The middle cell 4 cannot occur, since a camera over the box has distance 0 and was handled
    // above.
    const int xPart = p.x > c.x + e.x ? 2 : (p.x > c.x - e.x ? 1 : 0);
    const int zPart = p.z > c.z + e.z ? 0 : (p.z > c.z - e.z ? 3 : 6);
    node->sortCell = xPart + zPart;
    PrepareLeafBatch(*node);
    OrderLeafBatch(*node);
}

void TreeViewRenderer::SetLights(const std::vector<Light*>& lights)
{
    Quelmar::PropertySheet* globals = GetGlobalProperties();
    const int count = std::min(int(lights.size()), int(kMaxTreeLights));
    // Without a global sheet the loop ends at once, but the ambient setup below still runs. With
    // two lights, slots 0 and 1 are filled and slots 2 and 3 get a zero colour, so lights of an
    // earlier frame do not linger.
    for (int i = 0; i < kMaxTreeLights && globals != nullptr; ++i)
    {
        const FastPropertyName colorName(FormatString("_TerrainTreeLightColors%d", i).c_str());
        if (i >= count)
        {
            // The directions of unused slots keep what earlier frames left.
            globals->SetVector4(colorName, 0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const Light& light = *lights[size_t(i)];
        // A light shines along its local +z; the negated vector stored below points back towards
        // the light.
        Vector3f d(0.0f, 0.0f, 1.0f);
        if (light.GetGameObject() != nullptr)
            if (Transform* transform = light.GetGameObject()->QueryTransform())
                d = transform->TransformDirection(d);
        const FastPropertyName directionName(FormatString("_TerrainTreeLightDirections%d", i).c_str());
        globals->SetVector4(directionName, -d.x, -d.y, -d.z, 0.0f);
        const ColorRGBA& colour = light.GetColor();
        const float intensity = light.GetIntensity();
        ColorRGBA value(colour.r * intensity, colour.g * intensity, colour.b * intensity, colour.a * intensity);
        if (IsActiveColorSpaceLinear())
            value = GammaToLinearSpace(value);
        globals->SetVector4(colorName, value.r, value.g, value.b, value.a);
    }
    if (const RenderSettings* settings = GetRenderSettingsIfExists())
        settings->SetupAmbient();
}

void TreeViewRenderer::UpdateMeshTrees(int layer)
{
    TimeManagerInterface* time = GetTimeManagerInterface();
    const float t = float(time != nullptr ? time->GetForceZoneTime() : 0.0);
    float cosTerm = 0.0f, squashFactor = 1.0f;
    if (m_Imposter->IsSupported())
        m_Imposter->GetViewFactors(cosTerm, squashFactor);

    const Vector3f& forward = m_CameraForward;

    const FastPropertyName bendName("_TerrainEngineBendTree");
    const FastPropertyName colorName("_Color");
    const FastPropertyName cutoffName("_Cutoff");
    const FastPropertyName scaleName("_Scale");
    const FastPropertyName squashPlaneName("_SquashPlaneNormal");
    const FastPropertyName squashAmountName("_SquashAmount");
    const FastPropertyName windName("_Wind");

    const dynamic_array<TreeInstance>& instances = m_Store->GetInstances();
    MaterialPropertyList block;
    for (int index : m_MeshTrees)
    {
        const TreeInstance& tree = instances[size_t(index)];
        const std::pair<int, int> entries = m_PerInstanceRenderers[size_t(index)];
        const TreeRuntimePrototype* prototype = m_Store->GetPrototypeOf(tree);
        Mesh* mesh = prototype != nullptr ? static_cast<Mesh*>(prototype->mesh) : nullptr;
        if (entries.first == -1 || entries.second == 0 || mesh == nullptr)
            continue;
        const Vector3f w = WorldPosition(index);
        const float ws = tree.widthScale, hs = tree.heightScale;

        float fade = 1.0f;
        // Avoids dividing by a zero fade length, in which case the fade stays 1. With start 50 and
        // length 10, a tree at 55 gives x = 0.5 and fade 0.5, and one at 50 or nearer gives 1.
        if (m_FadeLength >= 1e-6f)
        {
            const float x = std::min(std::max(((m_Start + m_FadeLength) - std::sqrt(tree.cameraDistanceSq)) / m_FadeLength,
                                              0.0f),
                                     1.0f);
            fade = SmoothStep01(x);
        }

        const Vector3f& e = prototype->bounds.GetExtent();
        Vector4f wind(0.0f, 0.0f, 0.0f, 0.0f);
        SampleForceZones(wind, GetForceZoneList(), AABB(w, Vector3f(ws * e.x, hs * e.y, ws * e.z)));
        // Bending dies out with the fade, so a tree stands straight by the distance where its
        // billboard takes over.
        const float bend = fade * prototype->bendFactor;
        const float m = std::sqrt(wind.x * wind.x + wind.z * wind.z);

        // The world position enters the noise, so trees in different places wobble out of step.
        // Adding 0.69 and dividing by 1.483 maps -0.69..0.793 onto 0..1.
        const float px = (PerlinNoise(0.22f * w.x - 4.7f * t, 9.005f * w.x) + 0.69f) / 1.483f;
        const float pz = (PerlinNoise(0.22f * w.z - 4.3f * t, 9.005f * w.z) + 0.69f) / 1.483f;
        const Quaternionf wobble = EulerToQuaternion(
            Vector3f(0.7f * px * bend * wind.w * kDegreesToRadians, 0.0f, 0.5f * pz * bend * wind.w * kDegreesToRadians));
        Quaternionf sway = Quaternionf::identity;
        if (m > 1e-5f)
        {
            // Leans the tree downwind by 7 * bend * m degrees about the horizontal axis at right
            // angles to the wind; a quaternion takes half the angle. Wind (1, 0, 0) with bend 1
            // gives 7 degrees about (0, 0, -1), which tips the top towards +x.
            const float half = 0.5f * 7.0f * bend * m * kDegreesToRadians;
            const float s = std::sin(half);
            sway = Quaternionf(wind.z / m * s, 0.0f, -wind.x / m * s, std::cos(half));
        }
        Matrix4x4f bendMatrix;
        QuaternionToMatrix(sway * wobble, bendMatrix);

        // The + 1 lets a lightmap channel of 255 leave the colour unchanged: 255 * 256 >> 8 = 255.
        // Colour 128 with lightmap 127 gives 16384 >> 8 = 64, about 0.251.
        const float tint[4] = {
            float((uint32_t(tree.color.r) * (uint32_t(tree.lightmapColor.r) + 1)) >> 8) / 255.0f,
            float((uint32_t(tree.color.g) * (uint32_t(tree.lightmapColor.g) + 1)) >> 8) / 255.0f,
            float((uint32_t(tree.color.b) * (uint32_t(tree.lightmapColor.b) + 1)) >> 8) / 255.0f,
            float((uint32_t(tree.color.a) * (uint32_t(tree.lightmapColor.a) + 1)) >> 8) / 255.0f};
        // Trees inside the fade range neither cast nor receive shadows.
        const bool shadows = fade >= 1.0f;
        const int lightmapIndex = m_LightmapIndex != -1 ? kTreeLightmapIndex : -1;
        // The renderers were counted when they were made, so the current material and submesh
        // counts are checked again to keep the indices below in range.
        const int count = std::min(std::min(int(prototype->materials.size()), int(mesh->GetSubMeshCount())),
                                   entries.second);
        for (int k = 0; k < count; ++k)
        {
            block.Clear();
            block.AddMatrix(bendName.index, bendMatrix);
            const ColorRGBA& base = prototype->baseColors[size_t(k)];
            block.AddColor(colorName.index,
                           ColorRGBA(base.r * tint[0], base.g * tint[1], base.b * tint[2], base.a * tint[3]));
            // Undoes the stored 0.5 / cutoff: a cutoff of 0.3 is kept as 1.667 and comes back as
            // 0.3. A material without one has 1 stored and gets 0.5.
            block.AddFloat(cutoffName.index, 0.5f / prototype->halfOverCutoff[size_t(k)]);
            const float scale[4] = {ws, hs, ws, 1.0f};
            block.AddVector(scaleName.index, scale);
            const float plane[4] = {forward.x, forward.y, forward.z,
                                    squashFactor * 0.5f * prototype->crownWidth * ws};
            block.AddVector(squashPlaneName.index, plane);
            // Runs from 1 at full fade down to 0.04 at the fade end, never to 0; fade 0.5 gives
            // 0.5 + 0.02 = 0.52.
            block.AddFloat(squashAmountName.index, fade + (1.0f - fade) * 0.04f);
            const float windValue[4] = {wind.x, wind.y, wind.z, wind.w};
            block.AddVector(windName.index, windValue);
            const int entry = entries.first + k;
            GetMeshRenderer(entry)->UpdateForFrame(layer, shadows, lightmapIndex, block);
            // The node carries its own layer value, and AppendMeshTreeRenderers hands out copies
            // of the nodes, so it must be updated along with the renderer.
            m_MeshNodes[size_t(entry)].layer = layer;
        }
    }
}

void TreeViewRenderer::AppendMeshTreeRenderers(dynamic_array<RendererNode>& nodes, dynamic_array<AABB>& bounds) const
{
    // Call it after Render, which chooses the trees and sets their renderers' values. The copied
    // nodes point into the renderer pool, so they must not be used after a Rebuild.
    for (int index : m_MeshTrees)
    {
        const std::pair<int, int> entries = m_PerInstanceRenderers[size_t(index)];
        if (entries.first == -1 || entries.second <= 0)
            continue;
        for (int k = 0; k < entries.second; ++k)
        {
            nodes.push_back(m_MeshNodes[size_t(entries.first + k)]);
            bounds.push_back(m_MeshBounds[size_t(entries.first + k)]);
        }
    }
}
