// The patch quad tree: level-of-detail marking, the one-level rule across patch and terrain
// borders, stitch masks, submission into the camera's one-frame renderers and the buffer pool.
#include "Runtime/Terrain/TerrainPatchRenderer.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"

namespace {
// Beyond this a tree's node array would not fit an int index.
const int kMaxTreeLevels = 12;

// Uses the device when there is one; without it the buffer is deleted directly, so clean-up still
// frees memory after the device has gone.
void DeleteBuffer(VBO* vbo)
{
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteVBO(vbo);
    else
        delete vbo;
}
}  // namespace

// Builds the tree but makes no vertex buffers. Those appear in RenderNode, when a patch is drawn
// for the first time.
TerrainPatchRenderer::TerrainPatchRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_Position(position), m_LightmapIndex(lightmapIndex)
{
    m_Links.terrainData = m_TerrainData;
    m_SplatMaterials = new SplatMaterialSet(terrainData);
    BuildNodes();
}

TerrainPatchRenderer::~TerrainPatchRenderer()
{
    // Queued renderers refer to nodes inside m_Nodes, so they must let go before the vector is
    // destroyed.
    DetachNodeRenderers();
    delete m_SplatMaterials;
    // Moving the nodes' buffers into the pool first lets one call delete both the used and the
    // spare ones.
    for (QuadTreeNode& node : m_Nodes)
        ReturnBuffer(node);
    DeletePooledBuffers();
}

// Fills m_Nodes in patch index order, finest level first, so the root is the last element;
// selection, enforcement and submission all start from m_Nodes.back().
void TerrainPatchRenderer::BuildNodes()
{
    m_Nodes.clear();
    m_Levels = 0;
    m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    TerrainData* terrain = m_TerrainData;
    if (terrain == nullptr)
        return;
    const Heightmap& heightmap = terrain->GetHeightmap();
    m_Scale = heightmap.GetScale();
    m_Levels = heightmap.GetLevels();
    // An unusable map (or one of absurd depth) has no patches to draw.
    if (!heightmap.IsUsable() || m_Levels < 0 || m_Levels > kMaxTreeLevels)
    {
        m_Levels = 0;
        return;
    }
    // The root's index plus one is the node count. With m_Levels 2 the levels hold 16, 4 and 1
    // nodes, so the root is at 20 and the size is 21.
    m_Nodes.resize(size_t(Heightmap::PatchIndexBase(m_Levels, m_Levels) + 1));
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int size = 1 << (m_Levels - level);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                QuadTreeNode& node = m_Nodes[size_t(heightmap.GetPatchIndex(x, y, level))];
                node.x = x;
                node.y = y;
                node.level = level;
                node.error = heightmap.GetPatchError(x, y, level);
                const AABB bounds = heightmap.GetPatchBounds(x, y, level);
                // The height map's bounds are relative to the terrain. The terrain is only moved,
                // not turned, so shifting the centre is enough and the extent stays.
                node.worldBounds = AABB(bounds.GetCenter() + m_Position, bounds.GetExtent());
            }
    }
}

// Null outside the tree is part of the contract: Child of a level 0 node and Parent of the root
// both end here with a level out of range.
QuadTreeNode* TerrainPatchRenderer::GetNode(int x, int y, int level)
{
    if (level < 0 || level > m_Levels || m_Nodes.empty())
        return nullptr;
    const int size = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= size || y >= size)
        return nullptr;
    return &m_Nodes[size_t(Heightmap::PatchIndexBase(m_Levels, level) + x + int64_t(y) * size)];
}

QuadTreeNode* TerrainPatchRenderer::Child(const QuadTreeNode& node, int index)
{
    // Bit 0 of the index picks the column and bit 1 the row: index 2 of node (3, 1) gives (6, 3)
    // one level finer.
    return GetNode(node.x * 2 + (index & 1), node.y * 2 + (index >> 1), node.level - 1);
}

QuadTreeNode* TerrainPatchRenderer::Parent(const QuadTreeNode& node)
{
    return GetNode(node.x / 2, node.y / 2, node.level + 1);
}

// Squared distance from the camera to the node's box. An axis on which the camera lies within the
// box adds nothing, so a camera inside gets 0. With centre 10, extent 4 and camera 0 on one axis,
// that axis adds 6 * 6 = 36.
float TerrainPatchRenderer::SqrDistance(const QuadTreeNode& node) const
{
    const Vector3f& center = node.worldBounds.GetCenter();
    const Vector3f& extent = node.worldBounds.GetExtent();
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = std::fabs(m_CameraPosition[axis] - center[axis]) - extent[axis];
        if (d > 0.0f)
            sum += d * d;
    }
    return sum;
}

