// The tree renderer: the partition's splits, the imposter atlas's layout, redraws and view
// factors, the mesh and billboard ranges with their fades, the leaf batches, the tree lights,
// the mesh-tree renderers per sub-mesh and the bump pool they live in.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Terrain/BumpBlockPool.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeStore.h"
#include "Runtime/Terrain/TreeViewRenderer.h"
#include "Runtime/Terrain/tests/TerrainDrawingSupport.h"

namespace {

// Builds small forests of known positions and checks what the tree code makes of them, from the
// split of the positions into leaves to the draw lists for one camera. A test fills a terrain's
// tree store, builds a renderer on that store, renders with a placed camera and then reads the
// renderer's state, the batch meshes or the global shader properties; no pixels are compared.
// Trees must be in the store before the renderer is built, or be followed by a rebuild. The last
// test stands apart and exercises the block allocator without a world.
struct PartitionDeleter {
    // The tree goes back through the engine's delete macro under the terrain label, which a plain
    // unique_ptr with its default delete would bypass.
    void operator()(TreePartitionNode* root) const { ORVEL_DELETE(root, kMemTerrain); }
};
typedef std::unique_ptr<TreePartitionNode, PartitionDeleter> Partition;

class TreeRendererTest : public TerrainDrawingTest {
protected:
    // The base fixture comes first because it sets up the world in which the shaders below are
    // made. "Tree Atlas" is made before the bark shader, whose Dependency line names it.
    void SetUp() override
    {
        TerrainDrawingTest::SetUp();
        // The atlas depends on these capabilities: with render-to-texture off, the distance test
        // below finds it unsupported and without a texture. A test that changes them does so
        // before it makes its renderer.
        m_Caps.Caps().hasRenderToTexture = true;
        m_Caps.Caps().maxRenderTextureSize = 4096;
        m_Caps.Caps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
        m_Caps.Caps().supportsRenderTextureFormat[kRTFormatDepth] = true;
        MakeShader(TreeShaderText("Hidden/TerrainEngine/BillboardTree", "_MainTex (\"M\", 2D) = \"white\" {}", ""));
        MakeShader(TreeShaderText("Tree Atlas", "", ""));
        m_Bark = MakeShader(TreeShaderText("Tree Bark", "_Color (\"Color\", Color) = (1, 1, 1, 1)",
                                           "Dependency \"BillboardShader\" = \"Tree Atlas\""));
    }
    void TearDown() override
    {
        // The renderer was built on the tree store of a terrain in this world. As a member it
        // would otherwise live until the fixture is destroyed, after the base TearDown has taken
        // the world down.
        m_Renderer.reset();
        TerrainDrawingTest::TearDown();
    }

