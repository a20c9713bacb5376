// The tree store and the Tree component: run-time prototypes from prefabs (dimensions, private
// material copies, colours and cutoffs, the billboard copy), what a broken prefab logs and keeps,
// the repair of the instance list, and the wind the Tree component gives its mesh renderer.
#include <cmath>
#include <string>

#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/MaterialPropertyList.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Builds small prefabs and terrains in memory, rebuilds or repairs the tree store or sends a
// render message, and compares records, log text and property blocks with worked numbers. The
// store tests share a fixture that makes shaders, prefabs and a terrain's prototype list, and each
// calls RebuildPrototypes or RepairInstances itself. A LogCapture opened just before that call
// keeps setup reports out of the expected messages. The component tests use the plain terrain
// fixture and drive Tree through kOnWillRenderObject, reading the wind back from the renderer's
// block.
const char* const kProgram =
    "SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n\" } } } }";

// Joins the parts in the order name, properties, kProgram, extra text. `more` lands after the
// SubShader but inside the Shader braces, which is where a Dependency line belongs. The name and
// properties are pasted in unescaped, so quotes in them must already be valid shader text.
std::string TreeShaderText(const char* name, const char* properties, const char* more)
{
    return std::string("Shader \"") + name + "\" { Properties { " + properties + " } " + kProgram + " " + more + " }";
}

