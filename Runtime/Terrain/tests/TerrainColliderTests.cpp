// The terrain collider on a running physics kit: the height field built from the samples and
// reloaded in place, the shape's values and pose, rays against the surface, the tree capsules,
// the asset's notifications and the asset destroyed under a live collider.
#include <algorithm>
#include <cmath>
#include <random>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxHeightFieldDesc.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/tests/PhysicsTestSupport.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

const uint32_t kEveryLayer = 0xFFFFFFFFu;

// Adds a physics manager and a recording physics host to the terrain fixture. Objects are
// remembered by instance id, not by pointer, so a test may destroy one itself and TearDown simply
// finds that the id no longer resolves.
class TerrainColliderTest : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        // Points the terrain code at the published physics interface. Tests set this to null to
        // act as if the module were absent.
        TerrainTestPhysics() = RecordingHost::Published();
        PhysicsManager* manager = static_cast<PhysicsManager*>(
            Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager = manager->GetInstanceID();
        // The manager is placed in the context before it awakes, so code that looks it up while it
        // starts can find it.
        SetManagerInContext(ManagerContext::kPhysicsManager, manager);
        manager->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    }
    // Takes things down in order of dependence: game objects with their components, then the other
    // objects, then the manager, and the host last. Colliders thus release their shapes while the
    // physics scene still exists.
    void TearDown() override
    {
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyWithComponents(*gameObject);
        m_GameObjects.clear();
        // The newest objects go first, so an object is destroyed before those that were made ahead
        // of it and that it may refer to.
        for (auto id = m_Objects.rbegin(); id != m_Objects.rend(); ++id)
            if (Object* live = PPtr<Object>(*id))
                DestroySingleObject(live);
        m_Objects.clear();
        // The context lets go of the manager before it is destroyed, so no lookup can return a
        // dying object.
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        if (Object* manager = PPtr<Object>(m_Manager))
            DestroySingleObject(manager);
        TerrainTest::TearDown();
        TerrainTestPhysics() = nullptr;
        SetPhysicsHost(PhysicsHost());
    }
    void RegisterMoreClasses() override
    {
        SetPhysicsHost(RecordingHost::Make());
        RegisterPhysicsClasses();
    }

    // Resolves the id on each call and dereferences the result unchecked, so it is valid only
    // between SetUp and TearDown.
    PhysicsManager& Manager() { return *static_cast<PhysicsManager*>(static_cast<Object*>(PPtr<Object>(m_Manager))); }

    TerrainData& NewTerrain(TerrainShape shape, int samples, const Vector3f& scale)
    {
        TerrainData& terrain = Make<TerrainData>();
        BuildTerrainHeights(terrain.GetHeightmap(), shape, samples, scale);
        return terrain;
    }

    /// An active game object at the position with a terrain collider on the asset.
    TerrainCollider& NewCollider(TerrainData* terrain, const Vector3f& position, bool trees = true)
    {
        // The object starts inactive, and position, tree setting and asset are all in place before
        // Activate. The collider therefore comes to life fully configured and not once per
        // setting.
        GameObject& gameObject = NewObject(false);
        gameObject.QueryTransform()->SetPosition(position);
        TerrainCollider& collider = Add<TerrainCollider>(gameObject);
        collider.SetCreateTreeColliders(trees);
        collider.SetTerrainData(terrain);
        gameObject.Activate();
        return collider;
    }

    /// An inactive prefab on the layer whose capsule collider has the values.
    GameObject& NewTreePrefab(float radius, float height, const Vector3f& center, int layer = 4)
    {
        // The prefab is not activated: it serves only as the source of the layer and the capsule's
        // values.
        GameObject& prefab = NewObject(false);
        prefab.SetLayer(layer);
        CapsuleCollider& capsule = Add<CapsuleCollider>(prefab);
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetCenter(center);
        return prefab;
    }

    // An unchecked cast: the collider must have a shape at this point, so tests that may lack one
    // assert on GetShape first.
    static const NxHeightFieldShape& FieldShape(const TerrainCollider& collider)
    {
        return *static_cast<const NxHeightFieldShape*>(collider.GetShape());
    }

    static bool IsIdentityRotation(const NxPose& pose)
    {
        // Compares all nine matrix entries exactly, without a tolerance, so even a rounding trace
        // of a rotation fails.
        return std::equal(pose.rotation, pose.rotation + 9, NxPose::Identity().rotation);
    }

    bool CastDown(float x, float z, RaycastHit& hit)
    {
        // Starts at a height of 500 and looks straight down without a distance limit, so the
        // surfaces under test have to lie below that height.
        return Manager().Raycast(NxRay(Vector3f(x, 500.0f, z), Vector3f(0, -1, 0)), INFINITY, hit, kEveryLayer);
    }

    int32_t m_Manager = 0;
};

