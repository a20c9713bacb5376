// Carving: CarveTile cutting 1, 4 and 16 turned boxes out of a tile of 2000 unit cells (the
// restore from the baked set between runs is not timed), and the navigation step of a level
// whose one carving obstacle moves every frame with a move threshold of 0, so that each step
// restores and re-cuts its tile.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Navigation/Core/NavMeshTiles.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Navigation/TileCarving.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"

namespace {

// Cells are one unit wide, so the tile measures 40 x 50 units. The positions in spreadBoxes and
// the obstacle's place at (20, 25), the middle of the tile, depend on this size.
constexpr int kColumns = 40;
constexpr int kRows = 50;

/// One tile of 40 x 50 unit cells: 2000 polygons.
std::vector<uint8_t> largeTileSet()
{
    NavTileBuilder tile(0, 0);
    tile.addGrid(kColumns, kRows, 1.0f, 0.0f, 0.0f, 0.0f);
    NavMeshParams params = navLayoutParams(float(kColumns), float(kRows));
    // Cutting can turn one cell into several pieces, so the limit leaves room above the 2000
    // polygons the tile starts with.
    params.maxPolys = 4096;
    NavTileSetBuilder set(params);
    set.addTile(tile.build());
    return set.build();
}

struct Boxes {
    std::vector<Matrix4x4f> transforms;
    std::vector<Vector3f> halfExtents;
    std::vector<MinMaxAABB> bounds;
};

/// count boxes of 2 x 2 x 2 turned 30 degrees about y, spread over the tile.
Boxes spreadBoxes(int count)
{
    Boxes boxes;
    const Vector3f extents(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        // Four boxes to a row: box 5 has i % 4 = 1 and i / 4 = 1 and stands at (15, 18). Sixteen
        // boxes end at (35, 42); a seventeenth would stand at z = 54, beyond the 50 units of the
        // tile. With y at 0.5 a box spans -0.5 to 1.5 and so crosses the ground at 0.
        const Vector3f position(5.0f + float(i % 4) * 10.0f, 0.5f, 6.0f + float(i / 4) * 12.0f);
        Matrix4x4f transform;
        // The angle is in radians. At 30 degrees the box is past the 10 degrees within which its
        // axes count as aligned, so its hull needs bevel planes for x and z.
        transform.SetTRS(position, EulerToQuaternion(Vector3f(0.0f, 0.5235988f, 0.0f)), Vector3f(1.0f, 1.0f, 1.0f));
        boxes.transforms.push_back(transform);
        boxes.halfExtents.push_back(extents);
        boxes.bounds.push_back(MinMaxAABB(TransformAABBSlow(AABB(Vector3f(0.0f, 0.0f, 0.0f), extents), transform)));
    }
    return boxes;
}

void BM_CarveTile(benchmark::State& state)
{
    const std::vector<uint8_t> set = largeTileSet();
    NavMeshPointer mesh = loadNavTileSet(set);
    const Boxes boxes = spreadBoxes(int(state.range(0)));
    int64_t polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A carve leaves the cut tile in the slot; without the restore, later runs would cut a
        // tile that is already carved. The set must outlive the loop for this.
        loadTileFromSet(mesh.get(), set.data(), set.size(), 0);
        state.ResumeTiming();
        CarveTile(tileAtIndex(mesh.get(), 0), mesh.get(), int(boxes.transforms.size()), boxes.transforms.data(),
                  boxes.halfExtents.data(), boxes.bounds.data());
        polygons = tileAtIndex(mesh.get(), 0)->header->polyCount;
    }
    state.counters["polygons after"] = double(polygons);
}
BENCHMARK(BM_CarveTile)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

/// The object model with the navigation classes, a level over the large tile and one carving
/// obstacle.
class CarvingLevel {
public:
    CarvingLevel()
    {
        // The destructor leaves the instance map in place, so a level built later in the same
        // process finds it here. The class registry, in contrast, is emptied at both ends.
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        ResetClassRegistryForTests();
        NavigationHost host;
        host.deltaTime = [] { return 1.0f / 30.0f; };
        SetNavigationHost(host);
        RegisterObjectsClasses();
        RegisterNavigationClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        BuildMessageHandlerTables();

        const std::vector<uint8_t> set = largeTileSet();
        m_Asset = Produce<NavMesh>();
        // The order is that of a load: the data goes in before the asset awakes, and the settings
        // hold the asset and stand in the manager context before they awake in turn.
        m_Asset->SetMeshData(set.data(), set.size());
        m_Asset->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        m_Settings = Produce<NavMeshSettings>();
        m_Settings->SetNavMesh(m_Asset);
        SetManagerInContext(ManagerContext::kNavMeshSettings, m_Settings);
        m_Settings->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);

        m_Obstacle = CreateGameObject("Obstacle", "Transform", nullptr);
        m_Obstacle->QueryTransform()->SetPosition(Vector3f(20.0f, 0.0f, 25.0f));
        AddComponentsByName(*m_Obstacle, "NavMeshObstacle", nullptr);
        NavMeshObstacle& obstacle = *m_Obstacle->QueryComponent<NavMeshObstacle>();
        obstacle.SetRadius(1.0f);
        obstacle.SetHeight(1.0f);
        obstacle.SetCarving(true);
    }
    ~CarvingLevel()
    {
        // The obstacle goes while the mesh it carves still exists, and the context lets go of the
        // settings before they are freed. Class cleanup waits until these objects are gone.
        DestroyObjectImmediateChecked(m_Obstacle);
        SetManagerInContext(ManagerContext::kNavMeshSettings, nullptr);
        for (Object* object : {static_cast<Object*>(m_Settings), static_cast<Object*>(m_Asset)}) {
            Object::PrepareForDelete(object);
            Object::DestroyAndFree(object);
        }
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
        SetNavigationHost(NavigationHost());
    }
    Transform& ObstacleTransform() { return *m_Obstacle->QueryTransform(); }

private:
    template <class T>
    static T* Produce()
    {
        return static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }

    NavMesh* m_Asset = nullptr;
    NavMeshSettings* m_Settings = nullptr;
    GameObject* m_Obstacle = nullptr;
};

void BM_ManagerUpdateWithMovingObstacle(benchmark::State& state)
{
    CarvingLevel level;
    Transform& transform = level.ObstacleTransform();
    NavMeshManager& manager = GetNavMeshManager();
    // This update stays outside the loop so that taking in the new level is not timed.
    manager.Update();
    // The offset has a period of 80 frames: frame 39 gives 1.95, frame 40 gives 2, frame 79 gives
    // 0.05 and frame 80 gives 0. Neighbouring frames differ by 0.05 even at the turns, so after
    // frame 0, which repeats the starting place, the obstacle moves before every update.
    int frame = 0;
    for (auto _ : state) {
        // Back and forth across 2 units, 0.05 a frame.
        const float offset = float(frame % 80 < 40 ? frame % 40 : 40 - frame % 40) * 0.05f;
        transform.SetPosition(Vector3f(20.0f + offset, 0.0f, 25.0f));
        manager.Update();
        ++frame;
    }
}
BENCHMARK(BM_ManagerUpdateWithMovingObstacle)->Unit(benchmark::kMillisecond);

}  // namespace
