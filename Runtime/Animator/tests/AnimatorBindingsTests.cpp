// The animator's bindings to its hierarchy: the transforms that receive the avatar's nodes with a
// hierarchy and the exposed transforms without one, the constant-pose optimisation that leaves
// out constant transforms the scene already holds, the root's ordinals, and the targets that drop
// out of the records when they are destroyed.
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animator/AnimatorBindings.h"
#include "Runtime/Animator/AnimatorWriteBack.h"
#include "Runtime/Animator/tests/AnimatorTestWorld.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

namespace {
// Avatars are built in m_Chain and the bindings under test in m_Heap, which counts what is live. A
// live count of zero after the bindings are destroyed therefore shows that they gave back all they
// took.
class AnimatorBindingsTest : public AnimatorWorldTest {
protected:
    /// Nodes 0 (the root), 1 "Hips", 2 "Hips/Spine", 3 "Hips/Spine/Head", 4 "Hips/Leg", named by
    /// their paths; a human on nodes 1, 2 and 3 when `human`.
    AvatarConstant* BodyAvatar(bool human)
    {
        AvatarConstant* avatar = m_Build.New<AvatarConstant>();
        const std::vector<uint32_t> ids = {0, PathHash("Hips"), PathHash("Hips/Spine"), PathHash("Hips/Spine/Head"),
                                           PathHash("Hips/Leg")};
        // The first list holds each node's parent: the spine and the leg both hang below node 1,
        // and the head below node 2.
        Skeleton* skeleton = m_Build.MakeSkeleton({-1, 0, 1, 2, 1}, ids);
        avatar->m_AvatarSkeleton.Set(skeleton);
        avatar->m_AvatarSkeletonPose.Set(m_Build.MakePose(5));
        m_Build.Fill(avatar->m_SkeletonNameIDArray, ids);
        if (human)
        {
            // The human skeleton has three bones of its own, and the index array maps them to the
            // avatar's nodes: bone 0 is node 1, the hips. Without this block the avatar names the
            // same nodes but has no human.
            avatar->m_Human.Set(m_Build.MakeHuman(m_Build.MakeSkeleton({-1, 0, 1}, {ids[1], ids[2], ids[3]})));
            m_Build.Fill(avatar->m_HumanSkeletonIndexArray, std::vector<int32_t>{1, 2, 3});
        }
        return avatar;
    }
    const AnimationSetBindings& ClipBindingsOf(AnimatorController& controller)
    {
        return *controller.GetAnimationSetBindings();
    }
    // The avatar passed has no skeleton set, so the transforms bound here are those the
    // controller's clips name.
    AnimatorGenericBindings* BuildGeneric(AnimatorController& controller, GameObject& root, bool allowOptimisation)
    {
        return BuildAnimatorGenericBindings(ClipBindingsOf(controller), TransformOf(root), *m_EmptyAvatar,
                                            *controller.GetAsset(), allowOptimisation, m_Heap, true);
    }

    // The order of these members matters: the builder needs the chain, and the empty avatar is
    // made by the builder when the fixture is constructed.
    plenwick::memory::ChainedAllocator m_Chain{1 << 14};
    ConstantBuilder m_Build{m_Chain};
    AvatarConstant* m_EmptyAvatar = m_Build.New<AvatarConstant>();
    TestAllocator m_Heap;
};
} // namespace

// A node gets its transform only if it is a human bone or an ancestor of one, and the scene has an
// object at its path. The root qualifies as the ancestor of the hips; the leg exists in the scene
// but is neither, and the head is a bone without an object.
TEST_F(AnimatorBindingsTest, AvatarNodesBindToTheHumanBonesAndTheirAncestorsOnly)
{
    GameObject& root = NewObject("Root");
    GameObject& hips = NewObject("Hips", &root);
    GameObject& spine = NewObject("Spine", &hips);
    NewObject("Leg", &hips);
    struct Case {
        bool human;
        Transform* nodes[5];
        uint32_t changedFlags;
    };
    // The head has no transform; the leg is no human bone.
    const Case cases[] = {
        {false, {nullptr, nullptr, nullptr, nullptr, nullptr}, 0},
        {true, {&TransformOf(root), &TransformOf(hips), &TransformOf(spine), nullptr, nullptr}, 3},
    };
    for (const Case& test : cases)
    {
        AvatarTransformBindings* bindings = BuildAvatarTransformBindings(TransformOf(root), *BodyAvatar(test.human), m_Heap);
        ASSERT_NE(nullptr, bindings);
        // There is an entry for every avatar node, with null for the unbound ones, so an entry's
        // index is still the node's index.
        ASSERT_EQ(5u, bindings->nodeCount);
        for (uint32_t n = 0; n < 5; ++n)
            EXPECT_EQ(test.nodes[n], bindings->nodeTransforms[n]) << "human " << test.human << " node " << n;
        EXPECT_EQ(test.changedFlags, bindings->changedFlags) << test.human;
        EXPECT_EQ(0u, bindings->exposedCount);
        DestroyAvatarTransformBindings(bindings, m_Heap);
    }
    EXPECT_EQ(0u, m_Heap.LiveCount());
}