// Gives the material an index too large for the seven bits a sample has for it. 200 splits into
// 200 & 127 = 72, stored in each sample, and 200 >> 7 = 1, kept on the shape as the high bits.
TEST_F(TerrainColliderTest, TheFieldCarriesEverySampleWithTheMaterialsLowBitsAndTheTessellationBit)
{
    // The scene's own materials take 1 and 2; fill the table up to 199 so the asset's is 200.
    std::vector<NxMaterial*> fillers;
    NxMaterialDesc fillerDesc;
    // Goes by the index of the latest filler and not by a count, so it does not matter how many
    // materials the scene already holds. The next one made gets 200, which the assertion below
    // confirms.
    while (fillers.empty() || fillers.back()->getMaterialIndex() < 199)
        fillers.push_back(GetMainScene()->createMaterial(fillerDesc));
    PhysicMaterial& material = Make<PhysicMaterial>();
    material.Reset();
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(200, material.GetMaterialIndex());

    struct Case {
        const char* name;
        PhysicMaterial* material;
        uint32_t lowBits;
        uint16_t highBits;
    };
    const Case cases[] = {{"no material", nullptr, 0, 0}, {"material 200", &material, 72, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainData& terrain = NewTerrain(TerrainShape::kSineHills, 33, Vector3f(2.0f, 40.0f, 3.0f));
        Heightmap& heightmap = terrain.GetHeightmap();
        // The material index is written into the samples, so the default material has to be set
        // before a collider causes the field to be built.
        heightmap.SetDefaultPhysicMaterial(PPtr<Object>(c.material));
        TerrainCollider& collider = NewCollider(&terrain, Vector3f(0, 0, 0));
        ASSERT_NE(nullptr, collider.GetShape());
        ASSERT_TRUE(collider.GetShape()->isHeightField());
        const NxHeightFieldShape& shape = FieldShape(collider);
        const NxHeightField& field = shape.getHeightField();
        // The field belongs to the height map and the shape only refers to it, which is what lets
        // several colliders share one.
        EXPECT_EQ(heightmap.GetPhysicsHeightField(), &field);
        EXPECT_EQ(33u, field.getNbRows());
        EXPECT_EQ(33u, field.getNbColumns());
        // Mismatches are counted and checked once, so a wrong layout gives one failure instead of
        // up to 33 * 33 = 1089.
        int mismatches = 0;
        for (uint32_t x = 0; x < 33; ++x)
            for (uint32_t z = 0; z < 33; ++z)
            {
                // Rows follow x and columns z, the same order as the stored samples. The height
                // takes the low 16 bits, and the cast through uint16_t keeps the sign of a
                // negative sample out of the bits above. The two triangles' materials start at
                // bits 16 and 24, so both carry the same low bits.
                const uint32_t expected = uint32_t(uint16_t(heightmap.GetHeights()[z + x * 33])) | c.lowBits << 16 |
                                          NX_HF_SAMPLE_TESSELATION_BIT | c.lowBits << 24;
                mismatches += field.getSample(x, z) != expected;
            }
        EXPECT_EQ(0, mismatches);
        EXPECT_FLOAT_EQ(4.0f, field.getConvexEdgeThreshold());

        // The field keeps raw samples, and the shape's scales turn them into world units: 40 /
        // 32766 per height step, 2 per row along x and 3 per column along z.
        EXPECT_FLOAT_EQ(40.0f / 32766.0f, shape.getHeightScale());
        EXPECT_FLOAT_EQ(2.0f, shape.getRowScale());
        EXPECT_FLOAT_EQ(3.0f, shape.getColumnScale());
        EXPECT_EQ(c.highBits, shape.getMaterialIndexHighBits());
        EXPECT_EQ(1u, shape.getHoleMaterial());
        EXPECT_EQ(1u, shape.getMeshFlags());
        EXPECT_EQ(0x120008u, shape.getFlags());
        EXPECT_EQ(0u, shape.getMaterial());
        // The shape points back at its component, which leads from a shape in the scene to the
        // collider that made it.
        EXPECT_EQ(&collider, shape.userData);
        EXPECT_TRUE(collider.IsLinkedToHeightmap());
    }
    // The fillers were made on the scene directly and the fixture does not know them, so the test
    // gives them back itself.
    for (NxMaterial* filler : fillers)
        GetMainScene()->releaseMaterial(*filler);
}

TEST_F(TerrainColliderTest, WithoutAnAssetAPhysicsModuleOrAUsableMapThereIsNoShapeAndNoLink)
{
    TerrainData& broken = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1, 1, 1));
    // 10 samples where 33 * 33 = 1089 are needed, which makes the map unusable.
    broken.GetHeightmap().GetHeights().resize(10);
    {
        // This capture ends with its own block, so that anything CheckData reports about the
        // damaged map stays out of the per-case log below, which has to be empty.
        LogCapture log;
        broken.GetHeightmap().CheckData();
    }
    struct Case {
        const char* name;
        TerrainData* terrain;
        bool physics;
    };
    TerrainData& fine = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1, 1, 1));
    const Case cases[] = {{"no asset", nullptr, true}, {"no physics module", &fine, false}, {"unusable map", &broken, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the second one leaves it null. The third then runs with
        // physics present, and the broken map is the only reason left for the missing shape.
        TerrainTestPhysics() = c.physics ? RecordingHost::Published() : nullptr;
        LogCapture log;
        TerrainCollider& collider = NewCollider(c.terrain, Vector3f(0, 0, 0));
        EXPECT_EQ(nullptr, collider.GetShape());
        EXPECT_FALSE(collider.IsLinkedToHeightmap());
        EXPECT_TRUE(collider.GetTreeShapes().empty());
        // Having no shape is an ordinary state in all three cases, so the collider must not log
        // anything about it.
        EXPECT_TRUE(log.GetMessages().empty());
        if (c.terrain != nullptr)
        {
            // A map whose collider could not be made must not be left holding a field that no
            // shape uses.
            EXPECT_EQ(nullptr, c.terrain->GetHeightmap().GetPhysicsHeightField());
        }
    }
    TerrainTestPhysics() = RecordingHost::Published();
}

