/*
 * Holds the halo records and turns them into camera-facing fans each time the render queue reaches
 * the manager. Owners add a record, keep its handle and update or delete it through that handle.
 * RenderRenderable has BuildVertices transform, cull and fade the records into one view-space
 * strip, copies it into a dynamic vertex chunk and draws it with an identity view matrix. The
 * record order matters: it keeps handles ascending and decides which halos fall under the
 * per-camera limit.
 */
#include "Runtime/Camera/HaloManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/InternalShaderPass.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

namespace {
const char* const kHaloShaderName = "Hidden/Internal-Halo";
/// The centre sits this fraction of the radius nearer the camera than the ring.
const float kHaloCentreDepthOffset = 0.333f;
/// Position, colour and first texture coordinate: the layout of HaloVertex.
const uint32_t kHaloChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// RenderRenderable copies vertices into the chunk with memcpy, so the struct must have no padding.
static_assert(sizeof(HaloVertex) == 24, "a halo vertex is a chunk vertex of position, colour and uv0");

// Fades a halo out as the camera comes near: full colour from two sizes away, almost nothing at
// one size. The caller must have culled z > -size, which keeps k within 0 to 255. At z = -1.5 ×
// size k is 128, and a channel of 200 becomes 200 × 129 / 256 = 100.
ColorRGBA32 FadedColor(ColorRGBA32 color, float z, float size)
{
    if (z <= -2.0f * size)
        return color;
    const int k = int(std::floor(-255.0f * z / size - 255.0f + 0.5f));
    const auto scale = [k](uint8_t channel) { return uint8_t(channel * (k + 1) / 256); };
    return ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a));
}
}

HaloManager::~HaloManager()
{
    // The render manager may already be gone when this object is destroyed.
    if (RenderManager* manager = GetRenderManagerOrNull())
        manager->RemoveRenderable(this);
}

void HaloManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    RenderManager& manager = GetRenderManager();
    // Removing first keeps a single registration when the object awakes more than once.
    manager.RemoveRenderable(this);
    manager.AddRenderable(kHaloRenderQueue, this);
}

int HaloManager::AddHalo()
{
    Halo halo;
    halo.color = ColorRGBA32(0, 0, 0, 255);
    // Records are appended and erased in place, so the last one has the greatest handle and the
    // new number is unique among the live records. Deleting the last record frees its number for
    // the next add, so owners must forget a handle once they delete it.
    halo.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

// An unknown handle changes nothing.
void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerBit)
{
    for (Halo& halo : m_Halos)
        if (halo.handle == handle)
        {
            halo.position = position;
            halo.color = color;
            halo.size = size;
            halo.layerBit = layerBit;
            return;
        }
}

void HaloManager::DeleteHalo(int handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
        if (m_Halos[i].handle == handle)
        {
            m_Halos.erase(m_Halos.begin() + std::ptrdiff_t(i));
            return;
        }
}

void HaloManager::BuildVertices(const Matrix4x4f& viewMatrix, uint32_t cullingMask, std::vector<HaloVertex>& out) const
{
    // The limit counts records before culling, so a hidden halo among the first 3120 still uses a
    // place. 3120 × 21 = 65520 vertices stay within 16 bits.
    const size_t count = std::min(m_Halos.size(), size_t(kMaxHalosPerCamera));
    out.reserve(out.size() + count * kHaloVertexCount);
    const Vector2f centreUV(0.5f, 0.5f);
    for (size_t i = 0; i < count; ++i)
    {
        const Halo& halo = m_Halos[i];
        const Vector3f p = viewMatrix.MultiplyPoint3(halo.position);
        const float s = halo.size;
        // View space looks down negative z: the halo must lie at least its own size in front of
        // the camera. The negated form also drops a NaN depth.
        if (!(p.z <= -s) || (halo.layerBit & cullingMask) == 0)
            continue;
        const ColorRGBA32 color = FadedColor(halo.color, p.z, s);
        const HaloVertex centre{Vector3f(p.x, p.y, p.z + s * kHaloCentreDepthOffset), color, centreUV};
        const auto ring = [&](float dx, float dy, float u, float v) {
            return HaloVertex{Vector3f(p.x + dx, p.y + dy, p.z), color, Vector2f(u, v)};
        };
        // Eight points around a square, with the first repeated to close the fan.
        const HaloVertex ringPoints[] = {ring(-s, 0, 0, 0.5f), ring(-s, -s, 0, 0),  ring(0, -s, 0.5f, 0),
                                         ring(s, -s, 1, 0),     ring(s, 0, 1, 0.5f),  ring(s, s, 1, 1),
                                         ring(0, s, 0.5f, 1),   ring(-s, s, 0, 1),    ring(-s, 0, 0, 0.5f)};
        // The strip alternates ring and centre, so every second triangle is degenerate and eight
        // real ones remain. The doubled centre at both ends makes the triangles joining two halos
        // degenerate as well. That is 2 + 9 × 2 + 1 = 21 vertices.
        out.push_back(centre);
        out.push_back(centre);
        for (const HaloVertex& point : ringPoints)
        {
            out.push_back(point);
            out.push_back(centre);
        }
        out.push_back(centre);
    }
}

void HaloManager::RenderRenderable(const CullResults& cullResults)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    GfxDevice* device = GetGfxDevice();
    if (m_Halos.empty() || cullResults.replacementShader != nullptr || camera == nullptr || device == nullptr)
        return;
    DynamicVBO* vbo = device->GetDynamicVBO();
    if (vbo == nullptr)
        return;
    // One strip for every halo: immediate mode would cut it into batches, and a cut inside a
    // halo's fan drops its triangles on both sides.
    std::vector<HaloVertex> vertices;
    BuildVertices(camera->GetWorldToCameraMatrix(), camera->GetCullingMask(), vertices);
    // The chunk is requested for the most vertices BuildVertices can give; ReleaseChunk then
    // states how many were written.
    const int count = int(std::min(m_Halos.size(), size_t(kMaxHalosPerCamera))) * kHaloVertexCount;
    void* chunkVertices = nullptr;
    void* noIndices = nullptr;
    if (!vbo->GetChunk(kHaloChannels, count, 0, kDrawTriangleStrip, &chunkVertices, &noIndices))
        return;
    if (!vertices.empty())
        std::memcpy(chunkVertices, vertices.data(), vertices.size() * sizeof(HaloVertex));
    // Released even when every halo was culled, so that each obtained chunk is given back.
    vbo->ReleaseChunk(int(vertices.size()), 0);
    if (vertices.empty())
        return;
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in view space, so the camera's view must not be applied again.
    device->SetViewMatrix(identity);
    if (const VertexChannelBindings* channels = SetupInternalShaderPass(kHaloShaderName, 0))
        vbo->DrawChunk(*channels);
    // Reached also when the shader pass could not be set up, so later renderables find the
    // matrices as they were.
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

HaloManager* GetHaloManagerIfExists()
{
    Object* manager = GetManagerFromContext(ManagerContext::kHaloManager);
    return manager != nullptr && manager->IsDerivedFrom(HaloManager::kClassID) ? static_cast<HaloManager*>(manager)
                                                                              : nullptr;
}

void RegisterClass_HaloManager()
{
    if (!Object::IsClassIDRegistered(LevelGameManager::kClassID))
        RegisterClass_LevelGameManager();
    Object::RegisterClass(HaloManager::kClassID, LevelGameManager::kClassID, "HaloManager", sizeof(HaloManager),
                          CreateObjectOfClass<HaloManager>, false);
}