// First step of a frame: it stores the camera position and base map distance that MarkLevel and
// later Expose read. All adjoining renderers should be marked before EnforceNeighbourLevels runs
// on one of them, because that call reads and changes states across borders.
void TerrainPatchRenderer::SelectLevelOfDetail(Camera& camera, int highestLevelSetting, float pixelError,
                                               float baseMapDistance)
{
    if (m_Nodes.empty())
        return;
    // This is the finest level that marking may reach. A setting above the tree's depth is cut to
    // m_Levels, which draws the root alone.
    const int highestLevel = highestLevelSetting >= 0 ? std::min(m_Levels, highestLevelSetting) : 0;
    const float t = std::tan(camera.GetFieldOfView() * float(M_PI) / 360.0f);
    const float n = camera.GetNear();
    const float pixelHeight = camera.GetPixelRect(false).height;
    // k turns a patch's geometric error into the distance beyond which it is small enough on
    // screen. With a 90 degree view t is 1; a height of 1000 pixels and a pixelError of 5 give k =
    // 1 / 0.01 = 100, so a patch with error 0.5 may be drawn beyond 50 units.
    const float k = (n / std::fabs(n * t)) / (2.0f * pixelError / pixelHeight);
    m_CameraPosition = camera.GetPosition();
    m_SqrBaseMapDistance = baseMapDistance * baseMapDistance;
    MarkLevel(m_Nodes.back(), highestLevel, k);
}

// Walks down from the root and stops at the first node that is coarse enough, so the drawn nodes
// cover the terrain once without overlap. The level test ends the recursion at level 0 at the
// latest, because highestLevel is never negative.
void TerrainPatchRenderer::MarkLevel(QuadTreeNode& node, int highestLevel, float k)
{
    const float d2 = SqrDistance(node);
    const float limit = node.error * k;
    // Squares are compared, which saves a root. An infinite error never passes the distance test,
    // so such a node splits until highestLevel stops it.
    if (d2 > limit * limit || node.level <= highestLevel)
    {
        node.state = QuadTreeNode::kDrawn;
        node.flags = uint8_t((node.flags & ~QuadTreeNode::kFlagNear) |
                             (d2 < m_SqrBaseMapDistance ? QuadTreeNode::kFlagNear : 0));
        // The walk does not go below a drawn node, so states left there by an earlier selection
        // must be reset. Find's callers rely on hidden meaning "covered by a coarser patch".
        HideDescendants(node);
        return;
    }
    node.state = QuadTreeNode::kSplit;
    for (int i = 0; i < 4; ++i)
        if (QuadTreeNode* child = Child(node, i))
            MarkLevel(*child, highestLevel, k);
}

void TerrainPatchRenderer::HideDescendants(const QuadTreeNode& node)
{
    for (int i = 0; i < 4; ++i)
        if (QuadTreeNode* child = Child(node, i))
        {
            child->state = QuadTreeNode::kHidden;
            HideDescendants(*child);
        }
}

// The array order must match the side constants of TerrainNeighbourLinks. The stored pointers lead
// into the neighbours themselves, so the links have to be set again before a neighbour that has
// been deleted could be reached.
void TerrainPatchRenderer::SetNeighbours(TerrainPatchRenderer* top, TerrainPatchRenderer* right,
                                         TerrainPatchRenderer* bottom, TerrainPatchRenderer* left)
{
    TerrainPatchRenderer* sides[TerrainNeighbourLinks::kSideCount] = {top, right, bottom, left};
    for (int side = 0; side < TerrainNeighbourLinks::kSideCount; ++side)
    {
        m_Neighbours[side] = sides[side];
        m_Links.sides[side] = sides[side] != nullptr ? &sides[side]->m_Links : nullptr;
    }
}