// Compares the physics surface with the height map's own interpolation at 200 places. They agree
// only if both split the cells along the same diagonal, which is what the tessellation bit in the
// samples decides. The uneven scale and the offset origin would expose swapped axes.
TEST_F(TerrainColliderTest, RaysDownOntoTheTerrainMeetTheInterpolatedSurface)
{
    const Vector3f scale(2.0f, 30.0f, 3.0f), origin(5.0f, -4.0f, -7.0f);
    TerrainData& terrain = NewTerrain(TerrainShape::kSineHills, 33, scale);
    TerrainCollider& collider = NewCollider(&terrain, origin);
    const Heightmap& heightmap = terrain.GetHeightmap();
    // 33 samples are 32 intervals, so the terrain measures 64 by 96 units.
    const float sizeX = 32.0f * scale.x, sizeZ = 32.0f * scale.z;

    // A fixed seed makes each run cast the same rays.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int misses = 0, wrong = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Every fourth ray lies on a cell diagonal, where the two triangles meet.
        float u = unit(random), v = unit(random);
        // Keeps the cell of v but gives it u's fraction within the cell. With u * 32 = 5.3 and v *
        // 32 = 9.8, v becomes 9.3 / 32, a point on the line from the cell's first corner to its
        // opposite one.
        if (i % 4 == 0)
            v = (std::floor(v * 32.0f) + (u * 32.0f - std::floor(u * 32.0f))) / 32.0f;
        RaycastHit hit;
        // A hit on something else counts as a miss too, because its height would say nothing about
        // this terrain.
        if (!CastDown(origin.x + u * sizeX, origin.z + v * sizeZ, hit) || hit.collider != &collider)
        {
            ++misses;
            continue;
        }
        // The interpolated height is local to the terrain, so the origin's y has to be added
        // before it is compared with a world position.
        const float expected = origin.y + heightmap.GetInterpolatedHeight(u, v);
        wrong += std::fabs(hit.point.y - expected) > 1e-3f;
    }
    EXPECT_EQ(0, misses);
    EXPECT_EQ(0, wrong);

    // Beside the terrain the rays miss.
    for (const Vector2f& outside : {Vector2f(origin.x - 0.5f, origin.z + 10.0f), Vector2f(origin.x + sizeX + 0.5f, 0.0f),
                                    Vector2f(origin.x + 10.0f, origin.z + sizeZ + 0.5f)})
    {
        // The second component of the pair is the world z. The terrain covers x from 5 to 69 and z
        // from -7 to 89, so each ray lies outside along one axis only.
        RaycastHit hit;
        EXPECT_FALSE(CastDown(outside.x, outside.y, hit));
    }
}