    /// A flat terrain 1024 x 10 x 1024 at the origin whose one prototype is a mesh of the given
    /// sub-meshes and materials with the bounds, and one instance per normalised position.
    TerrainData& Forest(const std::vector<Vector3f>& positions, int subMeshes = 1, int materials = 1,
                        const AABB& bounds = AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)))
    {
        // 33 height samples span 32 cells of 32 units, so the sides are 32 x 32 = 1024 and a
        // normalised 0.5 lands at world 512. The tests' world coordinates rest on this.
        TerrainData& terrain = MakeTerrain(33, TerrainShape::kFlat, Vector3f(32, 10, 32));
        Mesh& mesh = NewQuadStrip(2, subMeshes);
        // Replaces the bounds of the quad strip with the caller's, given as centre and half
        // extents: the default (0, 2, 0) and (1, 2, 1) is a box from y 0 to y 4, standing on the
        // pivot.
        mesh.SetBounds(bounds);
        MeshRenderer& renderer = NewMeshRenderer(&mesh);
        renderer.SetMaterialCount(materials);
        // Each slot gets a material of its own. The count may differ from the number of
        // sub-meshes, which the test of renderers per sub-mesh uses.
        for (int i = 0; i < materials; ++i)
            renderer.SetMaterialRaw(PPtr<Material>(MakeMaterial(m_Bark)), i);
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(renderer.GetGameObject());
        // With a factor of 1 the wind test can expect 7 degrees of bend per unit of wind strength.
        prototype.bendFactor = 1.0f;
        TreeStore& store = terrain.GetTreeStore();
        store.GetTreePrototypes().push_back(prototype);
        // The prototype was pushed straight into the store's list, so the store is told to rebuild
        // before any tree refers to index 0.
        store.RebuildPrototypes();
        for (const Vector3f& position : positions)
            AddTree(terrain, position, 0);
        return terrain;
    }
    // Appends to the store and nothing else: the index is not checked, so a test can plant a tree
    // without a prototype, and a renderer that already exists needs Rebuild() to take the tree in.
    static void AddTree(TerrainData& terrain, const Vector3f& position, int index)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = tree.heightScale = 1.0f;
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        tree.index = index;
        terrain.GetTreeStore().GetInstances().push_back(tree);
    }
    // Replaces the renderer of an earlier call, so references, meshes and leaves taken from that
    // one are dead afterwards. The -1 stands for a terrain without a lightmap; the wind test
    // builds its own renderer with 3 instead.
    TreeViewRenderer& MakeRenderer(TerrainData& terrain)
    {
        m_Renderer.reset(new TreeViewRenderer(terrain.GetTreeStore(), Vector3f(0, 0, 0), -1));
        return *m_Renderer;
    }
    // Makes a new camera on each call; a test that needs one camera to move changes its transform
    // instead. Angles are in degrees: a pitch of 90 looks straight down, a yaw of 90 looks along
    // +x and 270 along -x.
    Camera& Eye(const Vector3f& position, const Vector3f& euler)
    {
        Camera& camera = MakeCamera(position);
        camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(euler);
        return camera;
    }
    // Null means the property was never set, which differs from set to zero. The light test needs
    // both: slot 4 must be missing, while unused slots below it must hold zeros.
    static const Vector4f* Global(const std::string& name)
    {
        const auto& vectors = GetGlobalProperties()->GetVectors();
        const auto found = vectors.find(FastPropertyName(name.c_str()));
        return found != vectors.end() ? &found->second : nullptr;
    }
    // Counts a missing child as 0, so a node with one child is counted correctly too.
    static int LeafCount(const TreePartitionNode* node)
    {
        return node == nullptr ? 0 : node->IsLeaf() ? 1 : LeafCount(node->left) + LeafCount(node->right);
    }

    // The last argument lands after the SubShader but inside the Shader braces, where a Dependency
    // line belongs. The vertex program is empty, as these tests never look at shader output.
    static std::string TreeShaderText(const char* name, const char* properties, const char* more)
    {
        return std::string("Shader \"") + name + "\" { Properties { " + properties +
               " } SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n"
               "#endif\n\" } } } } " +
               more + " }";
    }

    ScopedGraphicsCapsOverride m_Caps;
    Shader* m_Bark = nullptr;
    std::unique_ptr<TreeViewRenderer> m_Renderer;
};

TEST_F(TreeRendererTest, ThePartitionSplitsAtTheCentreOfThePositionsUntilLeavesHoldFiveHundred)
{
    struct Case {
        const char* name;
        std::vector<Vector3f> positions;
        int leaves;
        Vector3f normal;
        float splitX;  // world x of the split, for one split
        size_t left;   // trees of the left child, for one split
    };
    // 500 is the limit a leaf may hold, so 500 trees spread widely stay one leaf and 501 split.
    // 600 on one spot have no extent to split and must end as one oversized leaf instead of
    // recursing for ever.
    std::vector<Vector3f> spread, along, spot, lone, onPlane;
    for (int i = 0; i < 500; ++i)
        spread.push_back(Vector3f(0.1f + 0.0016f * float(i), 0, 0.5f + 0.0002f * float(i % 7)));
    // 250 trees between x 0.1 and 0.4 and 251 between 0.6 and 0.9.
    for (int i = 0; i < 501; ++i)
        along.push_back(Vector3f(i < 250 ? 0.1f + 0.0012f * float(i) : 0.6f + 0.0012f * float(i - 250), 0, 0.5f));
    for (int i = 0; i < 600; ++i)
        spot.push_back(Vector3f(0.3f, 0, 0.3f));
    for (int i = 0; i < 500; ++i)
        lone.push_back(Vector3f(0.2f, 0, 0.4f));
    // The single far tree tells the centre of the extent from the mean: (0.2 + 0.8) / 2 = 0.5
    // gives a split at 512, while the mean of the 501 positions is about 0.201, or world 206.
    lone.push_back(Vector3f(0.8f, 0, 0.4f));
    for (int i = 0; i < 500; ++i)
        onPlane.push_back(Vector3f(i % 2 == 0 ? 0.25f : 0.75f, 0, 0.4f));
    // The extent runs from 0.25 to 0.75, so this tree lies exactly on the plane at 512. The left
    // child is expected to hold 250, which puts the tree on the plane with the right one.
    onPlane.push_back(Vector3f(0.5f, 0, 0.4f));
    const Case cases[] = {
        {"500 trees", spread, 1, Vector3f(), 0, 0},
        {"501 along x", along, 2, Vector3f(1, 0, 0), 512.0f, 251},
        {"600 on one spot", spot, 1, Vector3f(), 0, 0},
        {"500 at 0.2 and one at 0.8", lone, 2, Vector3f(1, 0, 0), 512.0f, 1},
        {"one on the plane", onPlane, 2, Vector3f(1, 0, 0), 512.0f, 250},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainData& terrain = Forest(c.positions);
        Partition root(
            TreePartition::Build(terrain.GetTreeStore(), Vector3f(0, 0, 0), terrain.GetHeightmap().GetSize(), 500));
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(c.leaves, LeafCount(root.get()));
        if (c.leaves == 1)
            EXPECT_EQ(c.positions.size(), root->instances.size());
        else
        {
            // The plane satisfies normal · p + distance = 0, so a split at x = 512 is stored as
            // -512. The left child is the side the normal points to: of the 501 trees along x, it
            // gets the 251 with the larger x.
            EXPECT_EQ(c.normal, root->splitNormal);
            EXPECT_NEAR(-c.splitX, root->splitDistance, 1e-2f);
            EXPECT_EQ(c.left, root->left->instances.size());
            EXPECT_EQ(c.positions.size() - c.left, root->right->instances.size());
            // An inner node keeps no trees of its own; they all move down to the children.
            EXPECT_TRUE(root->instances.empty());
        }
    }
}