// Of the root's three children, the hips match a node by name, the skin is exposed through the
// root bone its mesh names, and the third matches nothing and is left out.
TEST_F(AnimatorBindingsTest, WithoutAHierarchyTheRootsChildrenAreExposedAndASkinFollowsItsRootBone)
{
    GameObject& root = NewObject("Root");
    GameObject& hips = NewObject("Hips", &root);
    NewObject("Spine", &hips);
    GameObject& skin = NewObject("Skin", &root);
    NewObject("Other", &root);
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The hash names node 2, which is where the skin's pose index of 2 comes from.
    mesh->SetRootBoneNameHash(PathHash("Hips/Spine"));
    static_cast<SkinnedMeshRenderer&>(AddComponent(skin, SkinnedMeshRenderer::kClassID)).SetMesh(mesh);

    AvatarTransformBindings* bindings = BuildExposedTransformBindings(TransformOf(root), *BodyAvatar(false), m_Heap);
    ASSERT_NE(nullptr, bindings);
    EXPECT_EQ(0u, bindings->nodeCount);
    EXPECT_EQ(0u, bindings->changedFlags);
    // The spine is named but no child of the root; "Other" names no node.
    ASSERT_EQ(2u, bindings->exposedCount);
    EXPECT_EQ(&TransformOf(hips), bindings->exposedTransforms[0].transform);
    EXPECT_EQ(1, bindings->exposedTransforms[0].skeletonIndex);
    EXPECT_EQ(1, bindings->exposedTransforms[0].poseIndex);
    EXPECT_EQ(&TransformOf(skin), bindings->exposedTransforms[1].transform);
    // The skin is no node of the skeleton itself, hence -1 here beside a valid pose index.
    EXPECT_EQ(-1, bindings->exposedTransforms[1].skeletonIndex);
    EXPECT_EQ(2, bindings->exposedTransforms[1].poseIndex) << "the skin takes its root bone's pose";

    // Destroying an exposed object while the bindings live clears its transform but keeps the
    // entry, so the others do not move.
    Destroy(&skin);
    EXPECT_EQ(nullptr, bindings->exposedTransforms[1].transform);
    EXPECT_EQ(&TransformOf(hips), bindings->exposedTransforms[0].transform);
    DestroyAvatarTransformBindings(bindings, m_Heap);
    // The test produced the mesh itself and must destroy it; the renderer that used it is already
    // gone.
    DestroySingleObject(mesh);
    EXPECT_EQ(0u, m_Heap.LiveCount());
}