// The height map's queries know nothing of rotation or scale, so a shape that took them from the
// transform would no longer match the heights they report.
TEST_F(TerrainColliderTest, TheShapeFollowsTheTransformsPositionButNotItsRotationOrScale)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kRamp, 33, Vector3f(1.0f, 8.0f, 1.0f));
    TerrainCollider& collider = NewCollider(&terrain, Vector3f(1.0f, 2.0f, 3.0f));
    Transform& transform = *collider.GetGameObject()->QueryTransform();
    // The quaternion is a turn of 45 degrees about y, as sin 22.5 is 0.3827. The local scale is
    // uneven, so an effect on any axis would show below.
    transform.SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    transform.SetLocalScale(Vector3f(3.0f, 0.5f, 2.0f));
    const NxHeightFieldShape& shape = FieldShape(collider);
    NxPose pose = shape.getGlobalPose();
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), pose.position);
    EXPECT_TRUE(IsIdentityRotation(pose));
    EXPECT_FLOAT_EQ(1.0f, shape.getRowScale());
    // Still the asset's own y scale of 8: the transform's 0.5 must not reach it.
    EXPECT_FLOAT_EQ(8.0f / 32766.0f, shape.getHeightScale());

    transform.SetPosition(Vector3f(-4.0f, 1.0f, 0.0f));
    // The shape is fetched again instead of reusing the earlier reference, so the check holds
    // whether the move kept the shape or made a new one.
    pose = FieldShape(collider).getGlobalPose();
    EXPECT_EQ(Vector3f(-4.0f, 1.0f, 0.0f), pose.position);
    EXPECT_TRUE(IsIdentityRotation(pose));
    RaycastHit hit;
    // The terrain now starts at x = -4, so 12 is 16 units in and u is 16 / 32 = 0.5. It starts at
    // z = 0, so 10 gives v = 10 / 32.
    ASSERT_TRUE(CastDown(-4.0f + 16.0f, 10.0f, hit));
    EXPECT_NEAR(1.0f + terrain.GetHeightmap().GetInterpolatedHeight(0.5f, 10.0f / 32.0f), hit.point.y, 1e-3f);
}