TEST_F(TreeRendererTest, TheRootBoundsHoldTheFirstBaseAndOutOfRangeTreesAreLeftOut)
{
    // The prototype's box lies wholly above its pivot (y 3..7).
    TerrainData& terrain = Forest({Vector3f(0.25f, 0.5f, 0.25f), Vector3f(0.5f, 0.5f, 0.5f)}, 1, 1,
                                  AABB(Vector3f(0, 5, 0), Vector3f(1, 2, 1)));
    // The store has one prototype, so index 7 refers to none. The tree stands at x = 768, well
    // outside the other two, so bounds that wrongly took it in would show it.
    AddTree(terrain, Vector3f(0.75f, 0, 0.75f), 7);
    const Vector3f size = terrain.GetHeightmap().GetSize();
    Partition root(TreePartition::Build(terrain.GetTreeStore(), Vector3f(0, 0, 0), size, 500));
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(std::vector<int>({0, 1}), root->instances);
    const Vector3f base = TreePartition::WorldPosition(Vector3f(0.25f, 0.5f, 0.25f), Vector3f(0, 0, 0), size);
    // The first tree's base is at y = 0.5 x 10 = 5 and its box spans 8 to 12. Bounds made from
    // boxes alone would start at 8 and miss the base.
    EXPECT_LE(root->bounds.GetMin().y, base.y);
    EXPECT_GE(root->bounds.GetMax().y, base.y + 7.0f - 1e-4f);
    EXPECT_LT(root->bounds.GetMax().x, 0.75f * size.x);

    // The renderer gives the out-of-range tree no renderer and never draws it.
    TreeViewRenderer& renderer = MakeRenderer(terrain);
    // -1 with a count of 0 marks a tree without renderers. Trees keep their index in the store, so
    // the third tree is still number 2 and is not skipped in the numbering.
    EXPECT_EQ(std::make_pair(-1, 0), renderer.GetInstanceRenderers(2));
    renderer.Render(Eye(Vector3f(700, 50, 700), Vector3f(30, 0, 0)), {}, 50, 500, 10, 0);
    for (int tree : renderer.GetMeshTrees())
        EXPECT_NE(2, tree);
}

TEST_F(TreeRendererTest, TheAtlasGivesEachPrototypeAStripWithinAPowerOfTwoWidth)
{
    std::vector<Rectf> areas;
    EXPECT_EQ(512, TreeImposterAtlas::ComputeLayout({0.5f, 2.0f}, areas));
    // The two strips take 128 and 256 texels plus one each, 386 in all, in a texture 512 wide. An
    // area is its share of 386, set in by one texel on either side: the first is 128 / 386 - 2 /
    // 512, about 0.328 wide.
    const float total = 129.0f + 257.0f;
    ASSERT_EQ(2u, areas.size());
    EXPECT_NEAR(1.0f / 512.0f, areas[0].x, 1e-6f);
    EXPECT_NEAR(128.0f / total - 2.0f / 512.0f, areas[0].width, 1e-6f);
    EXPECT_NEAR(128.0f / total + 1.0f / 512.0f, areas[1].x, 1e-6f);
    EXPECT_NEAR(256.0f / total - 2.0f / 512.0f, areas[1].width, 1e-6f);
    EXPECT_EQ(0.0f, areas[1].y);
    EXPECT_EQ(1.0f, areas[1].height);
    EXPECT_EQ(256, TreeImposterAtlas::ComputeLayout({1.0f}, areas));
    // Twenty prototypes still get 2048, half of what the fixture's 4096 limit would allow.
    EXPECT_EQ(2048, TreeImposterAtlas::ComputeLayout(std::vector<float>(20, 1.0f), areas));
}

