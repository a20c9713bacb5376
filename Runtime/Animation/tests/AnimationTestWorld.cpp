// The animation component tests' world.
#include "Runtime/Animation/tests/AnimationTestWorld.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/TimeManagerInterface.h"

#include <climits>
#include <map>

// Builds the world the animation component tests run in, on top of the script-component fixture.
// Script classes come from a test assembly that is opened once and kept for later calls; a class
// or assembly that is not found gives null. Script assets are shared per class name within one
// test. Advance moves the tests' clock and runs the animation manager, so playback follows the
// test and not real time.
ScriptingClassPtr AnimationFixtureClass(const char* name)
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        const std::string path = std::string(ORVEL_TEST_DATA_DIR) + "/Managed/AnimationTestFixtures.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        EXPECT_NE(nullptr, assembly) << path;
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image != nullptr ? mono_class_from_name(image, "AnimationTestFixtures", name) : nullptr;
}

namespace {
/// Script assets by class name; they live as long as the program's objects of the test.
std::map<std::string, int>& Scripts()
{
    // Built on first use and kept between tests, which is why SetUp has to empty it.
    static std::map<std::string, int> scripts;
    return scripts;
}
}

void AnimationWorldTest::SetUp()
{
    // Other fixtures of the program leave stand-ins or other classes in the table: start it afresh
    // with the real classes (the script-component fixture adds the object and script classes).
    ResetClassRegistryForTests();
    // The hooks go in after the reset, which would drop them, and before the base set-up builds
    // the rest of the world.
    AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
    AddClassHook_Animation();
    ScriptComponentTest::SetUp();
    SetTimeManagerInterface(&m_Clock);
    // The IDs of the last test's scripts are stale by now. A leftover that is not 0 would keep
    // ScriptOf from making a new asset.
    Scripts().clear();
}

void AnimationWorldTest::TearDown()
{
    // Components first: an animation's states leave their clips' lists.
    ScriptComponentTest::TearDown();
    for (AnimationClip* clip : m_Clips)
        DestroySingleObject(clip);
    m_Clips.clear();
    // Clips the animations made (copies of parts of clips).
    dynamic_array<Object*> made;
    // The fixture's own clips are already destroyed, so what this search finds are the copies.
    Object::FindObjectsOfClass(AnimationClip::kClassID, &made, false);
    for (Object* clip : made)
        DestroySingleObject(clip);
    SetTimeManagerInterface(nullptr);
}

GameObject& AnimationWorldTest::NewObject(const char* name, GameObject* parent)
{
    // The object is made with a Transform from the start, because TransformOf dereferences the
    // component without a check. The null pointer ends the list of component names.
    GameObject* gameObject = CreateGameObjectWithHideFlags(name, 1, 0, "Transform", nullptr);
    if (parent != nullptr)
        TransformOf(*gameObject).SetParent(&TransformOf(*parent), 0);
    return *gameObject;
}

int AnimationWorldTest::ScriptOf(const char* className)
{
    // A new name gets the value 0, which means that no asset exists yet. The reference points into
    // the map, so the assignment below also stores the ID for the next call.
    int& script = Scripts()[className];
    if (script == 0)
        script = CreateMonoScriptForClass(AnimationFixtureClass(className))->GetInstanceID();
    return script;
}

MonoBehaviour& AnimationWorldTest::AddScript(GameObject& gameObject, const char* className)
{
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The script comes first: it gives the behaviour its managed instance, which the check below,
    // the wake-up and ReportFields count on.
    behaviour->SetScript(PPtr<MonoScript>(ScriptOf(className)));
    EXPECT_NE(nullptr, behaviour->GetInstance()) << className;
    gameObject.AddComponentInternal(behaviour);
    behaviour->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *behaviour;
}

std::string AnimationWorldTest::ReportFields(MonoBehaviour& behaviour)
{
    void* arguments[] = {behaviour.GetInstance()};
    ScriptingObjectPtr text = CallStaticMethodByName(AnimationFixtureClass("FieldReport"), "Report", arguments);
    // Report returns a string as a plain object, hence the cast. The text is copied into the
    // result before the temporary string is gone.
    return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str();
}

AnimationClip& AnimationWorldTest::NewClip(const char* name)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    m_Clips.push_back(clip);
    return *clip;
}

void AnimationWorldTest::AddCurve(AnimationClip& clip, const char* path, int classID, int script, const char* property,
                                  std::initializer_list<std::pair<float, float>> keys)
{
    AnimationCurve curve;
    for (const auto& key : keys)
        curve.AddKey(Keyframe(key.first, key.second));
    clip.SetCurve(path, classID, script, property, &curve);
}

Animation& AnimationWorldTest::AddAnimation(GameObject& gameObject)
{
    Animation* animation =
        static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentInternal(animation);
    animation->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *animation;
}

Animation& AnimationWorldTest::AddAnimationWithClips(GameObject& gameObject, std::initializer_list<AnimationClip*> clips)
{
    Animation& animation = AddAnimation(gameObject);
    // The widest possible bounds ask for the whole clip and not a part of it.
    for (AnimationClip* clip : clips)
        animation.AddClip(*clip, clip->GetName(), INT_MIN, INT_MAX, false);
    return animation;
}

void AnimationWorldTest::Advance(double seconds)
{
    // The clock moves before the update, so that the update already sees the new time. Steps add
    // up: two calls with 0.5 end at 1.0.
    m_Clock.now += seconds;
    GetAnimationManager()->Update();
}

AnimationState& AnimationWorldTest::AddState(Animation& animation, AnimationClip& clip, float weight, float time, int layer,
                                             const char* name)
{
    AnimationState* state = new AnimationState();
    // Starting at the present clock time makes the next Advance add just its own seconds to
    // `time`. A name of its own lets several states play one clip.
    state->Init(EngineString(name != nullptr ? name : clip.GetName()), &clip, m_Clock.now, kWrapLoop, false);
    state->SetEnabled(true);
    state->SetWeightImmediate(weight, false);
    state->SetTime(time);
    state->SetLayer(layer);
    animation.AppendState(state);
    return *state;
}