// Finds the node at a position that may lie one step outside the tree, by moving to the adjoining
// renderer: x = -1 becomes the last column of the left neighbour. Both pointers are null past the
// outer border or where the neighbour has no nodes.
TerrainPatchRenderer::Found TerrainPatchRenderer::Find(TerrainPatchRenderer* renderer, int x, int y, int level)
{
    // Each step carries one coordinate into a neighbour; more than one per axis never helps.
    for (int step = 0; step < 3 && renderer != nullptr && renderer->m_Levels >= level && level >= 0; ++step)
    {
        if (renderer->m_Nodes.empty())
            return Found{nullptr, nullptr};
        const int size = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < size && y >= 0 && y < size)
            return Found{renderer, renderer->GetNode(x, y, level)};
        if (x == -1 && renderer->m_Neighbours[TerrainNeighbourLinks::kLeft] != nullptr)
        {
            renderer = renderer->m_Neighbours[TerrainNeighbourLinks::kLeft];
            x = (1 << (renderer->m_Levels - level)) - 1;
        }
        else if (x == size && renderer->m_Neighbours[TerrainNeighbourLinks::kRight] != nullptr)
        {
            renderer = renderer->m_Neighbours[TerrainNeighbourLinks::kRight];
            x = 0;
        }
        else if (y == size && renderer->m_Neighbours[TerrainNeighbourLinks::kTop] != nullptr)
        {
            renderer = renderer->m_Neighbours[TerrainNeighbourLinks::kTop];
            y = 0;
        }
        else if (y == -1 && renderer->m_Neighbours[TerrainNeighbourLinks::kBottom] != nullptr)
        {
            renderer = renderer->m_Neighbours[TerrainNeighbourLinks::kBottom];
            y = (1 << (renderer->m_Levels - level)) - 1;
        }
        else
            break;
    }
    return Found{nullptr, nullptr};
}

namespace {
// Left, right, top, bottom. The position in this table is also the bit number in StitchMask, so
// the order cannot change on its own.
const int kSideOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
}

void TerrainPatchRenderer::EnforceNeighbourLevels()
{
    if (!m_Nodes.empty())
        EnforceNode(m_Nodes.back());
}

// Descends to the drawn nodes and checks their four sides. If the equal-level node next door is
// hidden, a coarser patch covers it; if its parent is hidden too, that patch is at least two
// levels coarser and must be split.
void TerrainPatchRenderer::EnforceNode(QuadTreeNode& node)
{
    if (node.state == QuadTreeNode::kHidden)
        return;
    if (node.state == QuadTreeNode::kSplit)
    {
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = Child(node, i))
                EnforceNode(*child);
        return;
    }
    for (const int* offset : kSideOffsets)
    {
        const Found found = Find(this, node.x + offset[0], node.y + offset[1], node.level);
        // A hidden root has no parent to test; it occurs in a tree that has not been marked yet.
        if (found.node == nullptr || found.node->state != QuadTreeNode::kHidden ||
            found.node->level == found.renderer->m_Levels)
            continue;
        QuadTreeNode* parent = found.renderer->Parent(*found.node);
        if (parent != nullptr && parent->state == QuadTreeNode::kHidden)
            found.renderer->Expose(*parent);
    }
}

// Makes a hidden node drawn by splitting the coarser patch over it, one level at a time from the
// top. To expose a level 1 node under a drawn level 3 patch, the recursion first splits level 3
// into four level 2 patches, then splits the level 2 parent.
void TerrainPatchRenderer::Expose(QuadTreeNode& node)
{
    QuadTreeNode* parent = Parent(node);
    if (parent == nullptr)
        return;
    if (parent->state == QuadTreeNode::kHidden)
        Expose(*parent);
    // A parent that is already split needs nothing: the recursion above may have caused that split
    // through its own neighbour checks.
    if (parent->state != QuadTreeNode::kDrawn)
        return;
    QuadTreeNode* children[4];
    for (int i = 0; i < 4; ++i)
    {
        children[i] = Child(*parent, i);
        if (children[i] == nullptr)
            continue;
        QuadTreeNode& child = *children[i];
        child.state = QuadTreeNode::kDrawn;
        // Marking gave these children no near flag of their own, so it is worked out now from the
        // same stored camera position.
        child.flags = uint8_t((child.flags & ~QuadTreeNode::kFlagNear) |
                              (SqrDistance(child) < m_SqrBaseMapDistance ? QuadTreeNode::kFlagNear : 0));
        HideDescendants(child);
    }
    // Split before the children look at their sides, so they see their parent's true state.
    parent->state = QuadTreeNode::kSplit;
    // The new, finer children may themselves lie two levels below a patch next door, so the check
    // spreads, also into other terrains. It ends because each step splits a drawn patch and
    // nothing merges here.
    for (QuadTreeNode* child : children)
        if (child != nullptr)
            EnforceNode(*child);
}

// A bit is set where the side needs no joining to a coarser patch: the neighbour is as fine or
// finer, or there is none. With equal neighbours the mask is 15; with only the left one coarser it
// is 14. The finer patch of a pair carries the adjustment.
int TerrainPatchRenderer::StitchMask(const QuadTreeNode& node)
{
    int mask = 0;
    for (int side = 0; side < 4; ++side)
    {
        const Found found = Find(this, node.x + kSideOffsets[side][0], node.y + kSideOffsets[side][1], node.level);
        if (found.node == nullptr || found.node->state != QuadTreeNode::kHidden)
            mask |= 1 << side;
    }
    return mask;
}