TEST_F(TreeRendererTest, TheAtlasRedrawsOnATenthOfADegreeAndSquashesBillboardsSeenFromAbove)
{
    TerrainData& terrain = Forest({Vector3f(0.5f, 0, 0.5f)});
    TreeImposterAtlas atlas(terrain.GetTreeStore());
    ASSERT_TRUE(atlas.IsSupported());
    ASSERT_NE(nullptr, atlas.GetTexture());
    Camera& camera = Eye(Vector3f(0, 10, 0), Vector3f(10, 0, 0));
    atlas.Refresh(camera);
    EXPECT_EQ(1, atlas.GetRedrawCount());
    // Turning 0.06 degrees a frame: the turn since the last drawing reaches 0.1 every other frame.
    std::vector<int> redraws;
    for (int frame = 1; frame <= 4; ++frame)
    {
        camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(
            Vector3f(10, 0.06f * float(frame), 0));
        atlas.Refresh(camera);
        redraws.push_back(atlas.GetRedrawCount());
    }
    // The turn is measured from the angle last drawn, not from the previous frame: 0.06 is too
    // little, 0.12 redraws, 0.18 is again just 0.06 on, and 0.24 redraws. Measured frame by frame,
    // a slow turn would never refresh the atlas.
    EXPECT_EQ(std::vector<int>({1, 2, 2, 3}), redraws);

    const struct {
        float pitch, squash;
    } pitches[] = {{30, 0.1f}, {65, 0.5f}, {90, 1.0f}};
    for (const auto& p : pitches)
    {
        camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(p.pitch, 0, 0));
        atlas.Refresh(camera);
        float cosTerm = 0, squash = 0;
        atlas.GetViewFactors(cosTerm, squash);
        EXPECT_NEAR(p.squash, squash, 1e-3f) << p.pitch;
        if (p.pitch == 30)
        {
            // 0.134 is 1 - cos(30°) = 1 - 0.866.
            EXPECT_NEAR(0.134f, cosTerm, 1e-3f);
        }
        // The atlas is no longer the target once it is drawn.
        EXPECT_EQ(nullptr, RenderTexture::GetActive());
        // The collection of shadow casters goes by the current camera, so drawing the atlas must
        // not leave one set.
        EXPECT_EQ(nullptr, GetRenderManager().GetCurrentCamera());
    }
}

TEST_F(TreeRendererTest, TheDistancesFollowTheBillboardStartTheFadeAndRenderTextureSupport)
{
    // Distances are compared squared. The fade is cut to the room between billboard start and far
    // distance and never falls below 0: a start of 800 is pulled back to 500, which leaves no
    // fade. Without render textures trees end where billboards would begin, so 50 becomes the far
    // distance.
    struct Case {
        float billboard, far, fade;
        bool renderTextures;
        float farSq, fadeLength, fadeEndSq;
    } cases[] = {
        {50, 500, 10, true, 500 * 500, 10, 60 * 60},    {50, 500, 200, true, 500 * 500, 200, 250 * 250},
        {50, 500, -5, true, 500 * 500, 0, 50 * 50},     {800, 500, 10, true, 500 * 500, 0, 500 * 500},
        {50, 500, 10, false, 50 * 50, 0, 50 * 50},
    };
    TerrainData& terrain = Forest({Vector3f(0.5f, 0, 0.5f)});
    Camera& camera = Eye(Vector3f(500, 20, 400), Vector3f(10, 0, 0));
    for (const Case& c : cases)
    {
        // Set before the renderer is made, and each case makes a new one, so no atlas from an
        // earlier case is carried over.
        m_Caps.Caps().hasRenderToTexture = c.renderTextures;
        TreeViewRenderer& renderer = MakeRenderer(terrain);
        renderer.Render(camera, {}, c.billboard, c.far, c.fade, 0);
        EXPECT_FLOAT_EQ(c.farSq, renderer.GetFarDistanceSq()) << c.billboard << " " << c.fade;
        EXPECT_FLOAT_EQ(c.fadeLength, renderer.GetFadeLength()) << c.billboard << " " << c.fade;
        EXPECT_FLOAT_EQ(c.fadeEndSq, renderer.GetFadeEndSq()) << c.billboard << " " << c.fade;
        EXPECT_EQ(c.renderTextures, renderer.GetImposter()->IsSupported());
        // Without render textures there is no atlas, billboard mesh or billboard parameter.
        if (!c.renderTextures)
        {
            EXPECT_EQ(nullptr, renderer.GetImposter()->GetTexture());
            EXPECT_EQ(nullptr, renderer.GetCloseBillboardMesh());
            EXPECT_TRUE(renderer.GetVisibleBatches().empty());
            EXPECT_TRUE(renderer.GetBillboardBlock().GetProperties().empty());
        }
    }
}