// Constants are left out from the end of the key order, up to the last one that differs from the
// scene. What stays bound is a prefix of the controller's keys, so slot i still belongs to key i,
// at the price of binding some constants that do match.
TEST_F(AnimatorBindingsTest, ConstantTransformsTheSceneAlreadyHoldsAreLeftOut)
{
    // Varying: the position of A. Constant: B's position (0, 0, 0), C's rotation (identity), D's
    // scale (2, 2, 2); they sort in that order after the varying key.
    AnimationClip* clip = NewMuscleClip({PositionOf("A"), PositionOf("B"),
                                         TransformBinding(PathHash("C"), kBindRotation),
                                         TransformBinding(PathHash("D"), kBindScale)},
                                        3, {0, 0, 0, 0, 0, 0, 1, 2, 2, 2});
    AnimatorController& controller = NewOneClipController(*clip);
    ASSERT_EQ(4u, ClipBindingsOf(controller).transformCount);
    ASSERT_EQ(1u, ClipBindingsOf(controller).varyingTransformCount);

    // B's offset is added to its position and D's to its scale; bound is the number of keys
    // expected to remain out of four.
    struct Case {
        bool allowed;
        float offsetB;
        float offsetD;
        uint32_t bound;
        uint8_t allConstantsSkipped;
    };
    const Case cases[] = {
        {true, 5e-6f, 5e-6f, 1, 1},   // within 1e-5: every constant is left out
        {true, 1e-5f, 0.0f, 2, 0},    // B is off by 1e-5: kept, with everything before it
        {true, 0.0f, 1e-4f, 4, 0},    // the last one off keeps them all
        {false, 0.0f, 0.0f, 4, 0},    // without the optimisation every key is bound
    };
    for (const Case& test : cases)
    {
        // Each case builds its own hierarchy, because the offsets are part of the scene the
        // bindings are compared with.
        GameObject& root = NewObject("Root");
        NewObject("A", &root);
        GameObject& b = NewObject("B", &root);
        NewObject("C", &root);
        GameObject& d = NewObject("D", &root);
        TransformOf(b).SetLocalPosition(Vector3f(test.offsetB, 0.0f, 0.0f));
        // D needs its scale set, since a new transform's would not match the constant (2, 2, 2).
        // Floats near 2 are about 2.4e-7 apart, so an offset of 5e-6 survives the addition.
        TransformOf(d).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f + test.offsetD));
        AnimatorGenericBindings* bindings = BuildGeneric(controller, root, test.allowed);
        ASSERT_NE(nullptr, bindings);
        EXPECT_EQ(test.bound, bindings->transformCount) << test.offsetB << " " << test.offsetD;
        EXPECT_EQ(test.allConstantsSkipped, bindings->allConstantsSkipped) << test.offsetB;
        EXPECT_EQ(test.bound, bindings->bindingSet->valueConstant->m_ValueArray.count)
            << "the left-out keys take no value";
        // Position slot 0 is A's and slot 1 is B's, which exists only if at least one constant was
        // kept. In the second case it holds the scene's 1e-5, not the clip's 0.
        if (test.bound >= 2)
        {
            EXPECT_EQ(test.offsetB, bindings->bindingSet->defaultValues->m_PositionValues.Get()[1].x)
                << "defaults come from the scene";
        }
        // The bindings go before the objects they target, as destroying a target writes to their
        // records.
        DestroyAnimatorGenericBindings(bindings, m_Heap);
        Destroy(&root);
    }
    EXPECT_EQ(0u, m_Heap.LiveCount());
}

