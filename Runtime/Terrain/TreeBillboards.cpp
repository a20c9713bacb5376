// The tree renderer's billboards: the quads of far leaves and of close trees, their triangle
// order by the camera's cell around a leaf, the billboard shader values and the draws.
#include "Runtime/Terrain/TreeViewRenderer.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeStore.h"

namespace {
/// 16-bit indices address at most this many quads of four vertices.
const size_t kMaxBillboardQuads = kMaxTreesPerBillboardBatch;

/// The direction trees are sorted along for each camera cell: the trees farthest from the
/// camera's side come first.
const Vector3f kCellDirections[9] = {
    Vector3f(-1.0f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, 1.0f),  Vector3f(1.0f, 0.0f, 1.0f),
    Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f),  Vector3f(1.0f, 0.0f, 0.0f),
    Vector3f(-1.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, -1.0f), Vector3f(1.0f, 0.0f, -1.0f)};
// The middle of the three by three cells. Its direction is zero, so it gives no order to sort by.
const int kCameraAboveCell = 4;

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float value)
{
    return uint8_t(std::min(std::max(value, 0.0f), 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// Writes four vertices per tree, all at the tree's own position; the corner offsets travel in the
// texture coordinates. Quad q owns vertices 4q to 4q + 3, which SetTriangles relies on.
void TreeViewRenderer::FillBillboardMesh(Mesh& mesh, const std::vector<int>& trees, bool buildIndices) const
{
    // Leaves split their trees into batches that 16-bit indices reach; a longer list (only a
    // frame's close billboards can be one) keeps its first, farthest trees.
    const size_t count = std::min(trees.size(), kMaxBillboardQuads);
    std::vector<Vector3f> positions(4 * count);
    std::vector<ColorRGBA32> colors(4 * count);
    std::vector<Vector2f> uv0(4 * count), uv1(4 * count);
    MinMaxAABB bounds;
    const dynamic_array<TreeInstance>& instances = m_Store->GetInstances();
    const std::vector<Rectf>& areas = m_Imposter->GetAreas();
    for (size_t q = 0; q < count; ++q)
    {
        const TreeInstance& tree = instances[size_t(trees[q])];
        const TreeRuntimePrototype& prototype = *m_Store->GetPrototypeOf(tree);
        // A prototype without an atlas area gets a default rectangle instead of a read past the
        // end.
        const Rectf area = size_t(tree.index) < areas.size() ? areas[size_t(tree.index)] : Rectf();
        const Vector3f w = WorldPosition(trees[q]);
        const float ws = tree.widthScale, hs = tree.heightScale;
        const float H = prototype.boxHeight, T = prototype.topHeight, D = prototype.crownWidth;
        // The quad is as tall as the larger of box height and crown width, with the surplus split
        // evenly above and below. For H 10, T 8, D 12 and scale 1, below is -(2 + 1) = -3 and
        // above is 8 + 1 = 9, together 12.
        const float M = std::max(H, D);
        const float below = -hs * ((H - T) + 0.5f * (M - H));
        const float above = hs * (T + 0.5f * (M - H));
        // Tree colour times lightmap colour, per channel: 128 and 128 give 64.
        const ColorRGBA32 colour(ToByte(tree.color.r / 255.0f * (tree.lightmapColor.r / 255.0f)),
                                 ToByte(tree.color.g / 255.0f * (tree.lightmapColor.g / 255.0f)),
                                 ToByte(tree.color.b / 255.0f * (tree.lightmapColor.b / 255.0f)),
                                 ToByte(tree.color.a / 255.0f * (tree.lightmapColor.a / 255.0f)));
        const size_t v = 4 * q;
        // Only x is an atlas coordinate here; y carries half the quad's size, signed by the
        // corner.
        uv0[v + 0] = Vector2f(area.x, -0.5f * ws * M);
        uv0[v + 1] = Vector2f(area.x + area.width, -0.5f * ws * M);
        uv0[v + 2] = Vector2f(area.x, 0.5f * ws * M);
        uv0[v + 3] = Vector2f(area.x + area.width, 0.5f * ws * M);
        uv1[v + 0] = Vector2f(-0.5f * D * ws, below);
        uv1[v + 1] = Vector2f(0.5f * D * ws, below);
        uv1[v + 2] = Vector2f(-0.5f * D * ws, above);
        uv1[v + 3] = Vector2f(0.5f * D * ws, above);
        for (size_t k = 0; k < 4; ++k)
        {
            positions[v + k] = w;
            colors[v + k] = colour;
        }
        // Bounds use the real box, not the enlarged quad. With H 10, T 8 and scale 1 the centre is
        // 3 above the position, so the box runs from -2 to 8.
        const Vector3f centre(w.x, w.y + hs * (T - 0.5f * H), w.z);
        const Vector3f extent(0.5f * D * ws, 0.5f * H * hs, 0.5f * D * ws);
        bounds.Encapsulate(centre - extent);
        bounds.Encapsulate(centre + extent);
    }
    // Emptied first: the old triangles may reach past the new vertex count.
    mesh.Clear(false);
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetColors32(colors.data(), uint32_t(colors.size()));
    mesh.SetUV(0, uv0.data(), uint32_t(uv0.size()));
    mesh.SetUV(1, uv1.data(), uint32_t(uv1.size()));
    // With no trees nothing was added to the bounds, so their centre and extent would mean
    // nothing.
    mesh.SetBounds(count == 0 ? AABB() : AABB(bounds.GetCenter(), bounds.GetExtent()));
    // Leaf batches stop here and get their triangles from OrderLeafBatch.
    if (!buildIndices)
        return;
    std::vector<int> order(count);
    for (size_t q = 0; q < count; ++q)
        order[q] = int(q);
    SetTriangles(mesh, order);
}

// Changes the drawing order by rewriting just the indices; the vertices stay put. Quad 5 becomes
// 20, 21, 22, 22, 21, 23. Quad numbers must not exceed 16383, whose last vertex is 65535.
void TreeViewRenderer::SetTriangles(Mesh& mesh, const std::vector<int>& quadOrder) const
{
    std::vector<uint16_t> indices;
    indices.reserve(6 * quadOrder.size());
    for (int q : quadOrder)
    {
        const uint16_t first = uint16_t(4 * q);
        for (uint16_t corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(uint16_t(first + corner));
    }
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                    Mesh::kIndices16Bit | Mesh::kIndicesWholeMesh);
}

// Builds the leaf's meshes when batchState is 0 and otherwise reuses them, then lists the leaf as
// visible. OrderLeafBatch must follow, as new meshes have no triangles yet.
void TreeViewRenderer::PrepareLeafBatch(TreePartitionNode& node)
{
    if (node.batchState == 0)
    {
        node.DestroyBatches();
        // One batch per kMaxTreesPerBillboardBatch trees of the list, in list order.
        for (size_t first = 0; first < node.instances.size(); first += kMaxTreesPerBillboardBatch)
        {
            Mesh* mesh = NewMeshObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
            // If the first mesh fails, batchMesh stays null and OrderLeafBatch skips the leaf. If
            // a later one fails, the trees from there on get no billboards.
            if (mesh == nullptr)
                break;
            mesh->SetHideFlags(kDontSaveHideFlag);
            mesh->SetName("tree billboard");
            const size_t last = std::min(node.instances.size(), first + kMaxTreesPerBillboardBatch);
            FillBillboardMesh(*mesh, std::vector<int>(node.instances.begin() + long(first),
                                                      node.instances.begin() + long(last)),
                              false);
            if (first == 0)
                node.batchMesh = mesh;
            else
                node.moreBatchMeshes.push_back(mesh);
        }
        // No real cell is -1, so the next OrderLeafBatch is sure to write triangles.
        node.lastSortCell = -1;
    }
    node.batchState = 1;
    m_VisibleBatches.push_back(&node);
}

// Sorts again only when the camera has moved to another cell around the leaf. sortCell must be 0
// to 8, as it indexes the direction table.
void TreeViewRenderer::OrderLeafBatch(TreePartitionNode& node)
{
    if (node.sortCell == node.lastSortCell || node.batchMesh == nullptr)
        return;
    node.lastSortCell = node.sortCell;
    const dynamic_array<TreeInstance>& instances = m_Store->GetInstances();
    const Vector3f& direction = kCellDirections[node.sortCell];
    // Each batch is sorted on its own.
    for (size_t batch = 0; batch <= node.moreBatchMeshes.size(); ++batch)
    {
        const size_t first = batch * kMaxTreesPerBillboardBatch;
        const size_t count = std::min(node.instances.size() - first, kMaxTreesPerBillboardBatch);
        std::vector<std::pair<float, int>> pairs(count);
        // The second value is the quad's number within its own mesh, not in the leaf's list. In
        // the middle cell the keys are zero and list order is kept.
        for (size_t q = 0; q < count; ++q)
            pairs[q] = std::make_pair(node.sortCell == kCameraAboveCell
                                          ? 0.0f
                                          : Dot(instances[size_t(node.instances[first + q])].position, direction),
                                      int(q));
        if (node.sortCell != kCameraAboveCell)
            std::sort(pairs.begin(), pairs.end(), [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
                // Smallest projection first: for direction (0, 0, 1) a tree at z 0.2 comes before
                // one at 0.7.
                return a.first < b.first;
            });
        std::vector<int> order(count);
        for (size_t q = 0; q < count; ++q)
            order[q] = pairs[q].second;
        SetTriangles(batch == 0 ? *node.batchMesh : *node.moreBatchMeshes[batch - 1], order);
    }
}

// Call before QueueBillboardDraw, which hands this block to the renderer. The axes are the first
// three columns of the camera-to-world matrix; the spare fourth values of "up" and the camera
// position carry the two view factors.
void TreeViewRenderer::WriteBillboardParameters(Camera& camera)
{
    if (!m_Imposter->IsSupported())
        return;
    float cosTerm = 0.0f, squashFactor = 0.0f;
    m_Imposter->GetViewFactors(cosTerm, squashFactor);
    const Matrix4x4f& m = m_Imposter->GetCameraToWorld();
    const Vector3f position = camera.GetPosition();
    m_BillboardBlock.Clear();
    const float right[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f};
    const float up[4] = {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), squashFactor};
    const float front[4] = {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f};
    const float cameraPosition[4] = {position.x, position.y, position.z, cosTerm};
    const float distances[4] = {m_FarDistanceSq, 0.0f, 0.0f, 0.0f};
    m_BillboardBlock.AddVector(GetShaderPropertyID("_TreeBillboardCameraRight"), right);
    m_BillboardBlock.AddVector(GetShaderPropertyID("_TreeBillboardCameraUp"), up);
    m_BillboardBlock.AddVector(GetShaderPropertyID("_TreeBillboardCameraFront"), front);
    m_BillboardBlock.AddVector(GetShaderPropertyID("_TreeBillboardCameraPos"), cameraPosition);
    m_BillboardBlock.AddVector(GetShaderPropertyID("_TreeBillboardDistances"), distances);
}

void TreeViewRenderer::QueueBillboardDraw(Mesh& mesh, int layer, Camera& camera)
{
    // The vertices already hold world positions, so the mesh must not be moved again.
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* renderer = IntermediateRenderers::AddMesh(
        identity, &mesh, PPtr<Object>(m_BillboardMaterial), layer, true, true, 0, &camera);
    if (renderer != nullptr)
        renderer->SetOwnCustomProperties(m_BillboardBlock);
}

// Reaches leaves through the visible list, so it must run while those nodes still exist. Resetting
// batchState makes PrepareLeafBatch build again, and lets a leaf listed twice be passed over the
// second time.
void TreeViewRenderer::ReleaseBillboardMeshes()
{
    for (TreePartitionNode* node : m_VisibleBatches)
        if (node->batchState != 0)
        {
            node->DestroyBatches();
            node->batchState = 0;
        }
    m_VisibleBatches.clear();
    if (m_CloseBillboardMesh != nullptr)
        DestroySingleObject(m_CloseBillboardMesh);
    // Lets a repeated call find nothing left to destroy.
    m_CloseBillboardMesh = nullptr;
}