TEST_F(TreeRendererTest, TreesNearTheCameraAreMeshesThatFadeAndFartherOnesBillboardsByHorizontalDistance)
{
    // Trees 10, 55, 60 and 100 units east of a camera 1000 units above the ground.
    const float cx = 400, cz = 400;
    // Dividing by 1024, a power of two, is exact here, so the tree at 60 sits exactly on the end
    // of the fade (50 + 10). It is expected among the billboards, which makes that end exclusive
    // for meshes.
    std::vector<Vector3f> positions;
    for (float d : {10.0f, 55.0f, 60.0f, 100.0f})
        positions.push_back(Vector3f((cx + d) / 1024.0f, 0, cz / 1024.0f));
    TerrainData& terrain = Forest(positions);
    TreeViewRenderer& renderer = MakeRenderer(terrain);
    // At a height of 1000 every tree is farther than the far distance of 500 in a straight line;
    // they are drawn because height does not count.
    Camera& camera = Eye(Vector3f(cx, 1000, cz), Vector3f(90, 0, 0));
    renderer.Render(camera, {}, 50, 500, 10, 3);

    EXPECT_EQ(std::vector<int>({0, 1}), renderer.GetMeshTrees());
    // Far to near.
    EXPECT_EQ(std::vector<int>({3, 2}), renderer.GetCloseBillboards());
    ASSERT_NE(nullptr, renderer.GetCloseBillboardMesh());
    EXPECT_EQ(8u, renderer.GetCloseBillboardMesh()->GetVertexCount());

    const struct {
        int tree;
        bool shadows;
        // The tree at 10 is before the fade and keeps full size and shadows. The one at 55 is
        // halfway through the band from 50 to 60, so its squash is near one half and it neither
        // casts nor receives shadows.
        float squash;
    } expected[] = {{0, true, 1.0f}, {1, false, 0.52f}};
    for (const auto& e : expected)
    {
        TreeMeshIntermediateRenderer* mesh = renderer.GetMeshRenderer(renderer.GetInstanceRenderers(e.tree).first);
        EXPECT_EQ(3, mesh->GetLayer());
        EXPECT_EQ(e.shadows, mesh->GetCastShadows()) << e.tree;
        EXPECT_EQ(e.shadows, mesh->GetReceiveShadows()) << e.tree;
        ASSERT_NE(nullptr, mesh->GetCustomProperties());
        const float* squash = mesh->GetCustomProperties()->GetFloat(GetShaderPropertyID("_SquashAmount"));
        ASSERT_NE(nullptr, squash);
        EXPECT_NEAR(e.squash, *squash, 1e-4f) << e.tree;
    }
    dynamic_array<RendererNode> nodes(kMemTempAlloc);
    dynamic_array<AABB> bounds(kMemTempAlloc);
    renderer.AppendMeshTreeRenderers(nodes, bounds);
    ASSERT_EQ(2u, nodes.size());
    ASSERT_EQ(2u, bounds.size());
    // Nodes and bounds run in parallel, in the order of the mesh trees, so entry 1 belongs to the
    // tree at 55.
    EXPECT_EQ(renderer.GetMeshRenderer(0), nodes[0].renderer);
    EXPECT_NEAR(cx + 55, bounds[1].GetCenter().x, 1e-3f);
}