class TreeStoreTest : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        StartShadersOnce();
        // The name here has to match the Dependency string of the next shader exactly, because
        // that string is the link from the bark shader to its billboard shader.
        m_Billboard = MakeShader(TreeShaderText("Tree Billboard", "", ""));
        // The colour and cutoff defaults are the source of the numbers the first test expects:
        // base colour (0.5, 0.25, 1, 1), and 0.5 / 0.25 = 2 for halfOverCutoff. Changing them here
        // means changing them there.
        m_TreeShader = MakeShader(TreeShaderText(
            "Tree Bark", "_Color (\"Color\", Color) = (0.5, 0.25, 1, 1) _Cutoff (\"Cutoff\", Float) = 0.25",
            "Dependency \"BillboardShader\" = \"Tree Billboard\""));
        // Lacks all three things the store looks for, the colour, the cutoff and the billboard
        // dependency, so a material on it takes the fallback path.
        m_PlainShader = MakeShader(TreeShaderText("Plain", "", ""));
    }

    /// A prefab with a mesh filter (a mesh with the bounds) and a mesh renderer with the materials.
    GameObject& MakePrefab(const char* name, const AABB& bounds, const std::vector<Material*>& materials)
    {
        Mesh& mesh = NewMesh();
        mesh.SetBounds(bounds);
        MeshRenderer& renderer = NewMeshRenderer(&mesh);
        GameObject& prefab = *renderer.GetGameObject();
        prefab.SetName(name);
        // The slots are sized before the loop fills them by index. A null material is stored as
        // instance ID 0, which leaves its slot present but empty; the Birch prefab relies on this.
        renderer.SetMaterialCount(int(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer.SetMaterialRaw(PPtr<Material>(materials[i] != nullptr ? materials[i]->GetInstanceID() : 0),
                                    int(i));
        return prefab;
    }

    // Adds one prototype per prefab in the given order, so index i in a test's list is prototype
    // index i. A null prefab still takes up a place, with instance ID 0. The runtime records are
    // not built here; a test that needs them calls RebuildPrototypes.
    TerrainData& MakeTerrainWithPrefabs(const std::vector<GameObject*>& prefabs)
    {
        TerrainData& terrain = Make<TerrainData>();
        // The missing-prefab report quotes this name, so the broken prefab test depends on it.
        terrain.SetName("Forest");
        for (GameObject* prefab : prefabs)
        {
            TreePrototype prototype;
            prototype.prefab = PPtr<GameObject>(prefab != nullptr ? prefab->GetInstanceID() : 0);
            prototype.bendFactor = 0.75f;
            terrain.GetTreeStore().GetTreePrototypes().push_back(prototype);
        }
        return terrain;
    }

    Shader* m_Billboard = nullptr;
    Shader* m_TreeShader = nullptr;
    Shader* m_PlainShader = nullptr;
};

TEST_F(TreeStoreTest, APrototypeTakesItsPrefabsMeshMaterialsAndDimensions)
{
    Material* bark = MakeMaterial(m_TreeShader);
    // Centre y 5 and half-height 5 put the box from y = 0 to y = 10, standing on the ground.
    GameObject& prefab = MakePrefab("Oak", AABB(Vector3f(0, 5, 0), Vector3f(2, 5, 3)), {bark});
    TerrainData& terrain = MakeTerrainWithPrefabs({&prefab});
    GameObject& user = NewListener("Terrain");
    terrain.AddUser(user);
    LogCapture log;
    terrain.GetTreeStore().RebuildPrototypes();
    EXPECT_EQ(0u, log.Count()) << ::testing::PrintToString(log.GetMessages());
    EXPECT_EQ(std::vector<std::string>{"Terrain 8"}, TerrainEvents()) << "a rebuild tells the users";

    ASSERT_EQ(1u, terrain.GetTreeStore().GetPrototypes().size());
    const TreeRuntimePrototype& oak = *terrain.GetTreeStore().GetPrototypes()[0];
    EXPECT_EQ(prefab.GetInstanceID(), oak.prefab.GetInstanceID());
    EXPECT_NE(0, oak.mesh.GetInstanceID());
    // The box is 2 * 5 = 10 high and its top is at 5 + 5 = 10, so both heights agree for this
    // prefab. The crown width of 5.7 is 1.9 times 3, the larger horizontal half-size, and the
    // aspect is that width over the height: 5.7 / 10 = 0.57.
    EXPECT_FLOAT_EQ(10.0f, oak.boxHeight);
    EXPECT_FLOAT_EQ(10.0f, oak.topHeight);
    EXPECT_FLOAT_EQ(5.7f, oak.crownWidth);
    EXPECT_FLOAT_EQ(0.57f, oak.crownAspect);
    EXPECT_EQ(0.75f, oak.bendFactor);
    ASSERT_EQ(1u, oak.materials.size());
    EXPECT_FLOAT_EQ(2.0f, oak.halfOverCutoff[0]) << "0.5 / a cutoff of 0.25";
    EXPECT_EQ(ColorRGBA(0.5f, 0.25f, 1, 1), oak.baseColors[0]);
    ASSERT_NE(nullptr, oak.materials[0]);
    // The prefab's own material must not be the one in the record, since a rebuild destroys the
    // record's materials and would take a shared asset with them.
    EXPECT_NE(bark, oak.materials[0]) << "a private copy";
    EXPECT_EQ(13, oak.materials[0]->GetHideFlags());
    EXPECT_EQ(m_TreeShader, oak.materials[0]->GetShader());
    ASSERT_NE(nullptr, oak.atlasMaterials[0]);
    EXPECT_EQ(13, oak.atlasMaterials[0]->GetHideFlags());
    // The atlas copy has moved to the shader named by the bark shader's dependency, while the copy
    // in `materials` stays on the bark shader.
    EXPECT_EQ(m_Billboard, oak.atlasMaterials[0]->GetShader());

    // A rebuild destroys the copies it made before.
    const int32_t oldCopy = oak.materials[0]->GetInstanceID();
    // The old copy is followed by its instance ID, because after the rebuild neither its pointer
    // nor the `oak` reference may be relied on. A failed lookup shows that the object itself is
    // gone, not merely replaced in the record.
    terrain.GetTreeStore().RebuildPrototypes();
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(oldCopy));
}

