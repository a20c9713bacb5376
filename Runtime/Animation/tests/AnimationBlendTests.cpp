// Blending an Animation's states: the weights of states and layers, the general path beyond 32
// active states, rotations blended the short way, one-key curves, one notification per animated
// transform, C# script fields animated and read back by the script, and the rebuild after an
// animated object went away.
#include "Runtime/Animation/tests/AnimationTestWorld.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {
std::map<int, int> s_TransformNotifications;

void CountTransformNotification(Object* receiver, int, MessageData&)
{
    ++s_TransformNotifications[static_cast<Component*>(receiver)->GetGameObjectInstanceID()];
}

class AnimationBlendTest : public AnimationWorldTest {
protected:
    /// A clip that holds the local position's x at `x` over [0, 1].
    AnimationClip& PositionClip(float x, const char* name = "clip", const char* path = "")
    {
        AnimationClip& clip = NewClip(name);
        AddCurve(clip, path, 4, 0, "localPosition.x", {{0.0f, x}, {1.0f, x}});
        return clip;
    }
    static float X(GameObject& gameObject) { return gameObject.QueryComponent<Transform>()->GetLocalPosition().x; }
};
}

TEST_F(AnimationBlendTest, WeightsFlowFromTheHighestLayerAndAreNormalised)
{
    struct StateSpec {
        float x, weight;
        int layer;
    };
    struct Case {
        const char* what;
        std::vector<StateSpec> states;
        float x;
    };
    const Case cases[] = {
        {"two states at 0.3 share one layer half and half", {{2, 0.3f, 0}, {4, 0.3f, 0}}, 3.0f},
        {"a state alone at 0.2 gives its whole value", {{2, 0.2f, 0}}, 2.0f},
        {"layer 2 at 1.0 takes everything from layer 1 at 1.0", {{2, 1.0f, 1}, {4, 1.0f, 2}}, 4.0f},
        {"layer 2 at 0.25 leaves three quarters to layer 1", {{2, 1.0f, 1}, {4, 0.25f, 2}}, 2.5f},
        {"weights of one layer summing to more than 1 are scaled down", {{2, 1.5f, 0}, {8, 0.5f, 0}}, 3.5f},
        {"a state at 0.0001 does not blend", {{2, 0.0001f, 1}, {4, 0.5f, 0}}, 4.0f},
    };
    for (const Case& c : cases)
    {
        GameObject& target = NewObject("Target");
        Animation& animation = AddAnimation(target);
        int index = 0;
        for (const StateSpec& s : c.states)
            AddState(animation, PositionClip(s.x, ("s" + std::to_string(index++)).c_str()), s.weight, 0.0f, s.layer);
        animation.SampleAndBlend();
        EXPECT_FLOAT_EQ(c.x, X(target)) << c.what;
    }
}

TEST_F(AnimationBlendTest, ALayerIsTheStatesOfOneLayerThatAnimateTheCurve)
{
    // The rule checked: a curve's weight groups are its contributing states grouped by layer, not
    // runs of list neighbours. Sorted, the layer-1 state that animates only the child comes
    // before or after the layer-1 state that animates the root, depending on the names; either
    // way the root's layer-1 state follows layer 2 and gets nothing of its weight (a neighbour
    // rule would give 3 in the first order: the low state joining the top state's group).
    struct Case {
        const char* middleName;
        const char* order;
    };
    const Case cases[] = {
        {"middle", "top, middle, low"},
        {"alpha", "top, low, alpha"},
    };
    for (const Case& c : cases)
    {
        GameObject& target = NewObject("Target");
        GameObject& child = NewObject("Child", &target);
        Animation& animation = AddAnimation(target);
        AddState(animation, PositionClip(4, "top"), 1.0f, 0.0f, 2);
        AddState(animation, PositionClip(7, c.middleName, "Child"), 1.0f, 0.0f, 1);
        AddState(animation, PositionClip(2, "low"), 1.0f, 0.0f, 1);
        animation.SampleAndBlend();
        std::string order;
        for (int i = 0; i < animation.GetStateCount(); ++i)
            order += (i ? ", " : "") + animation.GetStateAtIndex(i)->GetName();
        EXPECT_EQ(c.order, order);
        EXPECT_FLOAT_EQ(4.0f, X(target)) << c.order;
        EXPECT_FLOAT_EQ(7.0f, X(child)) << c.order;
    }
}

