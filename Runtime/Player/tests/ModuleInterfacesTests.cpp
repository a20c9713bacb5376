// Module slots stay empty until a module fills them; the batch-raycast box helpers; the records
// the engine's module recorders make.
#include "Runtime/Player/ModuleInterfaces.h"

#include "Runtime/Canvas/CanvasClassRegistration.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Player/EngineModules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class NoRaycast : public IRaycast {
public:
    int BatchIntersect(const std::vector<RaycastSegment>&, std::vector<RaycastSegmentHit>&, uint32_t, bool) override
    {
        return 0;
    }
    bool Raycast(const NxRay&, float, uint32_t, RaycastInterfaceHit&) override { return false; }
};
}  // namespace

TEST(ModuleInterfaces, SlotsAreEmptyUntilAModuleStoresItself)
{
    EXPECT_EQ(nullptr, GetIAudio());
    EXPECT_EQ(nullptr, GetIPhysics());
    EXPECT_EQ(nullptr, GetIRaycast());
    EXPECT_EQ(nullptr, GetITerrainManager());
    EXPECT_EQ(nullptr, GetIAnimation());
    EXPECT_EQ(nullptr, GetIAnimationStateNetworkProvider());
    NoRaycast raycast;
    SetIRaycast(&raycast);
    EXPECT_EQ(&raycast, GetIRaycast());
    SetIRaycast(nullptr);
}

TEST(ModuleInterfaces, SegmentBoundsAndBoxesTouchingAtAFace)
{
    Vector3f min, max;
    BoundsOfSegments({}, min, max);
    EXPECT_TRUE(std::isinf(min.x) && min.x > 0);
    EXPECT_TRUE(std::isinf(max.z) && max.z < 0);

    BoundsOfSegments({{0, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)}, {1, Vector3f(4, -2, 1), Vector3f(0, 0, 9)}}, min,
                     max);
    EXPECT_EQ(Vector3f(-1, -2, 0), min);
    EXPECT_EQ(Vector3f(4, 5, 9), max);

    // [0,2]^3 against a box on [2,4] x [0,2] x [0,2]: they share a face.
    AABB boxes[] = {AABB(Vector3f(10, 10, 10), Vector3f(1, 1, 1)), AABB(Vector3f(3, 1, 1), Vector3f(1, 1, 1))};
    EXPECT_TRUE(BoxIntersectsAnyBox(Vector3f(0, 0, 0), Vector3f(2, 2, 2), boxes, 2));
    EXPECT_FALSE(BoxIntersectsAnyBox(Vector3f(0, 0, 0), Vector3f(2, 2, 2), boxes, 1));
    EXPECT_FALSE(BoxIntersectsAnyBox(Vector3f(0, 0, 0), Vector3f(1.9f, 2, 2), boxes + 1, 1));
}

TEST(ModuleInterfaces, TheCanvasModuleIsRecordedAmongTheStaticModules)
{
    ResetStaticModulesForTests();
    InstallStaticModuleRecorders();
    RegisterStaticModules();
    ASSERT_EQ(int(kStaticModuleCount), GetStaticModuleCount());
    EXPECT_EQ(&RegisterCanvasModuleClasses, GetStaticModule(kCanvasModule).registerClasses);
    EXPECT_NE(nullptr, GetStaticModule(kCanvasModule).registerInternalCalls);
    // The recorders stay as the engine installs them; the table is made again on its next use.
    ResetStaticModulesForTests();
}
