// What the shapes far from a controller or a cloth cost them: a capsule controller walking to and
// fro over a floor beside a wall, and a cloth lying over a pedestal on a floor, each with 0 or 198
// further static boxes spread 50 m and more away; the controller walking on a mesh floor of 2 or
// 20,000 triangles, and rays cast down onto such a floor. The far shapes and triangles should add
// little: the moves, steps and rays meet only what is near them.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxControllerManager.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/tests/SurfaceTestSupport.h"

namespace {

class PlainAllocator : public NxUserAllocator {
public:
    void* mallocDebug(size_t size, const char*, int, const char*, int) override { return std::malloc(size); }
    void* malloc(size_t size) override { return std::malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
};

class QuietOutput : public NxUserOutputStream {
public:
    void reportError(NxErrorCode, const char*, const char*, int) override {}
    NxAssertResponse reportAssertViolation(const char*, const char*, int) override { return NX_AR_CONTINUE; }
    void print(const char*) override {}
};

/// An SDK and a scene under gravity, with static shapes added by the benchmark.
struct World {
    PlainAllocator allocator;
    QuietOutput output;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;

    World()
    {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output);
        NxInitCooking(nullptr, &output);
        NxSceneDesc desc;
        desc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
        scene = sdk->createScene(desc);
    }
    ~World()
    {
        NxCloseCooking();
        sdk->release();
    }
    void Static(const NxShapeDesc& shape, const Vector3f& position)
    {
        NxActorDesc desc;
        desc.globalPose.position = position;
        desc.shapes.push_back(const_cast<NxShapeDesc*>(&shape));
        scene->createActor(desc);
    }
    void Box(const Vector3f& halfExtents, const Vector3f& position)
    {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        Static(box, position);
    }
    /// Boxes on a ring of squares from 50 m out, none near the origin.
    void FarBoxes(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const float x = 50.0f + 4.0f * float(i % 20), z = 50.0f + 4.0f * float(i / 20);
            Box(Vector3f(1.0f, 1.0f, 1.0f), Vector3f((i & 1) ? x : -x, 1.0f, (i & 2) ? z : -z));
        }
    }
};

void ControllerWalk(benchmark::State& state, World& world)
{
    NxControllerManager* manager = NxCreateControllerManager(&world.allocator);
    NxCapsuleControllerDesc desc;
    desc.position = NxExtendedVec3(0.0, 1.2, 0.0);
    desc.radius = 0.4f;
    desc.height = 1.0f;
    desc.skinWidth = 0.05f;
    desc.stepOffset = 0.3f;
    desc.slopeLimit = 0.70710677f;
    NxController* controller = manager->createController(world.scene, desc);
    uint32_t flags = 0;
    int frame = 0;
    for (auto _ : state)
    {
        // Half a second towards the wall, half a second back, under gravity.
        const float along = (frame++ / 30) % 2 == 0 ? 0.1f : -0.1f;
        controller->move(Vector3f(along, -0.2f, 0.02f), 0xFFFFFFFFu, 0.0f, flags);
    }
    benchmark::DoNotOptimize(flags);
    manager->releaseController(*controller);
    NxReleaseControllerManager(manager);
}

/// The controller beside a wall on a floor, with that many far boxes.
void ControllerAmongBoxes(benchmark::State& state)
{
    World world;
    world.Box(Vector3f(10.0f, 0.5f, 10.0f), Vector3f(0.0f, -0.5f, 0.0f));
    world.Box(Vector3f(0.5f, 2.0f, 10.0f), Vector3f(3.5f, 2.0f, 0.0f));
    world.FarBoxes(int(state.range(0)));
    ControllerWalk(state, world);
}
BENCHMARK(ControllerAmongBoxes)->Arg(0)->Arg(198);

/// A flat mesh floor of 2 x n x n triangles over 40 x 40 m.
void MeshFloor(World& world, int n)
{
    const float cell = 40.0f / float(n);
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            points.push_back(Vector3f(-20.0f + cell * float(i), 0.0f, -20.0f + cell * float(j)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const uint32_t a = uint32_t(i * (n + 1) + j), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            triangles.insert(triangles.end(), {a, b, c, b, d, c});
        }
    NxTriangleMeshShapeDesc shape;
    shape.meshData = CookTriangles(*world.sdk, points, triangles);
    world.Static(shape, Vector3f());
}

/// The controller on a mesh floor of 2 x n x n triangles.
void ControllerOnAMesh(benchmark::State& state)
{
    World world;
    MeshFloor(world, int(state.range(0)));
    ControllerWalk(state, world);
}
BENCHMARK(ControllerOnAMesh)->Arg(1)->Arg(100);

/// One ray cast down onto a mesh floor of 2 x n x n triangles per iteration, at points spread
/// over the floor.
void RayOntoAMesh(benchmark::State& state)
{
    World world;
    MeshFloor(world, int(state.range(0)));
    NxRaycastHit hit;
    int ray = 0;
    for (auto _ : state)
    {
        const float x = -19.5f + float(ray % 39), z = -19.5f + float((ray / 39) % 39);
        ++ray;
        benchmark::DoNotOptimize(world.scene->raycastClosestShape(NxRay(Vector3f(x, 5.0f, z), Vector3f(0.0f, -1.0f, 0.0f)),
                                                                  NX_ALL_SHAPES, hit));
    }
}
BENCHMARK(RayOntoAMesh)->Arg(1)->Arg(100);

/// An 11 x 11 cloth draped over a pedestal on a floor, with that many far boxes: one scene step
/// of 20 ms per iteration.
void ClothAmongBoxes(benchmark::State& state)
{
    World world;
    world.Box(Vector3f(10.0f, 0.5f, 10.0f), Vector3f(0.0f, -0.5f, 0.0f));
    world.Box(Vector3f(0.3f, 0.5f, 0.3f), Vector3f(0.0f, 0.5f, 0.0f));
    world.FarBoxes(int(state.range(0)));
    const int n = 11;
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.push_back(Vector3f(-0.5f + 0.1f * float(i), 1.2f, -0.5f + 0.1f * float(j)));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
        {
            const uint16_t a = uint16_t(i * n + j), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    MemoryStream stream;
    CookClothTriangles(points, indices, false, stream);
    std::vector<Vector3f> positions(points.size()), normals(points.size());
    std::vector<uint16_t> written(indices.size());
    uint32_t vertexCount = 0, indexCount = 0;
    NxClothDesc desc;
    desc.clothMesh = world.sdk->createClothMesh(stream);
    desc.thickness = 0.02f;
    desc.meshData.verticesPosBegin = positions.data();
    desc.meshData.verticesPosByteStride = sizeof(Vector3f);
    desc.meshData.verticesNormalBegin = normals.data();
    desc.meshData.verticesNormalByteStride = sizeof(Vector3f);
    desc.meshData.maxVertices = uint32_t(positions.size());
    desc.meshData.numVerticesPtr = &vertexCount;
    desc.meshData.indicesBegin = written.data();
    desc.meshData.indicesByteStride = sizeof(uint16_t);
    desc.meshData.maxIndices = uint32_t(written.size());
    desc.meshData.numIndicesPtr = &indexCount;
    desc.meshData.flags = NX_MDF_16_BIT_INDICES;
    NxCloth* cloth = world.scene->createCloth(desc);
    for (auto _ : state)
    {
        // Kept awake: a cloth at rest would fall asleep and cost nothing.
        cloth->wakeUp();
        world.scene->simulate(0.02f);
        world.scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    benchmark::DoNotOptimize(positions.data());
}
BENCHMARK(ClothAmongBoxes)->Arg(0)->Arg(198);

}  // namespace