TEST_F(AnimationBlendTest, MoreThan32ActiveStatesTakeTheGeneralPathWithTheSameResult)
{
    // Values 0 .. n-1 at weights growing with the index, all on one layer: the weighted mean.
    auto expected = [](int n) {
        double sum = 0.0, weights = 0.0;
        for (int i = 0; i < n; ++i)
        {
            sum += double(i) * (0.1 + 0.01 * i);
            weights += 0.1 + 0.01 * i;
        }
        return float(sum / weights);
    };
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimation(target);
    std::vector<AnimationState*> states;
    for (int i = 0; i < 33; ++i)
        states.push_back(&AddState(animation, PositionClip(float(i), ("s" + std::to_string(i)).c_str()),
                                   0.1f + 0.01f * float(i)));
    animation.SampleAndBlend();
    EXPECT_NEAR(expected(33), X(target), 1e-4);
    EXPECT_EQ(0, animation.GetBoundCurves()[0].stateMask) << "the general path keeps no masks";

    // The state of value 32 stops blending. Sorted, "s32" lies among the first states, so the walk
    // meets its 32nd active state at the last state of the list: the fast path blends.
    states.back()->SetWeightImmediate(0.0f, false);
    animation.SampleAndBlend();
    EXPECT_NEAR(expected(32), X(target), 1e-4);
    EXPECT_EQ(-1, animation.GetBoundCurves()[0].stateMask) << "all 32 active states animate the curve";
}

TEST_F(AnimationBlendTest, AWalkThatEndsAt32ActiveStatesBeforeTheLastStateTakesTheGeneralPath)
{
    // 32 active states and one that is not. The root's x is animated by "a" (weight 10, x 0) and
    // "b" (weight 0.0002, x 100000): b's normalised weight, 0.0002 / 10.0002, is below 0.0001, so
    // the general path leaves b out (x 0) where the fast path adds its share (x 2). The other 30
    // animate a child. Sorted greatest name first, the idle state "~" comes first and "0" last:
    // only after "0" does the walk stop at the 32nd active state with a state it did not look at.
    struct Case {
        const char* idleName;
        float x;
    };
    const float share = 0.0002f / 10.0002f * 100000.0f;
    const Case cases[] = {{"~", share}, {"0", 0.0f}};
    for (const Case& c : cases)
    {
        GameObject& target = NewObject("Target");
        NewObject("Child", &target);
        Animation& animation = AddAnimation(target);
        AddState(animation, PositionClip(0.0f, "a"), 10.0f);
        AddState(animation, PositionClip(100000.0f, "b"), 0.0002f);
        for (int i = 0; i < 30; ++i)
            AddState(animation, PositionClip(1.0f, ("c" + std::to_string(i)).c_str(), "Child"), 1.0f);
        AddState(animation, PositionClip(5.0f, c.idleName), 0.0f);
        animation.SampleAndBlend();
        EXPECT_NEAR(c.x, X(target), 1e-3) << c.idleName;
    }
}

TEST_F(AnimationBlendTest, NearOppositeRotationsBlendTheShortWay)
{
    // 170 and -170 degrees about z lie 20 degrees apart through 180 degrees.
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimation(target);
    for (float degrees : {170.0f, -170.0f})
    {
        const float half = degrees * 3.14159265f / 360.0f;
        AnimationClip& clip = NewClip(degrees > 0 ? "left" : "right");
        AddCurve(clip, "", 4, 0, "localRotation.x", {{0, 0}, {1, 0}});
        AddCurve(clip, "", 4, 0, "localRotation.y", {{0, 0}, {1, 0}});
        AddCurve(clip, "", 4, 0, "localRotation.z", {{0, std::sin(half)}, {1, std::sin(half)}});
        AddCurve(clip, "", 4, 0, "localRotation.w", {{0, std::cos(half)}, {1, std::cos(half)}});
        AddState(animation, clip, 0.5f);
    }
    animation.SampleAndBlend();
    const Quaternionf q = target.QueryComponent<Transform>()->GetLocalRotation();
    EXPECT_NEAR(1.0f, std::fabs(q.z), 1e-5) << "a half turn about z";
    EXPECT_NEAR(0.0f, q.w, 1e-5);
}