// Several colliders share one field, so a change of the samples has to reach all of them. The
// field object stays the same while its contents are replaced, and the colliders in the map's list
// get shapes on it again.
TEST_F(TerrainColliderTest, UpdatePhysicsReloadsTheFieldInPlaceAndRemakesEveryLinkedCollider)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1.0f, 10.0f, 1.0f));
    Heightmap& heightmap = terrain.GetHeightmap();
    TerrainCollider& first = NewCollider(&terrain, Vector3f(0, 0, 0));
    TerrainCollider& second = NewCollider(&terrain, Vector3f(100.0f, 0, 0));
    NxHeightField* field = heightmap.GetPhysicsHeightField();
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(2, heightmap.GetColliders().Count());

    // Writing samples touches only the height map. The kit keeps its own copy in the field, so the
    // change is felt after UpdatePhysics.
    for (int16_t& sample : heightmap.GetHeights())
        sample = 16383;
    heightmap.UpdatePhysics();
    EXPECT_EQ(field, heightmap.GetPhysicsHeightField());
    EXPECT_EQ(2, heightmap.GetColliders().Count());
    for (TerrainCollider* collider : {&first, &second})
    {
        ASSERT_NE(nullptr, collider->GetShape());
        EXPECT_EQ(field, &FieldShape(*collider).getHeightField());
    }
    RaycastHit hit;
    // The first terrain covers x from 0 to 32 and the second from 100 to 132, so this ray can only
    // meet the second.
    ASSERT_TRUE(CastDown(110.0f, 10.0f, hit));
    EXPECT_EQ(&second, hit.collider);
    // 16383 is half of 32766, so a y scale of 10 puts the surface at 5.
    EXPECT_NEAR(16383.0f * 10.0f / 32766.0f, hit.point.y, 1e-3f);

    // A collider turned off leaves the list; the reload makes only the one still linked.
    first.SetEnabled(false);
    EXPECT_FALSE(first.IsLinkedToHeightmap());
    // The reload goes by the list of linked colliders. If the disabled one were still in it, it
    // would get a shape back here.
    heightmap.UpdatePhysics();
    EXPECT_EQ(nullptr, first.GetShape());
    EXPECT_NE(nullptr, second.GetShape());
}

TEST_F(TerrainColliderTest, TreesWithACapsulePrefabGetUprightCapsuleActors)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kFlat, 33, Vector3f(2.0f, 10.0f, 4.0f));
    // The size follows from 32 intervals: 32 * 2 along x, the y scale itself, and 32 * 4 along z.
    const Vector3f size(64.0f, 10.0f, 128.0f), origin(10.0f, 1.0f, -5.0f);
    TreeStore& store = terrain.GetTreeStore();
    GameObject& tall = NewTreePrefab(0.5f, 3.0f, Vector3f(0.5f, 1.0f, -1.0f), 4);
    GameObject& squat = NewTreePrefab(0.5f, 1.5f, Vector3f(0, 0, 0), 6);
    GameObject& bare = NewObject(false);
    // The fourth prototype keeps its empty prefab reference on purpose, for the case without a
    // prefab.
    store.GetTreePrototypes().resize(4);
    store.GetTreePrototypes()[0].prefab = &tall;
    store.GetTreePrototypes()[1].prefab = &squat;
    store.GetTreePrototypes()[2].prefab = &bare;

    struct Case {
        int prototype;
        float widthScale, heightScale;
        bool made;
        float radius, height;
        int layer;
        Vector3f centerOffset;
    };
    // The radius grows with the width scale and the total height with the height scale, but the
    // kit wants the height without its two round ends. The first tree has radius 0.5 * 2 = 1 and
    // height 3 - 2 * 1 = 1. The second would come to 1.5 - 2 = -0.5 and is held at 1e-5. A
    // negative width scale still gives a positive radius, yet mirrors the centre's x and z.
    const Case cases[] = {
        {0, 2.0f, 1.0f, true, 1.0f, 1.0f, 4, Vector3f(1.0f, 1.0f, -2.0f)},
        {1, 2.0f, 1.0f, true, 1.0f, 1e-5f, 6, Vector3f(0, 0, 0)},
        {0, -2.0f, 1.0f, true, 1.0f, 1.0f, 4, Vector3f(-1.0f, 1.0f, 2.0f)},
        {2, 1.0f, 1.0f, false, 0, 0, 0, Vector3f()},  // no capsule collider
        {3, 1.0f, 1.0f, false, 0, 0, 0, Vector3f()},  // no prefab
        {7, 1.0f, 1.0f, false, 0, 0, 0, Vector3f()},  // no such prototype
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        TreeInstance instance;
        // Tree positions are fractions of the terrain's size, so the first tree stands at x = 0.1
        // * 64 = 6.4 from the origin. With the origin's 10 and the scaled centre's 1, its capsule
        // is at 17.4.
        instance.position = Vector3f(0.1f * float(i + 1), 0.25f, 0.5f);
        instance.widthScale = cases[i].widthScale;
        instance.heightScale = cases[i].heightScale;
        instance.index = cases[i].prototype;
        store.GetInstances().push_back(instance);
    }

    TerrainCollider& collider = NewCollider(&terrain, origin);
    const dynamic_array<NxShape*>& shapes = collider.GetTreeShapes();
    // Asserted before the loop, because the shapes are indexed by made below.
    ASSERT_EQ(3u, shapes.size());
    // The list holds only the trees that were made, without gaps, so made walks the shapes while i
    // stays with the instance and its position.
    size_t made = 0;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        if (!c.made)
            continue;
        SCOPED_TRACE(i);
        const NxCapsuleShape& capsule = *static_cast<const NxCapsuleShape*>(shapes[made++]);
        EXPECT_FLOAT_EQ(c.radius, capsule.getRadius());
        EXPECT_FLOAT_EQ(c.height, capsule.getHeight());
        // The collision group is the prefab's layer, not the layer of the terrain's game object.
        EXPECT_EQ(c.layer, capsule.getGroup());
        EXPECT_EQ(&collider, capsule.userData);
        EXPECT_EQ(0x120008u, static_cast<const NxShape&>(capsule).getFlags());
        const NxPose pose = capsule.getGlobalPose();
        const Vector3f expected = origin + Vector3f(size.x * 0.1f * float(i + 1), size.y * 0.25f, size.z * 0.5f) +
                                  c.centerOffset;
        EXPECT_NEAR(expected.x, pose.position.x, 1e-4f);
        EXPECT_NEAR(expected.y, pose.position.y, 1e-4f);
        EXPECT_NEAR(expected.z, pose.position.z, 1e-4f);
        EXPECT_TRUE(IsIdentityRotation(pose));
        // Trees stand on actors of their own that must not be dynamic, or gravity and contacts
        // would move them.
        EXPECT_FALSE(capsule.getActor().isDynamic());
    }

    // Moving the terrain moves the height field only; the trees stay until the shape is made again.
    const NxPose before = shapes[0]->getGlobalPose();
    collider.GetGameObject()->QueryTransform()->SetPosition(origin + Vector3f(0, 5.0f, 0));
    EXPECT_EQ(before.position, collider.GetTreeShapes()[0]->getGlobalPose().position);

    // Turned off, there are none; turned on again, they are made anew.
    const uint32_t actors = GetMainScene()->getNbActors();
    collider.SetCreateTreeColliders(false);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_EQ(actors - 3, GetMainScene()->getNbActors());
    EXPECT_NE(nullptr, collider.GetShape());
    collider.SetCreateTreeColliders(true);
    EXPECT_EQ(3u, collider.GetTreeShapes().size());
}