// Three positions, one of them the root's own under the empty path, and two bool curves, one of
// whose paths leads nowhere. The targets are then destroyed one after the other while the bindings
// stay in use.
TEST_F(AnimatorBindingsTest, TheRootRecordsItsOrdinalAndDestroyedTargetsDropOut)
{
    GameObject& root = NewObject("Root");
    GameObject& child = NewObject("Child", &root);
    GameObject& other = NewObject("Other", &root);
    Component& animation = AddComponent(child, kAnimationClassID);
    GenericBinding play = FloatBinding(kAnimationClassID, ComputeNameId("m_PlayAutomatically"), PathHash("Child"));
    GenericBinding missing = FloatBinding(kAnimationClassID, ComputeNameId("m_PlayAutomatically"), PathHash("Nobody"));
    AnimationClip* clip = NewMuscleClip({PositionOf("Other"), PositionOf(""), PositionOf("Child"), play, missing}, 11, {});
    AnimatorController& controller = NewOneClipController(*clip);
    const AnimationSetBindings& clipBindings = ClipBindingsOf(controller);
    // The optimisation is allowed but changes nothing: all 11 curves are animated, so there is no
    // constant to leave out.
    AnimatorGenericBindings* bindings = BuildGeneric(controller, root, true);
    ASSERT_NE(nullptr, bindings);

    ASSERT_EQ(3u, bindings->transformCount);
    // The slots are searched for by path, because the order of the keys depends on the path
    // hashes.
    int32_t rootOrdinal = -1;
    uint32_t childSlot = 0;
    for (uint32_t i = 0; i < 3; ++i)
    {
        if (clipBindings.transformKeys[i].path == 0)
            rootOrdinal = int32_t(i);
        if (clipBindings.transformKeys[i].path == PathHash("Child"))
            childSlot = i;
    }
    EXPECT_EQ(rootOrdinal, bindings->rootPositionIndex);
    EXPECT_EQ(-1, bindings->rootRotationIndex);
    EXPECT_EQ(-1, bindings->rootScaleIndex);
    // The rotation flag is expected too, although only positions are bound.
    EXPECT_EQ(uint32_t(ChangePosition | ChangeRotation), bindings->changedFlags);
    ASSERT_EQ(2u, bindings->floatCount);
    // There are just two float keys, so if one is not the child's, the other is; 1 - playSlot
    // below is the key of the missing path.
    uint32_t playSlot = clipBindings.floatKeys[0].path == PathHash("Child") ? 0 : 1;
    EXPECT_EQ(kGenericBoolField, bindings->floatBindings[playSlot].kind);
    EXPECT_EQ(&animation, bindings->floatBindings[playSlot].target);
    EXPECT_EQ(kGenericUnbound, bindings->floatBindings[1 - playSlot].kind) << "an unresolved path stays unbound";

    // A destroyed float target clears its whole record, kind included, unlike a destroyed
    // transform further down.
    Destroy(&animation);
    const GenericBoundValue& cleared = bindings->floatBindings[playSlot];
    EXPECT_EQ(nullptr, cleared.value);
    EXPECT_EQ(kGenericUnbound, cleared.kind);
    EXPECT_EQ(nullptr, cleared.binding);
    EXPECT_EQ(nullptr, cleared.target);

    // The destroyed transform's binding keeps its kind, so the child still reads its own slot.
    Destroy(&other);
    uint32_t targets = 0;
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kBindPosition, bindings->transformBindings[i].kind) << i;
        targets += bindings->transformBindings[i].target != nullptr ? 1 : 0;
    }
    EXPECT_EQ(2u, targets);
    ValueArray& values = *bindings->bindingSet->defaultValues;
    // Each slot gets its number plus one as x, so the value found on a transform tells which slot
    // it was read from: slot 2 writes 3.
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        values.m_PositionValues.Get()[i] = Float4{float(i + 1), 0.0f, 0.0f, 0.0f};
    WriteTransformValues(*bindings, values, &TransformOf(root));
    EXPECT_EQ(float(childSlot + 1), TransformOf(child).GetLocalPosition().x);
    // The root's slot holds at least 1, so a position still at 0 shows that the write passed over
    // the root.
    EXPECT_EQ(0.0f, TransformOf(root).GetLocalPosition().x);
    DestroyAnimatorGenericBindings(bindings, m_Heap);
    EXPECT_EQ(0u, m_Heap.LiveCount());
}

// The build is repeated with the failure moved one allocation further each time, until it gets
// through. Every failed attempt must return null and have freed what it had taken so far.
TEST_F(AnimatorBindingsTest, AFailedAllocationLeavesNothingBehind)
{
    GameObject& root = NewObject("Root");
    NewObject("Child", &root);
    AnimationClip* clip = NewMuscleClip({PositionOf("Child"), TransformBinding(PathHash("Child"), kBindScale)}, 6, {});
    AnimatorController& controller = NewOneClipController(*clip);
    int allocations = 0;
    for (int failAt = 0;; ++failAt)
    {
        // The count starts again for each attempt, so after the loop it holds the allocations of
        // the one that succeeded.
        m_Heap.allocations = 0;
        m_Heap.failAt = failAt;
        AnimatorGenericBindings* bindings = BuildGeneric(controller, root, false);
        allocations = m_Heap.allocations;
        // Failing is switched off as soon as the build returns, so it cannot affect what follows.
        m_Heap.failAt = -1;
        if (bindings != nullptr)
        {
            DestroyAnimatorGenericBindings(bindings, m_Heap);
            break;
        }
        EXPECT_EQ(0u, m_Heap.LiveCount()) << failAt;
    }
    // Guards the loop itself: a build of very few allocations would leave hardly any point of
    // failure to try.
    EXPECT_GT(allocations, 3);
    EXPECT_EQ(0, m_Heap.badFrees);
}