// Run after the levels are final on this terrain and its neighbours, since the stitch masks read
// their states. The fields set here stay in use until the next submission.
void TerrainPatchRenderer::Submit(Camera& camera, int layer, bool castShadows, Material* materialTemplate)
{
    m_Layer = layer;
    m_Camera = &camera;
    m_CastShadows = castShadows;
    m_PassMaterials = m_SplatMaterials->GetSplatMaterials(materialTemplate, m_PassCount);
    m_BaseMapMaterial = m_SplatMaterials->GetBaseMapMaterial(materialTemplate);
    if (!m_Nodes.empty())
        SubmitNode(m_Nodes.back());
}

// Compares this selection with the last submitted one, so a patch that stays drawn keeps its
// buffer and contents, while patches that vanish give theirs back to the pool.
void TerrainPatchRenderer::SubmitNode(QuadTreeNode& node)
{
    const int previous = node.previousState;
    switch (node.state)
    {
    case QuadTreeNode::kDrawn: {
        const int mask = StitchMask(node);
        if (previous != QuadTreeNode::kDrawn)
        {
            ReturnBuffer(node);
            if (TerrainData* terrain = m_TerrainData)
                node.mesh.bounds = terrain->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
            // Set after ReturnBuffer, which clears both bits when it gives up a buffer. The buffer
            // taken later may hold another patch's data, so vertices and indices must both be
            // written.
            node.flags |= QuadTreeNode::kFlagVerticesStale | QuadTreeNode::kFlagIndicesStale;
            node.stitchMask = mask;
        }
        else
        {
            if (node.error == std::numeric_limits<float>::infinity())
                node.flags |= QuadTreeNode::kFlagVerticesStale;
            // A neighbour's change of level affects just the triangles along the edge; the
            // vertices can stay.
            if (mask != node.stitchMask)
            {
                node.flags |= QuadTreeNode::kFlagIndicesStale;
                node.stitchMask = mask;
            }
        }
        QueueDraws(node);
        // The walk stops at a drawn node, so buffers held below it from the last submission have
        // to be collected separately.
        if (previous == QuadTreeNode::kSplit)
            for (int i = 0; i < 4; ++i)
                if (QuadTreeNode* child = Child(node, i))
                    ReleaseSubtree(*child);
        break;
    }
    case QuadTreeNode::kSplit:
        if (previous == QuadTreeNode::kDrawn)
            ReturnBuffer(node);
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = Child(node, i))
                SubmitNode(*child);
        break;
    default:
        if (previous == QuadTreeNode::kDrawn)
            ReturnBuffer(node);
        else if (previous == QuadTreeNode::kSplit)
            for (int i = 0; i < 4; ++i)
                if (QuadTreeNode* child = Child(node, i))
                    ReleaseSubtree(*child);
        break;
    }
    node.previousState = node.state;
}

// Follows previousState, because state already describes the new selection, in which these nodes
// are hidden. It visits what was in use last time and skips the rest.
void TerrainPatchRenderer::ReleaseSubtree(QuadTreeNode& node)
{
    if (node.previousState == QuadTreeNode::kHidden)
        return;
    if (node.previousState == QuadTreeNode::kSplit)
    {
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = Child(node, i))
                ReleaseSubtree(*child);
    }
    else
        ReturnBuffer(node);
    // When the node appears again it then counts as new and gets fresh contents.
    node.previousState = QuadTreeNode::kHidden;
}

void TerrainPatchRenderer::ReturnBuffer(QuadTreeNode& node)
{
    if (node.vbo == nullptr)
        return;
    // The contents are not cleared, so the next owner has to refill the buffer.
    m_FreeBuffers.push_back(node.vbo);
    node.vbo = nullptr;
    node.flags &= uint8_t(~(QuadTreeNode::kFlagVerticesStale | QuadTreeNode::kFlagIndicesStale));
}

