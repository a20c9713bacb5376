// The animator component tests' world.
#include "Runtime/Animator/tests/AnimatorTestWorld.h"

#include "Runtime/Animator/AnimationModule.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

#include <map>

// Gives a test a scene whose animator time comes from one static record: SetUp installs host
// callbacks that read it, and RunAnimatorFrame writes it before driving the manager's two passes.
// The controller and avatar helpers produce an object, build its constant in that object's own
// allocator, hand the constant over and then wake the object; AddAnimator links the two to an
// animator by instance ID. TearDown destroys the scene before the assets it used, then drops the
// host. Script classes come from one managed assembly whose image stays in a static, shared by the
// tests of the program.
ScriptingClassPtr AnimatorFixtureClass(const char* name)
{
    static MonoImage* image = nullptr;
    // A failed open leaves the image null, so the next call tries again; until one succeeds the
    // function returns null and the expectation reports the path.
    if (image == nullptr)
    {
        const std::string path = std::string(ORVEL_TEST_DATA_DIR) + "/Managed/AnimatorTestFixtures.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        EXPECT_NE(nullptr, assembly) << path;
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image != nullptr ? mono_class_from_name(image, "AnimatorTestFixtures", name) : nullptr;
}

AnimatorTestTimes& TestTimes()
{
    static AnimatorTestTimes times;
    return times;
}

namespace {
/// Script assets by class name; they live as long as the program's objects of the test.
std::map<std::string, int>& Scripts()
{
    static std::map<std::string, int> scripts;
    return scripts;
}

AnimatorHost TestHost()
{
    // The callbacks look the record up when they are called and capture nothing, so a test can
    // change a time in mid-run without installing the host again.
    AnimatorHost host;
    host.deltaTime = [] { return TestTimes().deltaTime; };
    host.fixedDeltaTime = [] { return TestTimes().fixedDeltaTime; };
    host.realDeltaTime = [] { return TestTimes().realDeltaTime; };
    host.timeScale = [] { return TestTimes().timeScale; };
    return host;
}
} // namespace

void AnimatorWorldTest::SetUp()
{
    // Other fixtures of the program leave stand-ins in the table: start it afresh with the real
    // classes (the script-component fixture adds the object and script classes).
    ResetClassRegistryForTests();
    RegisterMeshesClasses();
    RegisterTexturesClasses(nullptr);
    RegisterShadersClasses();
    RegisterCameraClasses();
    RegisterRenderersClasses();
    RegisterAnimationClasses();
    // The hook runs before the base SetUp, so a derived fixture's classes are already in the table
    // when the script world comes up.
    RegisterMoreClasses();
    // Back to deltas of 0 and a scale of 1, so that no time set by an earlier test carries over.
    TestTimes() = AnimatorTestTimes();
    SetAnimatorHost(TestHost());
    ScriptComponentTest::SetUp();
    InitializeRenderManager();
    // The cached instance IDs belong to the previous test's script assets; kept, they would make
    // AddScript skip creating an asset for this test.
    Scripts().clear();
}

void AnimatorWorldTest::TearDown()
{
    // Game objects and their components first: the animators leave their avatars and controllers.
    ScriptComponentTest::TearDown();
    // Assets hang on no game object, so the base TearDown does not reach them through the scene.
    // They are gathered into one array first and destroyed afterwards, which keeps the searches
    // apart from the destruction.
    dynamic_array<Object*> assets(kMemTempAlloc);
    Object::FindObjectsOfClass(AnimatorController::kClassID, &assets, false);
    Object::FindObjectsOfClass(Avatar::kClassID, &assets, false);
    Object::FindObjectsOfClass(AnimationClip::kClassID, &assets, false);
    for (Object* asset : assets)
        DestroySingleObject(asset);
    CleanupRenderManager();
    // SetUp installs no job scheduler, but a test may; clearing it here keeps it from reaching the
    // next test.
    SetAnimatorHost(AnimatorHost());
    SetAnimatorJobScheduler(nullptr);
}

GameObject& AnimatorWorldTest::NewObject(const char* name, GameObject* parent)
{
    // Transform has to be in the component list: TransformOf dereferences the component it
    // queries, for this object as well as for a parent.
    GameObject* gameObject = CreateGameObjectWithHideFlags(name, 1, 0, "Transform", nullptr);
    if (parent != nullptr)
        TransformOf(*gameObject).SetParent(&TransformOf(*parent), 0);
    return *gameObject;
}

Component& AnimatorWorldTest::AddComponent(GameObject& gameObject, int classID)
{
    Component* component =
        static_cast<Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    // Attached first and woken second, so the awake code runs with the component already on its
    // game object.
    gameObject.AddComponentInternal(component);
    component->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *component;
}

MonoBehaviour& AnimatorWorldTest::AddScript(GameObject& gameObject, const char* className)
{
    // The lookup inserts 0 for a new name, and 0 stands for no asset yet. A second behaviour of
    // the same class therefore shares the first one's script asset.
    int& script = Scripts()[className];
    if (script == 0)
        script = CreateMonoScriptForClass(AnimatorFixtureClass(className))->GetInstanceID();
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The script is set before the behaviour joins the game object; the expectation below checks
    // that the managed instance already exists at this point.
    behaviour->SetScript(PPtr<MonoScript>(script));
    EXPECT_NE(nullptr, behaviour->GetInstance()) << className;
    gameObject.AddComponentInternal(behaviour);
    behaviour->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *behaviour;
}

std::string AnimatorWorldTest::TakeAnimatorTrace()
{
    ScriptingObjectPtr text = CallStaticMethodByName(AnimatorFixtureClass("AnimatorTrace"), "Take");
    return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str();
}

AnimationClip& AnimatorWorldTest::NewLinearClip(const std::vector<GenericBinding>& bindings, float length,
                                                const std::vector<float>& from, const std::vector<float>& to,
                                                bool loop)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The muscle constant is built in the clip's own allocator, because the clip keeps using it
    // after this builder is gone. Stop time and looping are filled in before the clip receives it.
    ConstantBuilder build(clip->GetClipAllocator());
    ClipMuscleConstant* muscle = BuildMuscleClip(build, LinearCurves(length, from, to));
    muscle->m_StopTime = length;
    muscle->m_LoopTime = loop;
    clip->SetMuscleClip(muscle, 4096);
    clip->SetAnimationType(AnimationClip::kGeneric);
    // Bindings are appended in the caller's order, which must match the order of the curves in
    // `from` and `to`.
    for (const GenericBinding& binding : bindings)
        clip->GetClipBindingConstant().genericBindings.push_back(binding);
    return *clip;
}