TEST_F(TreeRendererTest, AFarLeafIsOneBatchWhoseOrderChangesWithTheCameraCellAndGoesWhenUnseen)
{
    std::vector<Vector3f> positions;
    for (int i = 0; i < 20; ++i)
        positions.push_back(Vector3f(0.5f + 0.002f * float(i % 5), 0, 0.5f + 0.002f * float(i / 5)));
    TerrainData& terrain = Forest(positions);
    TreeViewRenderer& renderer = MakeRenderer(terrain);
    // Twenty trees fit in one leaf, so the root is that leaf. The reference stays good across the
    // renders below because nothing rebuilds the partition.
    const TreePartitionNode& leaf = *renderer.GetRoot();
    // 200 units south of the trees, looking north.
    Camera& camera = Eye(Vector3f(515, 30, 312), Vector3f(5, 0, 0));
    renderer.Render(camera, {}, 50, 500, 10, 0);
    ASSERT_EQ(1u, renderer.GetVisibleBatches().size());
    ASSERT_NE(nullptr, leaf.batchMesh);
    EXPECT_EQ(80u, leaf.batchMesh->GetVertexCount());
    // The cells form a 3 x 3 grid around the leaf, numbered by rows with the middle as 4: south of
    // it is 7, east is 5.
    EXPECT_EQ(7, leaf.lastSortCell);
    // Kept to show that a change of cell reuses the mesh: a new triangle order is written over the
    // same 20 x 4 vertices.
    Mesh* batch = leaf.batchMesh;
    std::vector<uint32_t> before;
    batch->GetTriangles(before, 0);

    // Standing above the leaf (cell 4) would bring it into mesh range; east of it, cell 5.
    camera.GetGameObject()->QueryComponent<Transform>()->SetLocalPosition(Vector3f(720, 30, 515));
    camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(5, 270, 0));
    renderer.Render(camera, {}, 50, 500, 10, 0);
    EXPECT_EQ(batch, leaf.batchMesh) << "the vertices stay, only the order changes";
    EXPECT_EQ(5, leaf.lastSortCell);
    std::vector<uint32_t> after;
    batch->GetTriangles(after, 0);
    EXPECT_NE(before, after);

    // Looking away for one frame drops the batch; seen again, it is built anew.
    camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(5, 90, 0));
    renderer.Render(camera, {}, 50, 500, 10, 0);
    EXPECT_TRUE(renderer.GetVisibleBatches().empty());
    EXPECT_EQ(nullptr, leaf.batchMesh);
    camera.GetGameObject()->QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(5, 270, 0));
    renderer.Render(camera, {}, 50, 500, 10, 0);
    ASSERT_NE(nullptr, leaf.batchMesh);
    EXPECT_EQ(80u, leaf.batchMesh->GetVertexCount());
    EXPECT_EQ(5, leaf.lastSortCell);
}