TEST_F(AnimationBlendTest, ACurveWithOneKeyNeverAnimates)
{
    GameObject& target = NewObject("Target");
    target.QueryComponent<Transform>()->SetLocalPosition(Vector3f(7, 0, 0));
    Animation& animation = AddAnimation(target);
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 4, 0, "localPosition.x", {{0.5f, 5.0f}});
    AddCurve(clip, "", 4, 0, "localScale.x", {{0.0f, 2.0f}, {1.0f, 2.0f}});
    AddState(animation, clip, 1.0f);
    animation.SampleAndBlend();
    EXPECT_EQ(7.0f, X(target));
    EXPECT_EQ(2.0f, target.QueryComponent<Transform>()->GetLocalScale().x) << "the other curve of the clip animates";
    EXPECT_EQ(int(NonUniformScale), target.QueryComponent<Transform>()->GetLocalTransformType())
        << "a written scale is classified again";
}

TEST_F(AnimationBlendTest, EachAnimatedTransformHearsOfTheChangeOncePerBlend)
{
    GetMessageRegistry()->RegisterHandler(Animation::kClassID, kOnTransformChanged, CountTransformNotification,
                                          kMessageParameterInt);
    BuildMessageHandlerTables();
    // The parent and its child are both animated; each carries an animation that counts.
    GameObject& root = NewObject("Root");
    GameObject& child = NewObject("Child", &root);
    GameObject& grandchild = NewObject("Grandchild", &child);
    Animation& animation = AddAnimation(root);
    AddAnimation(child);
    AddAnimation(grandchild);
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 4, 0, "localPosition.x", {{0, 1}, {1, 1}});
    AddCurve(clip, "Child", 4, 0, "localPosition.x", {{0, 2}, {1, 2}});
    AddCurve(clip, "Child/Grandchild", 4, 0, "localScale.y", {{0, 3}, {1, 3}});
    AddState(animation, clip, 1.0f);
    s_TransformNotifications.clear();
    animation.SampleAndBlend();
    EXPECT_EQ(1, s_TransformNotifications[root.GetInstanceID()]);
    EXPECT_EQ(1, s_TransformNotifications[child.GetInstanceID()]);
    EXPECT_EQ(1, s_TransformNotifications[grandchild.GetInstanceID()]);
    EXPECT_EQ(std::vector<Transform*>({&TransformOf(root)}),
              std::vector<Transform*>(animation.GetAffectedTransforms().begin(), animation.GetAffectedTransforms().end()));
    EXPECT_EQ(ChangePosition | ChangeScale, animation.GetTransformChangeMask());
    EXPECT_EQ(2.0f, X(child));
}

TEST_F(AnimationBlendTest, ScriptFieldsAreWrittenInsideTheScriptsInstance)
{
    GameObject& target = NewObject("Target");
    MonoBehaviour& fields = AddScript(target, "AnimatedFields");
    MonoBehaviour& other = AddScript(target, "OtherFields");
    Animation& animation = AddAnimation(target);
    const int script = ScriptOf("AnimatedFields");
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 114, script, "level", {{0, 0.25f}, {1, 0.75f}});
    AddCurve(clip, "", 114, script, "visible", {{0, 1}, {1, 1}});
    AddCurve(clip, "", 114, script, "count", {{0, 3}, {1, 3}});
    AddCurve(clip, "", 114, script, "raw", {{0, 3}, {1, 3}});
    AddState(animation, clip, 1.0f, 0.5f);
    animation.SampleAndBlend();
    EXPECT_EQ("level 0.5 visible True count 0 raw 0", ReportFields(fields));
    EXPECT_EQ("other level 0", ReportFields(other)) << "another script's field of that name";

    // By kind: float and bool (a byte flagged as a boolean) bind, an int and a plain byte do not.
    std::vector<int> kinds;
    for (const LegacyBoundCurve& bound : animation.GetBoundCurves())
        kinds.push_back(bound.GetKind());
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(std::vector<int>({kBoundCurveNone, kBoundCurveNone, kBoundCurveFloatField, kBoundCurveBoolField}), kinds);

    // The boolean threshold, written through the bound slot.
    const LegacyBoundCurve* visible = nullptr;
    for (const LegacyBoundCurve& bound : animation.GetBoundCurves())
        if (bound.GetKind() == kBoundCurveBoolField)
            visible = &bound;
    ASSERT_NE(nullptr, visible);
    for (const auto& c : {std::make_pair(0.001f, "False"), std::make_pair(0.0011f, "True"),
                          std::make_pair(-0.001f, "False"), std::make_pair(-0.0011f, "True")})
    {
        visible->SetFloat(c.first);
        EXPECT_EQ(std::string("level 0.5 visible ") + c.second + " count 0 raw 0", ReportFields(fields)) << c.first;
    }
}

