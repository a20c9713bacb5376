// The world of the animation component tests: the script-component fixture with the clip, motion
// and animation classes, the tests' clock, hierarchies of named game objects, clips built from key
// lists, animations with states, and the behaviours of the tests' own C# assembly.
#pragma once

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/tests/AnimationTestClock.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <initializer_list>
#include <string>
#include <vector>

/// A class of the tests' own assembly (namespace AnimationTestFixtures), loaded on first use.
ScriptingClassPtr AnimationFixtureClass(const char* name);

class AnimationWorldTest : public ScriptComponentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// An active game object with a transform, below `parent` when one is given.
    GameObject& NewObject(const char* name, GameObject* parent = nullptr);
    Transform& TransformOf(GameObject& gameObject) { return *gameObject.QueryComponent<Transform>(); }
    /// A script component of a class of the tests' assembly, with a script asset naming the class.
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className);
    /// The script asset of a class of the tests' assembly (one per class).
    int ScriptOf(const char* className);
    /// What the script reports of the fields of an AnimatedFields or OtherFields behaviour.
    std::string ReportFields(MonoBehaviour& behaviour);

    AnimationClip& NewClip(const char* name = "clip");
    /// A float curve of (time, value) keys on a clip.
    static void AddCurve(AnimationClip& clip, const char* path, int classID, int script, const char* property,
                         std::initializer_list<std::pair<float, float>> keys);
    /// An animation on the game object, woken as a component added by code.
    Animation& AddAnimation(GameObject& gameObject);
    /// An animation playing nothing yet with the clips under their names.
    Animation& AddAnimationWithClips(GameObject& gameObject, std::initializer_list<AnimationClip*> clips);
    /// Moves the clock on and runs the animation manager's frame update.
    void Advance(double seconds);
    /// An enabled state of the clip at `weight`, `time` and `layer`, appended to the animation.
    AnimationState& AddState(Animation& animation, AnimationClip& clip, float weight, float time = 0.0f, int layer = 0,
                             const char* name = nullptr);

    AnimationTestClock m_Clock;
    std::vector<AnimationClip*> m_Clips;
};