TEST_F(TreeRendererTest, WindBendsAMeshTreeWithItAndItsValuesFollowTheTree)
{
    // A steady wind of strength 2 blowing along +x, without turbulence.
    GameObject& zoneObject = NewObject();
    // A yaw of 90 degrees turns the zone's forward axis from +z to +x.
    zoneObject.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    const ForceZoneSettings settings = {0, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    ForceZoneNode zone = {nullptr, nullptr, zoneObject.QueryComponent<Transform>(), &settings};
    AddForceZone(zone);

    TerrainData& terrain = Forest({Vector3f(0.5f, 0, 0.5f)});
    // The tree is changed before the renderer is built, so no rebuild is needed for its scale and
    // colours to count.
    TreeInstance& tree = terrain.GetTreeStore().GetInstances()[0];
    tree.widthScale = 1.5f;
    tree.heightScale = 2.0f;
    tree.color = ColorRGBA32(255, 127, 255, 255);
    tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
    m_Renderer.reset(new TreeViewRenderer(terrain.GetTreeStore(), Vector3f(0, 0, 0), 3));
    m_Renderer->Render(Eye(Vector3f(512, 20, 490), Vector3f(10, 0, 0)), {}, 50, 500, 10, 0);
    // The zone points to the settings on this stack and to an object of this world. It is removed
    // before the first ASSERT, since a failing one returns at once and would leave the zone
    // registered with dead pointers.
    RemoveForceZone(zone);

    ASSERT_EQ(std::vector<int>({0}), m_Renderer->GetMeshTrees());
    TreeMeshIntermediateRenderer& renderer = *m_Renderer->GetMeshRenderer(0);
    EXPECT_EQ(254, renderer.GetLightmapIndex()) << "a lightmapped terrain's trees";
    const MaterialPropertyList& values = *renderer.GetCustomProperties();
    const float* bend = values.Find(GetShaderPropertyID("_TerrainEngineBendTree"), 4, 4);
    ASSERT_NE(nullptr, bend);
    Matrix4x4f matrix;
    std::memcpy(matrix.GetPtr(), bend, sizeof(float) * 16);
    // Bent 7 x 2 degrees over toward +x.
    const Vector3f up = matrix.MultiplyVector3(Vector3f(0, 1, 0));
    // 14 degrees in radians: the tip moves sin 14° = 0.242 toward +x and stays at cos 14° = 0.970
    // in height.
    const float angle = 14.0f * 0.017453292f;
    EXPECT_NEAR(std::sin(angle), up.x, 1e-4f);
    EXPECT_NEAR(std::cos(angle), up.y, 1e-4f);
    EXPECT_NEAR(0.0f, up.z, 1e-4f);
    const float* wind = values.GetVector(GetShaderPropertyID("_Wind"));
    ASSERT_NE(nullptr, wind);
    EXPECT_NEAR(2.0f, wind[0], 1e-5f);
    EXPECT_NEAR(0.0f, wind[3], 1e-5f);
    const float* scale = values.GetVector(GetShaderPropertyID("_Scale"));
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ(std::vector<float>({1.5f, 2.0f, 1.5f, 1.0f}), std::vector<float>(scale, scale + 4));
    ColorRGBA color;
    ASSERT_TRUE(values.GetColor(GetShaderPropertyID("_Color"), color));
    // The tint is colour x (lightmap colour + 1) >> 8 per channel.
    EXPECT_NEAR(127.0f / 255.0f, color.g, 1e-5f);
    EXPECT_NEAR(1.0f, color.r, 1e-5f);
}

TEST_F(TreeRendererTest, ALeafOfTreesOnOneSpotIsDrawnInBatchesOf16383Trees)
{
    // Sharing one spot, the trees cannot be split, so a single leaf must hold all 16483 and the
    // batching has to divide them.
    TerrainData& terrain = Forest(std::vector<Vector3f>(16383 + 100, Vector3f(0.5f, 0, 0.5f)));
    TreeViewRenderer& renderer = MakeRenderer(terrain);
    const TreePartitionNode& leaf = *renderer.GetRoot();
    ASSERT_TRUE(leaf.IsLeaf());
    Camera& camera = Eye(Vector3f(512, 30, 312), Vector3f(5, 0, 0));
    renderer.Render(camera, {}, 50, 500, 10, 0);
    ASSERT_NE(nullptr, leaf.batchMesh);
    // 16383 trees x 4 vertices = 65532, which 16-bit indices can address. The remaining 100 trees
    // give 400 vertices and 600 indices.
    EXPECT_EQ(65532u, leaf.batchMesh->GetVertexCount());
    ASSERT_EQ(1u, leaf.moreBatchMeshes.size());
    EXPECT_EQ(400u, leaf.moreBatchMeshes[0]->GetVertexCount());
    std::vector<uint32_t> triangles;
    leaf.moreBatchMeshes[0]->GetTriangles(triangles, 0);
    EXPECT_EQ(600u, triangles.size());
    // Indices start again at 0 in each batch mesh, so the largest is 399 and not one offset by the
    // first batch.
    EXPECT_EQ(399u, *std::max_element(triangles.begin(), triangles.end()));
    EXPECT_EQ(2u, camera.GetIntermediateRenderers().GetCount()) << "one draw per batch";
}

TEST_F(TreeRendererTest, OnlyTheFirstFourDirectionalLightsReachTheTreeShaders)
{
    TerrainData& terrain = Forest({Vector3f(0.5f, 0, 0.5f)});
    TreeViewRenderer& renderer = MakeRenderer(terrain);
    Camera& camera = Eye(Vector3f(500, 20, 400), Vector3f(10, 0, 0));
    std::vector<Light*> lights;
    for (int i = 0; i < 6; ++i)
    {
        GameObject& object = NewObject();
        object.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(90, 0, 0));
        Light& light = Add<Light>(object);
        light.SetType(kLightDirectional);
        // The red channel differs per light, from 0.1 to 0.6, so the check shows which light
        // landed in which slot.
        light.SetColor(ColorRGBA(0.1f * float(i + 1), 0.5f, 0.5f, 1));
        lights.push_back(&light);
    }
    renderer.Render(camera, lights, 50, 500, 10, 0);
    for (int i = 0; i < 4; ++i)
    {
        const Vector4f* colour = Global("_TerrainTreeLightColors" + std::to_string(i));
        const Vector4f* direction = Global("_TerrainTreeLightDirections" + std::to_string(i));
        ASSERT_NE(nullptr, colour);
        ASSERT_NE(nullptr, direction);
        EXPECT_NEAR(0.1f * float(i + 1) * lights[size_t(i)]->GetIntensity(), colour->x, 1e-5f);
        // A light pointing straight down shines from above.
        EXPECT_NEAR(1.0f, direction->y, 1e-5f);
    }
    EXPECT_EQ(nullptr, Global("_TerrainTreeLightColors4"));

    // Global properties outlive a render, so slots without a light must be overwritten; otherwise
    // the lights of the previous call would go on shining on the trees.
    renderer.Render(camera, {lights[0]}, 50, 500, 10, 0);
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_EQ(Vector4f(0, 0, 0, 0), *Global("_TerrainTreeLightColors" + std::to_string(i)));
        EXPECT_NEAR(1.0f, Global("_TerrainTreeLightDirections" + std::to_string(i))->y, 1e-5f);
    }
}