// Creating the trees is all or nothing: one refusal releases those already made, so that no
// half-planted terrain stays behind. The height field does not depend on them and remains.
TEST_F(TerrainColliderTest, ATreeActorTheKitRefusesReleasesEveryTreeButKeepsTheField)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1.0f, 1.0f, 1.0f));
    GameObject& prefab = NewTreePrefab(0.5f, 3.0f, Vector3f(0, 0, 0));
    TreeStore& store = terrain.GetTreeStore();
    store.GetTreePrototypes().resize(1);
    store.GetTreePrototypes()[0].prefab = &prefab;
    // The NaN comes second on purpose. The first tree has been made by then and has to be released
    // again, which an empty list and the actor count show.
    for (float x : {0.2f, NAN, 0.6f})
    {
        TreeInstance instance;
        instance.position = Vector3f(x, 0.0f, 0.5f);
        instance.widthScale = instance.heightScale = 1.0f;
        store.GetInstances().push_back(instance);
    }
    const uint32_t actors = GetMainScene()->getNbActors();
    // Opened before the collider is made, as the messages come while it is being activated.
    LogCapture log;
    TerrainCollider& collider = NewCollider(&terrain, Vector3f(0, 0, 0));
    // The kit reports the description it refused; the collider says what it gave up.
    const std::vector<std::string> messages = log.GetMessages();
    // The kit's own report is in the log as well, so this looks for one exact message instead of
    // checking how many there are.
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(),
                            "Could not create tree colliders. Maybe there are more Trees then PhysX can handle?"));
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.IsLinkedToHeightmap());
    // The count was taken before the collider existed, so the one extra actor is the height
    // field's.
    EXPECT_EQ(actors + 1, GetMainScene()->getNbActors());
}