AnimatorController& AnimatorWorldTest::NewController(const AnimationClipList& clips, const ControllerRecipe& recipe)
{
    AnimatorController* controller = static_cast<AnimatorController*>(
        Object::Produce(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The recipe allocates from the controller itself, so the constant lives with its owner.
    // Constant and clips are both in place before the controller wakes.
    ConstantBuilder build(controller->GetAllocator());
    controller->SetAsset(recipe(build), 4096);
    controller->SetAnimationClips(clips);
    controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *controller;
}

AnimatorController& AnimatorWorldTest::NewOneClipController(AnimationClip& clip)
{
    // The state's clip number 0 refers to the single entry of this clip list.
    return NewController({&clip}, [](ConstantBuilder& build) {
        return LayeredController(build, {build.Machine({ClipState(build, 0)})});
    });
}

Avatar& AnimatorWorldTest::NewAvatar(const AvatarRecipe& recipe)
{
    Avatar* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ConstantBuilder build(avatar->GetAllocator());
    avatar->SetAsset(recipe(build), 4096);
    avatar->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *avatar;
}

Animator& AnimatorWorldTest::AddAnimator(GameObject& gameObject, AnimatorController* controller, Avatar* avatar,
                                         int updateMode, int cullingMode)
{
    Animator* animator =
        static_cast<Animator*>(Object::Produce(Animator::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A null controller or avatar becomes instance ID 0, the null reference. References and modes
    // are all set before the animator is attached and woken, so it wakes with its final settings.
    animator->SetController(PPtr<RuntimeAnimatorController>(controller != nullptr ? controller->GetInstanceID() : 0));
    animator->SetAvatar(PPtr<Avatar>(avatar != nullptr ? avatar->GetInstanceID() : 0));
    animator->SetUpdateMode(updateMode);
    animator->SetCullingMode(cullingMode);
    gameObject.AddComponentInternal(animator);
    animator->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *animator;
}

void AnimatorWorldTest::RunAnimatorFrame(float deltaTime)
{
    // Only the two deltas change: after RunAnimatorFrame(0.5f) both read 0.5, while the fixed
    // delta and the time scale keep what the test last gave them.
    TestTimes().deltaTime = deltaTime;
    TestTimes().realDeltaTime = deltaTime;
    GetAnimatorManager()->UpdateFirstPass();
    GetAnimatorManager()->UpdateSecondPass();
}

uint32_t AnimatorWorldTest::PathHash(const char* path)
{
    // The root's empty path gets 0 without hashing, the same value FloatBinding uses when no path
    // is passed.
    return path[0] == '\0' ? 0u : ComputeNameId(path);
}