TEST_F(TreeRendererTest, ATreeGetsOneRendererPerSubMeshThatHasAMaterialAndRebuildsMakeThemAnew)
{
    TerrainData& terrain = Forest({Vector3f(0.5f, 0, 0.5f), Vector3f(0.6f, 0, 0.5f)}, 2, 3);
    TreeViewRenderer& renderer = MakeRenderer(terrain);
    // The pair is the first renderer's index and the count. With 2 sub-meshes and 3 materials a
    // tree gets 2 renderers, the third material having no sub-mesh, so the second tree starts at 2
    // and renderer 3 is its second sub-mesh.
    EXPECT_EQ(std::make_pair(0, 2), renderer.GetInstanceRenderers(0));
    EXPECT_EQ(std::make_pair(2, 2), renderer.GetInstanceRenderers(1));
    EXPECT_EQ(1, renderer.GetMeshRenderer(3)->GetSubsetIndex());
    AddTree(terrain, Vector3f(0.7f, 0, 0.5f), 0);
    renderer.Rebuild();
    EXPECT_EQ(6u, renderer.GetMeshRendererCount());
    // The root is fetched again after the rebuild, because a node taken before it may no longer
    // exist.
    EXPECT_EQ(3u, renderer.GetRoot()->instances.size());
}

TEST_F(TreeRendererTest, TheManagerHandsTheCurrentCamerasMeshTreesToTheCasterCulling)
{
    TerrainData& terrain = Forest({Vector3f(0.5f, 0, 0.5f), Vector3f(0.51f, 0, 0.5f), Vector3f(0.9f, 0, 0.9f)});
    SceneTerrain& placed = PlaceTerrain(terrain, Vector3f(0, 0, 0));
    Camera& camera = Eye(Vector3f(512, 20, 490), Vector3f(10, 0, 0));
    // Culling comes first: it prepares the terrain's tree renderer for this camera. The collection
    // takes no camera argument and finds its trees through the current camera set next.
    Manager().CullTerrains(camera, ~0u);
    GetRenderManager().SetCurrentCamera(&camera);
    dynamic_array<RendererNode> nodes(kMemTempAlloc);
    dynamic_array<AABB> bounds(kMemTempAlloc);
    Manager().CollectTreeShadowCasters(nodes, bounds);
    // The two trees near the camera; the far one is a billboard.
    ASSERT_EQ(2u, nodes.size());
    EXPECT_EQ(2u, bounds.size());
    EXPECT_EQ(placed.renderers.front().treeRenderer->GetMeshRenderer(0), nodes[0].renderer);
    // A terrain that draws no trees hands over none.
    placed.renderFlags = kTerrainDrawHeightmap;
    nodes.clear();
    bounds.clear();
    Manager().CollectTreeShadowCasters(nodes, bounds);
    EXPECT_TRUE(nodes.empty());
    // The camera belongs to this world and goes with it in TearDown, so the manager must not keep
    // pointing to it.
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST(BumpBlockPool, AllocationsAreAlignedAndFillBlocksBeforeANewOne)
{
    BumpBlockPool pool(64, kMemTerrain);
    EXPECT_EQ(0u, pool.GetBlockCount());
    uint8_t* a = static_cast<uint8_t*>(pool.Allocate(3, 1));
    uint8_t* b = static_cast<uint8_t*>(pool.Allocate(8, 8));
    EXPECT_EQ(1u, pool.GetBlockCount());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) % 8);
    // The 3 bytes end at offset 3 and an alignment of 8 moves the next start to 8, so the second
    // request ends at 16.
    EXPECT_EQ(a + 8, b);
    // 16 + 60 = 76 exceeds the block's 64 bytes, so a second block is opened.
    pool.Allocate(60, 4);
    EXPECT_EQ(2u, pool.GetBlockCount());
    // A request larger than a block gets a block of its own size.
    uint8_t* big = static_cast<uint8_t*>(pool.Allocate(200, 16));
    // Writes the whole range, so a block smaller than the request would be overrun here and show
    // under a memory checker.
    std::memset(big, 0xAB, 200);
    EXPECT_EQ(3u, pool.GetBlockCount());
    // Reset(false) keeps one block for reuse and Reset(true) gives back all of them. Either way,
    // pointers handed out before must no longer be used.
    pool.Reset(false);
    EXPECT_EQ(1u, pool.GetBlockCount());
    EXPECT_EQ(a, pool.Allocate(3, 1)) << "the first block starts over";
    pool.Reset(true);
    EXPECT_EQ(0u, pool.GetBlockCount());
}

}  // namespace