TEST_F(TerrainColliderTest, OnlyTheDestructionFlagMakesTheColliderLetGo)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1.0f, 1.0f, 1.0f));
    GameObject& prefab = NewTreePrefab(0.5f, 3.0f, Vector3f(0, 0, 0));
    terrain.GetTreeStore().GetTreePrototypes().resize(1);
    terrain.GetTreeStore().GetTreePrototypes()[0].prefab = &prefab;
    TreeInstance tree;
    tree.widthScale = tree.heightScale = 1.0f;
    terrain.GetTreeStore().GetInstances().push_back(tree);
    TerrainCollider& collider = NewCollider(&terrain, Vector3f(0, 0, 0));
    // NotifyUsers reaches the game objects registered here. Without this line neither notification
    // below would arrive, and the second half would fail.
    terrain.AddUser(*collider.GetGameObject());
    const NxShape* shape = collider.GetShape();
    ASSERT_NE(nullptr, shape);

    terrain.NotifyUsers(kTerrainChangedTreePrototypes);
    // The same pointer shows that the shape was left alone and not released and made again.
    EXPECT_EQ(shape, collider.GetShape());
    EXPECT_EQ(1u, collider.GetTreeShapes().size());
    EXPECT_TRUE(collider.IsLinkedToHeightmap());

    // Only the notification is sent and the asset itself lives on, so what follows is the
    // collider's answer to the flag and not an effect of the map going away.
    terrain.NotifyUsers(kTerrainChangedWillBeDestroyed);
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_FALSE(collider.IsLinkedToHeightmap());
}

TEST_F(TerrainColliderTest, DestroyingTheAssetUnderALiveColliderFreesTheFieldAndEveryShape)
{
    // Field and actor counts are taken before the asset exists, so the checks at the end can
    // demand an exact return to them.
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    const uint32_t fields = sdk.getNbHeightFields();
    const uint32_t actors = GetMainScene()->getNbActors();
    // Produced directly instead of through the fixture's Make, since this test destroys the asset
    // itself.
    TerrainData* terrain = static_cast<TerrainData*>(
        Object::Produce(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    BuildTerrainHeights(terrain->GetHeightmap(), TerrainShape::kSineHills, 33, Vector3f(1.0f, 5.0f, 1.0f));
    TerrainCollider& first = NewCollider(terrain, Vector3f(0, 0, 0));
    TerrainCollider& second = NewCollider(terrain, Vector3f(50.0f, 0, 0));
    // Two colliders, but only one more field: both shapes refer to the field held by the map.
    EXPECT_EQ(fields + 1, sdk.getNbHeightFields());

    // Nothing tells the colliders (no users): the map makes them let go before the field goes.
    DestroySingleObject(terrain);
    // The shapes must be gone before the field they refer to is released, so both counts returning
    // to their start shows that nothing is left on either side.
    EXPECT_EQ(fields, sdk.getNbHeightFields());
    EXPECT_EQ(actors, GetMainScene()->getNbActors());
    for (TerrainCollider* collider : {&first, &second})
    {
        EXPECT_EQ(nullptr, collider->GetShape());
        EXPECT_FALSE(collider->IsLinkedToHeightmap());
    }
    RaycastHit hit;
    // This ray would have met the first terrain, which covered 0 to 32 along x and z.
    EXPECT_FALSE(CastDown(10.0f, 10.0f, hit));
    // The reference no longer resolves: enabling again makes nothing.
    first.SetEnabled(false);
    // Enabling is when a collider makes its shape, so this is where a stale reference to the
    // destroyed asset would be used.
    first.SetEnabled(true);
    EXPECT_EQ(nullptr, first.GetShape());
}

// Covers the case where the kit ends before its users do. Shutting down takes the kit's objects
// along, so the collider and the map must forget their pointers and not release them a second
// time.
TEST_F(TerrainColliderTest, APhysicsShutDownLeavesTheColliderNothingToReleaseAndARestartMakesItAgain)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1.0f, 1.0f, 1.0f));
    GameObject& prefab = NewTreePrefab(0.5f, 3.0f, Vector3f(0, 0, 0));
    terrain.GetTreeStore().GetTreePrototypes().resize(1);
    terrain.GetTreeStore().GetTreePrototypes()[0].prefab = &prefab;
    TreeInstance tree;
    tree.widthScale = tree.heightScale = 1.0f;
    terrain.GetTreeStore().GetInstances().push_back(tree);
    TerrainCollider& collider = NewCollider(&terrain, Vector3f(0, 0, 0));
    ASSERT_EQ(1u, collider.GetTreeShapes().size());

    CleanupPhysics();
    // The interface is taken from the host again after the shutdown, and once more after the
    // restart, so the terrain code works with what is published at that moment.
    TerrainTestPhysics() = RecordingHost::Published();
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_FALSE(collider.IsLinkedToHeightmap());
    // The map has to forget its field too, or the restart would build new shapes on one from the
    // kit that has ended.
    EXPECT_EQ(nullptr, terrain.GetHeightmap().GetPhysicsHeightField());

    InitializePhysics();
    TerrainTestPhysics() = RecordingHost::Published();
    // Switching the collider off and on makes it build its shape and trees again on the new kit,
    // out of the asset's unchanged data.
    collider.SetEnabled(false);
    collider.SetEnabled(true);
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(1u, collider.GetTreeShapes().size());
}