TEST_F(TreeStoreTest, MaterialsWithoutColourCutoffOrBillboardShaderGetTheDefaultsAndAWarning)
{
    Material* plain = MakeMaterial(m_PlainShader);
    GameObject& prefab = MakePrefab("Bush", AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)), {plain});
    TerrainData& terrain = MakeTerrainWithPrefabs({&prefab});
    LogCapture log;
    terrain.GetTreeStore().RebuildPrototypes();
    // One warning covers the whole prefab, and the record is still filled in with defaults rather
    // than dropped.
    EXPECT_EQ(std::vector<std::string>{"The tree Bush must use the Nature/Soft Occlusion shader. Otherwise "
                                       "billboarding/lighting will not work correctly."},
              log.GetMessages());
    const TreeRuntimePrototype& bush = *terrain.GetTreeStore().GetPrototypes()[0];
    // A factor of 1 is what a cutoff of 0.5 would give (0.5 / 0.5), and white leaves a multiplied
    // colour unchanged.
    EXPECT_EQ(1.0f, bush.halfOverCutoff[0]);
    EXPECT_EQ(ColorRGBA(1, 1, 1, 1), bush.baseColors[0]);
    ASSERT_NE(nullptr, bush.atlasMaterials[0]);
    EXPECT_EQ(m_PlainShader, bush.atlasMaterials[0]->GetShader()) << "the atlas copy keeps its shader";
}

TEST_F(TreeStoreTest, ABrokenPrefabIsLoggedAndItsPrototypeKeepsWhatItHas)
{
    Material* bark = MakeMaterial(m_TreeShader);
    // The first slot holds a good material and the second is empty, so the test shows that a
    // single gap rejects the whole list.
    GameObject& missingMaterial = MakePrefab("Birch", AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)), {bark, nullptr});
    GameObject& noRenderer = NewObject();
    noRenderer.SetName("Stump");
    TerrainData& terrain = MakeTerrainWithPrefabs({&missingMaterial, nullptr, &noRenderer});
    LogCapture log;
    terrain.GetTreeStore().RebuildPrototypes();
    // The reports come in prototype order, one per broken entry, so a failure does not stop the
    // entries after it from being processed.
    const std::vector<std::string> expected = {
        "The tree Birch couldn't be instanced because one of the materials is missing",
        "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the Forest asset in "
        "a scene and make it reference only tree prefabs that exist.",
        "The tree Stump couldn't be instanced because the prefab contains no valid mesh renderer"};
    EXPECT_EQ(expected, log.GetMessages());
    const std::vector<TreeRuntimePrototype*>& prototypes = terrain.GetTreeStore().GetPrototypes();
    // Every prototype keeps a record even when its prefab is unusable. Dropping one would shift
    // those behind it, and instances refer to prototypes by index.
    ASSERT_EQ(3u, prototypes.size());
    EXPECT_NE(0, prototypes[0]->mesh.GetInstanceID()) << "the mesh stays";
    // The valid bark material is not kept either. The per-material arrays stay empty together, so
    // code that walks them in step never finds one longer than another.
    EXPECT_TRUE(prototypes[0]->materials.empty());
    EXPECT_TRUE(prototypes[0]->halfOverCutoff.empty());
    EXPECT_EQ(0, prototypes[1]->mesh.GetInstanceID());
    EXPECT_EQ(0, prototypes[2]->mesh.GetInstanceID());
    EXPECT_EQ(1.0f, prototypes[2]->boxHeight) << "a fresh record's dimensions";
}

TEST_F(TreeStoreTest, RepairingRemovesInstancesOfMissingPrototypesAndClampsPositions)
{
    // Two prototypes without prefabs are enough, because an instance is judged by its index alone:
    // 0 and 1 are valid, whatever the prototype points to.
    TerrainData& terrain = MakeTerrainWithPrefabs({nullptr, nullptr});
    struct Placed {
        int index;
        // The two neighbouring entries with index 7 would expose a removal loop that skips the
        // element moving into a freed place. The two valid entries sit between bad ones and carry
        // coordinates on both sides of the 0 to 1 range.
        Vector3f position;
    } placed[] = {{7, Vector3f(0.5f, 0.5f, 0.5f)}, {0, Vector3f(-0.2f, 0.5f, 1.3f)}, {7, Vector3f()},
                  {7, Vector3f()}, {9, Vector3f()}, {1, Vector3f(2, -1, 0.25f)}, {-1, Vector3f()}};
    for (const Placed& p : placed)
    {
        TreeInstance instance;
        instance.index = p.index;
        instance.position = p.position;
        terrain.GetTreeStore().GetInstances().push_back(instance);
    }
    LogCapture log;
    terrain.GetTreeStore().RepairInstances();
    // Each bad index is reported once although 7 occurs three times, and the reports are in
    // ascending order, not in the order met (7, 9, -1).
    const std::vector<std::string> expected = {"Tree removed: invalid prototype index -1",
                                               "Tree removed: invalid prototype index 7",
                                               "Tree removed: invalid prototype index 9"};
    EXPECT_EQ(expected, log.GetMessages());
    const dynamic_array<TreeInstance>& kept = terrain.GetTreeStore().GetInstances();
    // The survivors keep their relative order. Each coordinate is clamped to 0..1 on its own:
    // (-0.2, 0.5, 1.3) becomes (0, 0.5, 1), and (2, -1, 0.25) becomes (1, 0, 0.25).
    ASSERT_EQ(2u, kept.size());
    EXPECT_EQ(0, kept[0].index);
    EXPECT_EQ(Vector3f(0, 0.5f, 1), kept[0].position);
    EXPECT_EQ(1, kept[1].index);
    EXPECT_EQ(Vector3f(1, 0, 0.25f), kept[1].position);
}

