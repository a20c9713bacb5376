// The world of the animator component tests: the script-component fixture with the renderer,
// animation and animator classes, the animator host's times set by the test, hierarchies of named
// game objects, animator clips of linear dense curves, controllers and avatars woken from constants
// built in their own allocators, animators on game objects, frames of the animator manager, and the
// behaviours of the tests' own C# assembly.
#pragma once

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <functional>
#include <string>
#include <vector>

/// A class of the tests' own assembly (namespace AnimatorTestFixtures), loaded on first use.
ScriptingClassPtr AnimatorFixtureClass(const char* name);

/// The times the animator host answers while a test runs.
struct AnimatorTestTimes {
    float deltaTime = 0.0f;
    float fixedDeltaTime = 0.0f;
    double realDeltaTime = 0.0;
    float timeScale = 1.0f;
};
AnimatorTestTimes& TestTimes();

/// Builds a controller constant in the controller's allocator.
typedef std::function<ControllerConstant*(ConstantBuilder& build)> ControllerRecipe;
/// Builds an avatar constant in the avatar's allocator.
typedef std::function<AvatarConstant*(ConstantBuilder& build)> AvatarRecipe;

class AnimatorWorldTest : public ScriptComponentTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Classes of further subsystems a fixture needs, registered beside the animator's.
    virtual void RegisterMoreClasses() {}

    /// An active game object with a transform, below `parent` when one is given.
    GameObject& NewObject(const char* name, GameObject* parent = nullptr);
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.QueryComponent<Transform>(); }
    /// A component of the class added by code and woken.
    Component& AddComponent(GameObject& gameObject, int classID);
    /// A script component of a class of the tests' assembly, with a script asset naming the class.
    MonoBehaviour& AddScript(GameObject& gameObject, const char* className);
    /// Everything the tests' behaviours recorded since the last call, "entry;entry;".
    std::string TakeAnimatorTrace();

    /// An animator clip whose dense curve j goes linearly from from[j] at 0 to to[j] at `length`
    /// seconds, bound by bindings[j]; looping when `loop`.
    AnimationClip& NewLinearClip(const std::vector<GenericBinding>& bindings, float length,
                                 const std::vector<float>& from, const std::vector<float>& to, bool loop = true);
    /// A woken controller of the clips and the constant the recipe builds.
    AnimatorController& NewController(const AnimationClipList& clips, const ControllerRecipe& recipe);
    /// One layer of one state playing clip 0, looping.
    AnimatorController& NewOneClipController(AnimationClip& clip);
    /// A woken avatar of the constant the recipe builds.
    Avatar& NewAvatar(const AvatarRecipe& recipe);
    /// An animator added by code with the settings, then woken.
    Animator& AddAnimator(GameObject& gameObject, AnimatorController* controller, Avatar* avatar = nullptr,
                          int updateMode = Animator::kUpdateNormal, int cullingMode = Animator::kCullingAlwaysAnimate);
    /// The manager's two frame passes at the delta time (scale 1, the real delta equal).
    void RunAnimatorFrame(float deltaTime);

    static GenericBinding PositionOf(const char* path) { return TransformBinding(PathHash(path), kBindPosition); }
    /// The path hash of a path below the root ("" for the root).
    static uint32_t PathHash(const char* path);
};
