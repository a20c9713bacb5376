// Scripts cast rays at box colliders built here: a camera ray hitting the front box with the hit
// filled in, layer masks and zero directions, triggers and disabled colliders, the collider
// properties and its own raycast, and the empty null-reference exception of destroyed colliders.
#include <cstddef>
#include <string>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/EngineInternalCalls.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/PhysicsBindings.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {

/// The manager of [OrvelEngine.dll, "", PhysicsTestScripts.dll], made once with the runtime.
MonoManager& GetScriptManager()
{
    static MonoManager* manager = nullptr;
    if (manager == nullptr)
    {
        ConsoleCapture capture;
        const EngineString data = ORVEL_TEST_DATA_DIR;
        const EngineString managed = JoinPath(data, "Managed");
        if (!IsScriptingRuntimeRunning())
        {
            EXPECT_TRUE(InitializeScriptingRuntime({managed}, managed)) << capture.Get();
        }
        RegisterEngineInternalCalls();
        RegisterPhysicsInternalCalls();
        const EngineString previous = GetCurrentDirectory();
        SetCurrentDirectory(data);
        manager = new MonoManager();
        manager->SetAssemblyNames({"OrvelEngine.dll", "", "PhysicsTestScripts.dll"});
        EXPECT_EQ(kAssemblyLoadSucceeded, manager->ReloadAssembly()) << capture.Get();
        SetCurrentDirectory(previous);
    }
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
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = CallStaticMethodByName(checks, method, arguments, &exception);
        EXPECT_EQ(nullptr, exception) << method;
        if (result == nullptr)
            return std::string("no answer from ") + method;
        return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(result)).c_str();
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

TEST_F(PhysicsScriptTest, TheManagedHitHasTheNativeLayout)
{
    MonoClass* hit = GetScriptManager().FindClassInLoadedAssemblies("RaycastHit", "OrvelEngine");
    ASSERT_NE(nullptr, hit);
    uint32_t alignment = 0;
    EXPECT_EQ(int(sizeof(RaycastHit)), mono_class_value_size(hit, &alignment));
    const struct {
        const char* field;
        size_t offset;
    } fields[] = {{"m_Point", offsetof(RaycastHit, point)},       {"m_Normal", offsetof(RaycastHit, normal)},
                  {"m_FaceID", offsetof(RaycastHit, faceID)},     {"m_Distance", offsetof(RaycastHit, distance)},
                  {"m_UV", offsetof(RaycastHit, uv)},             {"m_Collider", offsetof(RaycastHit, collider)}};
    for (const auto& field : fields)
    {
        MonoClassField* managed = mono_class_get_field_from_name(hit, field.field);
        ASSERT_NE(nullptr, managed) << field.field;
        // Field offsets of a value type count the boxed object's header.
        EXPECT_EQ(field.offset + sizeof(MonoObject), size_t(mono_field_get_offset(managed))) << field.field;
    }
}

}  // namespace