TEST_F(TreeStoreTest, AnInstanceWithAnOutOfRangeIndexHasNoPrototype)
{
    TerrainData& terrain = MakeTerrainWithPrefabs({nullptr, nullptr});
    // Both prefabs are missing, so the rebuild reports them; the capture keeps that off the
    // console and the text is not checked.
    LogCapture log;
    terrain.GetTreeStore().RebuildPrototypes();
    TreeInstance instance;
    // One index below the range, the first one past the two records, and one far beyond them.
    for (int index : {-1, 2, 1 << 30})
    {
        instance.index = index;
        EXPECT_EQ(nullptr, terrain.GetTreeStore().GetPrototypeOf(instance)) << index;
    }
    instance.index = 1;
    // A record exists for a prototype with a missing prefab too, so the valid index gives that
    // record and not null.
    EXPECT_EQ(terrain.GetTreeStore().GetPrototypes()[1], terrain.GetTreeStore().GetPrototypeOf(instance));
}

using TreeComponentTest = TerrainTest;

TEST_F(TreeComponentTest, ATreeOnAMeshRendererLeavesOnlyTheWindInItsBlock)
{
    MeshRenderer& renderer = NewMeshRenderer(&NewQuadStrip(1));
    GameObject& gameObject = *renderer.GetGameObject();
    Tree& tree = Add<Tree>(gameObject);
    EXPECT_EQ(16, gameObject.GetSupportedMessages() & 16) << "its renderer asks for OnWillRenderObject";
    const float other[4] = {1, 2, 3, 4};
    // The extra vector goes in before the message, so its absence afterwards shows that Tree
    // clears the block before writing the wind.
    renderer.GetPropertyBlockForAnimation().AddVector(GetShaderPropertyID("_Other"), other);
    gameObject.SendEngineMessage(kOnWillRenderObject);
    const MaterialPropertyList& block = renderer.GetPropertyBlockForAnimation();
    ASSERT_EQ(1u, block.GetProperties().size());
    EXPECT_STREQ("_Wind", GetShaderPropertyName(block.GetProperties()[0].nameIndex));
    const float* wind = block.GetVector(GetShaderPropertyID("_Wind"));
    ASSERT_NE(nullptr, wind);
    EXPECT_EQ(0.0f, wind[0] + wind[1] + wind[2] + wind[3]) << "no force zones";
    // The hash has to follow the block's new content; a nonzero value shows it was updated along
    // with the wind.
    EXPECT_NE(0u, renderer.GetCustomPropertiesHash());

    TypeTree typeTree;
    GenerateTypeTree(tree, typeTree);
    EXPECT_EQ("Tree", typeTree.type);
    // The component stores no fields of its own, only the link to its game object.
    ASSERT_EQ(1u, typeTree.children.size());
    EXPECT_EQ("m_GameObject", typeTree.children[0]->name);
}

