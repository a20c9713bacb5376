// Test fixture of the kit: an SDK over a counting allocator, a recording error stream, one scene,
// and helpers that put one shape on a static actor.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCooking.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShapeTypes.h"

/// The time step the tests simulate by.
inline constexpr float kStep = 0.02f;
inline constexpr float kPi = 3.14159265358979f;

class CountingAllocator : public NxUserAllocator {
public:
    void* mallocDebug(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    void* malloc(size_t size) override
    {
        size_t* block = static_cast<size_t*>(std::malloc(size + 16));
        *block = size;
        liveBytes += size;
        ++allocations;
        return reinterpret_cast<char*>(block) + 16;
    }
    void* realloc(void*, size_t) override { return nullptr; }
    void free(void* memory) override
    {
        if (memory == nullptr)
            return;
        size_t* block = reinterpret_cast<size_t*>(static_cast<char*>(memory) - 16);
        liveBytes -= *block;
        std::free(block);
    }

    size_t liveBytes = 0;
    size_t allocations = 0;
};

class RecordingOutputStream : public NxUserOutputStream {
public:
    void reportError(NxErrorCode, const char* message, const char*, int) override { errors.push_back(message); }
    NxAssertResponse reportAssertViolation(const char* message, const char*, int) override
    {
        errors.push_back(message);
        return NX_AR_CONTINUE;
    }
    void print(const char*) override {}

    std::vector<std::string> errors;
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output);
        ASSERT_NE(sdk, nullptr);
        ASSERT_TRUE(NxInitCooking(nullptr, &output));
        NxSceneDesc sceneDesc;
        sceneDesc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
        scene = sdk->createScene(sceneDesc);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        NxCloseCooking();
        if (sdk != nullptr)
            sdk->release();
    }

    /// A static actor at pose carrying the one shape; null when the kit refused it.
    NxShape* AddStatic(const NxShapeDesc& shapeDesc, const NxPose& pose = NxPose::Identity())
    {
        NxActorDesc actorDesc;
        actorDesc.globalPose = pose;
        actorDesc.shapes.push_back(const_cast<NxShapeDesc*>(&shapeDesc));
        NxActor* actor = scene->createActor(actorDesc);
        return actor != nullptr ? actor->getShapes()[0] : nullptr;
    }

    CountingAllocator allocator;
    RecordingOutputStream output;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
};

/// The unit cube's 8 corners and 12 outward triangles (front = (b - a) x (c - a)).
struct CubeMesh {
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    CubeMesh()
    {
        for (int i = 0; i < 8; ++i)
            points.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
        indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    }
};

/// The unit cube's hull cooked into a convex mesh of the SDK; null when the cooking or the SDK
/// refused it.
inline NxConvexMesh* CookCubeHull(NxPhysicsSDK& sdk)
{
    CubeMesh cube;
    NxConvexMeshDesc desc;
    desc.numVertices = uint32_t(cube.points.size());
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.points = cube.points.data();
    desc.flags = NX_CF_COMPUTE_CONVEX;
    MemoryStream stream;
    if (!NxCookConvexMesh(desc, stream))
        return nullptr;
    return sdk.createConvexMesh(stream);
}