TEST_F(AnimationBlendTest, CurvesOfAScriptBindToScriptsDerivedFromIt)
{
    GameObject& target = NewObject("Target");
    MonoBehaviour& derived = AddScript(target, "DerivedAnimatedFields");
    Animation& animation = AddAnimation(target);
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 114, ScriptOf("AnimatedFields"), "level", {{0, 0.5f}, {1, 0.5f}});
    AddCurve(clip, "", 114, 0, "level", {{0, 9}, {1, 9}});
    AddState(animation, clip, 1.0f);
    animation.SampleAndBlend();
    EXPECT_EQ("level 0.5 visible False count 0 raw 0", ReportFields(derived)) << "a curve without a script binds nothing";
}

TEST_F(AnimationBlendTest, AnObjectDestroyedMidPlayIsUnboundBeforeTheNextWrite)
{
    GameObject& root = NewObject("Root");
    GameObject& child = NewObject("Child", &root);
    MonoBehaviour& rootFields = AddScript(root, "AnimatedFields");
    AddScript(child, "AnimatedFields");
    Animation& animation = AddAnimation(root);
    const int script = ScriptOf("AnimatedFields");
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 114, script, "level", {{0, 0}, {1, 1}});
    AddCurve(clip, "Child", 114, script, "level", {{0, 0}, {1, 1}});
    AddCurve(clip, "Child", 4, 0, "localPosition.x", {{0, 0}, {1, 1}});
    AnimationState& state = AddState(animation, clip, 1.0f, 0.25f);
    animation.SampleAndBlend();
    int bound = 0;
    for (const LegacyBoundCurve& slot : animation.GetBoundCurves())
        bound += slot.GetKind() != kBoundCurveNone;
    EXPECT_EQ(3, bound);
    EXPECT_EQ(1u, animation.GetAffectedTransforms().size());

    DestroyGameObjectHierarchy(child);
    state.SetTime(0.5f);
    animation.SampleAndBlend();
    bound = 0;
    for (const LegacyBoundCurve& slot : animation.GetBoundCurves())
        bound += slot.GetKind() != kBoundCurveNone;
    EXPECT_EQ(1, bound) << "only the root's field is left";
    EXPECT_TRUE(animation.GetAffectedTransforms().empty());
    EXPECT_EQ("level 0.5 visible False count 0 raw 0", ReportFields(rootFields));
}

TEST_F(AnimationBlendTest, AScriptThatGotANewInstanceIsBoundAgain)
{
    GameObject& target = NewObject("Target");
    MonoBehaviour& fields = AddScript(target, "AnimatedFields");
    Animation& animation = AddAnimation(target);
    AnimationClip& clip = NewClip();
    AddCurve(clip, "", 114, ScriptOf("AnimatedFields"), "level", {{0, 0.5f}, {1, 0.5f}});
    AddState(animation, clip, 1.0f);
    animation.SampleAndBlend();
    // The same component with another managed instance: the old address is no longer its field.
    fields.SetScript(PPtr<MonoScript>(ScriptOf("OtherFields")));
    fields.SetScript(PPtr<MonoScript>(ScriptOf("AnimatedFields")));
    animation.SampleAndBlend();
    EXPECT_EQ("level 0.5 visible False count 0 raw 0", ReportFields(fields));
}