TEST_F(TerrainColliderTest, TheFieldsFollowTheColliderWithoutAMaterialAndReadBack)
{
    TerrainData& terrain = NewTerrain(TerrainShape::kFlat, 33, Vector3f(1, 1, 1));
    TerrainCollider& collider = NewCollider(&terrain, Vector3f(0, 0, 0), false);
    TypeTree tree;
    GenerateTypeTree(collider, tree);
    EXPECT_EQ("TerrainCollider", tree.type);
    struct Field {
        const char* name;
        const char* type;
        uint32_t flags;
    };
    // Stands for a field declared by the component base, whose flags are not checked here.
    const uint32_t kComponentsOwn = ~0u;
    const Field fields[] = {{"m_GameObject", "PPtr<GameObject>", kComponentsOwn},
                            {"m_IsTrigger", "bool", 2048},
                            {"m_Enabled", "bool", 257},
                            {"m_TerrainData", "PPtr<TerrainData>", 0},
                            {"m_CreateTreeColliders", "bool", 0}};
    // The exact count also guards against an additional field, such as a material, and has to hold
    // before the children are indexed.
    ASSERT_EQ(std::size(fields), tree.children.size());
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.children[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(fields[i].name, node.name);
        EXPECT_EQ(fields[i].type, node.type);
        if (fields[i].flags != kComponentsOwn)
        {
            // The alignment flags are masked out, so only the flags given with the field itself
            // are compared.
            EXPECT_EQ(fields[i].flags, node.metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
        }
    }
    // Index 3 is m_TerrainData in the table above. A reference is stored as two integers, a file
    // id and a path id.
    const TypeTree& reference = *tree.children[3];
    ASSERT_EQ(2u, reference.children.size());
    for (const TypeTree* member : reference.children)
    {
        EXPECT_EQ("int", member->type);
        EXPECT_EQ(1u, member->metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
    }
    EXPECT_EQ("m_FileID", reference.children[0]->name);
    EXPECT_EQ("m_PathID", reference.children[1]->name);

    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(collider, bytes);
    // The fresh collider has no game object and has not been activated, so its values can only
    // come from the bytes read.
    TerrainCollider& fresh = Make<TerrainCollider>();
    ReadObjectFromVector(fresh, bytes);
    // The cast resolves the reference that was read, so this checks that it leads to the same live
    // asset and not merely that the ids match.
    EXPECT_EQ(&terrain, static_cast<TerrainData*>(fresh.GetTerrainData()));
    EXPECT_FALSE(fresh.GetCreateTreeColliders());
    EXPECT_TRUE(fresh.GetEnabled());
}

}  // namespace
