// Scripts cast rays at colliders built here: a camera ray hitting the front box with the hit
// filled in, layer masks and zero directions, triggers and disabled colliders, the collider
// properties and its own raycast, the sphere's and capsule's properties, and the empty
// null-reference exception of destroyed colliders.
#include <cstddef>
#include <string>

#include "Platform/PhysX/NxShapeTypes.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/tests/ManagedLayoutTestSupport.h"
#include "Runtime/Mono/tests/TestScriptAssemblySupport.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

/// The manager of [OrvelEngine.dll, "", PhysicsTestScripts.dll], made once with the runtime.
MonoManager& GetScriptManager()
{
    static MonoManager* manager =
        MakeTestScriptAssemblyManager(ORVEL_TEST_DATA_DIR, "PhysicsTestScripts.dll");
    return *manager;
}

class PhysicsScriptTest : public ColliderTest {
protected:
    void SetUp() override
    {
        ColliderTest::SetUp();
        GetScriptManager().BuildClassIDTable();
        m_Front = &MakeBox("Front", Vector3f(0, 0, 0));
        m_Back = &MakeBox("Back", Vector3f(0, 0, 3));
        m_Back->GetGameObject()->SetLayer(kBackLayer);
    }

    std::string Check(const char* method, void** arguments)
    {
        ScriptingClassPtr checks = GetScriptManager().FindClassInLoadedAssemblies("PhysicsChecks", "PhysicsTestScripts");
        EXPECT_NE(nullptr, checks);
        return CallChecksMethod(checks, method, arguments);
    }

    static const int kBackLayer = 5;
    BoxCollider* m_Front = nullptr;
    BoxCollider* m_Back = nullptr;
};

TEST_F(PhysicsScriptTest, ACameraRayHitsTheFrontBoxAndMasksSelectLayers)
{
    int layer = kBackLayer;
    void* arguments[] = {GetScriptingWrapperForObject(m_Front), GetScriptingWrapperForObject(m_Back), &layer};
    EXPECT_EQ("", Check("CameraRayHitsTheBoxes", arguments));
}

TEST_F(PhysicsScriptTest, TriggersAreSkippedWhenRaycastsDoNotHitTriggersAndDisabledBoxesAreNotHit)
{
    m_Manager->SetRaycastsHitTriggers(false);
    void* arguments[] = {GetScriptingWrapperForObject(m_Front), GetScriptingWrapperForObject(m_Back)};
    EXPECT_EQ("", Check("TriggersAndDisabledColliders", arguments));
}

TEST_F(PhysicsScriptTest, PropertiesReadBackAndTheOwnRaycastReportsTheVeryCollider)
{
    void* arguments[] = {GetScriptingWrapperForObject(m_Front)};
    EXPECT_EQ("", Check("ColliderPropertiesAndOwnRaycast", arguments));
    EXPECT_EQ(Vector3f(2, 4, 6), m_Front->GetSize());
}

TEST_F(PhysicsScriptTest, EveryCallOnADestroyedColliderRaisesTheEmptyNullReferenceException)
{
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(m_Back);
    DestroyObjectImmediateChecked(m_Back);
    void* arguments[] = {wrapper};
    EXPECT_EQ("", Check("DestroyedColliderRaises", arguments));
}

TEST_F(PhysicsScriptTest, SphereAndCapsulePropertiesReachTheirShapes)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(10, 0, 0));
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(20, 0, 0));
    void* arguments[] = {GetScriptingWrapperForObject(&sphere), GetScriptingWrapperForObject(&capsule)};
    EXPECT_EQ("", Check("SphereAndCapsuleProperties", arguments));
    EXPECT_EQ(2.0f, sphere.GetShape()->isSphere()->getRadius());
    EXPECT_EQ(0, capsule.GetDirection());
}

TEST_F(PhysicsScriptTest, CallsOnADestroyedSphereOrCapsuleRaiseTheEmptyNullReferenceException)
{
    SphereCollider& sphere = MakeCollider<SphereCollider>("Sphere", Vector3f(10, 0, 0));
    CapsuleCollider& capsule = MakeCollider<CapsuleCollider>("Capsule", Vector3f(20, 0, 0));
    void* arguments[] = {GetScriptingWrapperForObject(&sphere), GetScriptingWrapperForObject(&capsule)};
    DestroyObjectImmediateChecked(&sphere);
    DestroyObjectImmediateChecked(&capsule);
    EXPECT_EQ("", Check("DestroyedSphereAndCapsuleRaise", arguments));
}

TEST_F(PhysicsScriptTest, TheManagedHitHasTheNativeLayout)
{
    ExpectManagedLayout(GetScriptManager().FindClassInLoadedAssemblies("RaycastHit", "OrvelEngine"), "RaycastHit",
                        sizeof(RaycastHit),
                        {{"m_Point", offsetof(RaycastHit, point)},
                         {"m_Normal", offsetof(RaycastHit, normal)},
                         {"m_FaceID", offsetof(RaycastHit, faceID)},
                         {"m_Distance", offsetof(RaycastHit, distance)},
                         {"m_UV", offsetof(RaycastHit, uv)},
                         {"m_Collider", offsetof(RaycastHit, collider)}});
}

}  // namespace