// A near patch gets one renderer per splat pass, a far one a single renderer with the base map.
// The matrix holds just the terrain position, matching mesh bounds that are relative to it.
void TerrainPatchRenderer::QueueDraws(QuadTreeNode& node)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    if ((node.flags & QuadTreeNode::kFlagNear) != 0)
    {
        for (int pass = 0; pass < m_PassCount; ++pass)
            if (QuadTreeNodeRenderer* renderer = QuadTreeNodeRenderer::Create(
                    *this, node, matrix, node.mesh.bounds, m_PassMaterials[pass], m_Layer, m_CastShadows, m_Camera))
                renderer->SetLightmapIndex(m_LightmapIndex);
    }
    else if (QuadTreeNodeRenderer* renderer = QuadTreeNodeRenderer::Create(
                 *this, node, matrix, node.mesh.bounds, m_BaseMapMaterial, m_Layer, m_CastShadows, m_Camera))
        renderer->SetLightmapIndex(m_LightmapIndex);
}

// Runs later than Submit, when the queued renderer draws. Taking and filling a buffer here means
// that a submitted patch that is never drawn costs none.
void TerrainPatchRenderer::RenderNode(QuadTreeNode& node, const VertexChannelBindings& bindings)
{
    TerrainData* terrain = m_TerrainData;
    if (terrain == nullptr)
        return;
    if (node.vbo == nullptr)
    {
        if (!m_FreeBuffers.empty())
        {
            node.vbo = m_FreeBuffers.back();
            m_FreeBuffers.pop_back();
        }
        else if (GfxDevice* device = GetGfxDevice())
            node.vbo = device->CreateVBO();
        // The stale bits stay set, so a later draw that does get a buffer fills it.
        if (node.vbo == nullptr)
            return;
    }
    const Heightmap& heightmap = terrain->GetHeightmap();
    if ((node.flags & QuadTreeNode::kFlagVerticesStale) != 0)
    {
        // The links let the fill read heights from adjoining terrains at the border.
        heightmap.UpdatePatchMesh(*node.vbo, node.mesh, node.x, node.y, node.level, &m_Links);
        node.flags &= uint8_t(~QuadTreeNode::kFlagVerticesStale);
    }
    if ((node.flags & QuadTreeNode::kFlagIndicesStale) != 0)
    {
        heightmap.UpdatePatchIndices(*node.vbo, node.mesh, node.stitchMask);
        node.flags &= uint8_t(~QuadTreeNode::kFlagIndicesStale);
    }
    // Terrain renderers carry no custom properties, so none are handed to the device here.
    node.vbo->DrawVBO(bindings, 0, node.mesh.indexCount, GfxPrimitiveType(node.mesh.primitiveType), 0,
                      node.mesh.vertexCount);
}

// Updates the errors alone; bounds, states and buffers stay. The new values count from the next
// selection.
void TerrainPatchRenderer::RefreshErrors()
{
    TerrainData* terrain = m_TerrainData;
    if (terrain == nullptr)
        return;
    for (QuadTreeNode& node : m_Nodes)
        node.error = terrain->GetHeightmap().GetPatchError(node.x, node.y, node.level);
}

void TerrainPatchRenderer::DetachNodeRenderers()
{
    // Detach must take its renderer off this list, or the loop would not end.
    while (ListNode<QuadTreeNodeRenderer>* first = m_NodeRenderers.First())
        first->GetOwner()->Detach();
}

// The order matters: renderers let go of the nodes and buffers go to the pool before BuildNodes
// discards the nodes, as their pointers would otherwise be lost. The pool itself is kept for the
// new tree.
void TerrainPatchRenderer::Rebuild()
{
    DetachNodeRenderers();
    for (QuadTreeNode& node : m_Nodes)
    {
        if (node.previousState == QuadTreeNode::kDrawn || node.state == QuadTreeNode::kDrawn)
            ReturnBuffer(node);
        node.state = QuadTreeNode::kHidden;
        node.previousState = QuadTreeNode::kHidden;
    }
    m_SplatMaterials->Clear();
    delete m_SplatMaterials;
    m_SplatMaterials = new SplatMaterialSet(m_TerrainData);
    // These came from the deleted material set; the next Submit fetches them again.
    m_PassMaterials = nullptr;
    m_PassCount = 0;
    m_BaseMapMaterial = nullptr;
    BuildNodes();
}

void TerrainPatchRenderer::ReleaseBuffers()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        ReturnBuffer(node);
        // A node that stays drawn sees no change of state in SubmitNode, so it must be marked here
        // to refill its next buffer. This follows ReturnBuffer because that call clears the bits.
        node.flags |= QuadTreeNode::kFlagVerticesStale | QuadTreeNode::kFlagIndicesStale;
    }
    DeletePooledBuffers();
}

void TerrainPatchRenderer::DeletePooledBuffers()
{
    for (VBO* vbo : m_FreeBuffers)
        DeleteBuffer(vbo);
    m_FreeBuffers.clear();
}