TEST_F(TreeComponentTest, ATreeWithoutAMeshRendererDoesNothing)
{
    // Only a renderer of exact class MeshRenderer gets the wind: a skinned mesh renderer's block
    // stays as it was.
    GameObject& gameObject = NewObject();
    SkinnedMeshRenderer& skinned = Add<SkinnedMeshRenderer>(gameObject);
    const float other[4] = {1, 2, 3, 4};
    skinned.GetPropertyBlockForAnimation().AddVector(GetShaderPropertyID("_Other"), other);
    // The hash is brought up to date with "_Other" first, so the comparison at the end starts from
    // a value that matches the block.
    skinned.UpdateCustomPropertiesHash();
    const uint32_t hash = skinned.GetCustomPropertiesHash();
    Add<Tree>(gameObject);
    gameObject.SendEngineMessage(kOnWillRenderObject);
    const MaterialPropertyList& block = skinned.GetPropertyBlockForAnimation();
    ASSERT_EQ(1u, block.GetProperties().size());
    EXPECT_STREQ("_Other", GetShaderPropertyName(block.GetProperties()[0].nameIndex));
    EXPECT_EQ(nullptr, block.GetVector(GetShaderPropertyID("_Wind")));
    EXPECT_EQ(hash, skinned.GetCustomPropertiesHash());

    // No renderer at all: still nothing, and no renderer is made.
    GameObject& bare = NewObject();
    Add<Tree>(bare);
    bare.SendEngineMessage(kOnWillRenderObject);
    EXPECT_EQ(nullptr, bare.QueryComponentOfClass(kRendererClassID));
}

TEST_F(TreeComponentTest, TheWindOfAForceZoneIsTurnedIntoTheTreesLocalSpace)
{
    // A directional zone blowing along world +z with strength 2 and turbulence 0.5, no pulse.
    GameObject& zoneObject = NewObject();
    ForceZoneSettings settings = {0, 0.0f, 2.0f, 0.5f, 0.0f, 0.0f};
    ForceZoneNode zone = {nullptr, nullptr, zoneObject.QueryTransform(), &settings};
    // The node starts as a ring of one, linked to itself, before it is handed to the zone list.
    zone.prev = zone.next = &zone;
    AddForceZone(zone);

    // A quarter turn has sin 45° = cos 45° = sqrt(0.5) as its axis part and its w.
    const float half = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Quaternionf rotation;
        Vector3f scale;
        Vector3f wind;
    };
    // The expected wind is the world wind (0, 0, 2) put through the inverse rotation. A quarter
    // turn about y carries local -x onto world +z, giving (-2, 0, 0); one about x carries local +y
    // there, giving (0, 2, 0). The scaled case expects the same length of 2, so scale must not
    // enter: dividing by 3 would give about 0.67.
    const Case cases[] = {
        {"unturned", Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), Vector3f(0, 0, 2)},
        {"a quarter turn about y", Quaternionf(0, half, 0, half), Vector3f(1, 1, 1), Vector3f(-2, 0, 0)},
        {"a quarter turn about x", Quaternionf(half, 0, 0, half), Vector3f(1, 1, 1), Vector3f(0, 2, 0)},
        {"scaled, a quarter turn about y", Quaternionf(0, half, 0, half), Vector3f(3, 3, 3), Vector3f(-2, 0, 0)},
    };
    for (const Case& c : cases)
    {
        MeshRenderer& renderer = NewMeshRenderer(&NewQuadStrip(1));
        GameObject& gameObject = *renderer.GetGameObject();
        // The transform is set before the message, because the wind is turned into local space
        // while the message is handled.
        gameObject.QueryTransform()->SetLocalRotation(c.rotation);
        gameObject.QueryTransform()->SetLocalScale(c.scale);
        Add<Tree>(gameObject);
        gameObject.SendEngineMessage(kOnWillRenderObject);
        const float* wind = renderer.GetPropertyBlockForAnimation().GetVector(GetShaderPropertyID("_Wind"));
        ASSERT_NE(nullptr, wind) << c.what;
        EXPECT_NEAR(c.wind.x, wind[0], 1e-5f) << c.what;
        EXPECT_NEAR(c.wind.y, wind[1], 1e-5f) << c.what;
        EXPECT_NEAR(c.wind.z, wind[2], 1e-5f) << c.what;
        EXPECT_NEAR(0.5f, wind[3], 1e-6f) << c.what << ": the turbulence is kept";
    }
    // The node points to settings on this stack frame, so it has to leave the list before the
    // function returns.
    RemoveForceZone(zone);
}

}  // namespace
