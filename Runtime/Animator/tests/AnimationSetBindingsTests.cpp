// The common value layout of a controller's clips: the order of the keys and values, constant
// transforms found across clips, the per-clip curve maps, clips that cannot be played, the
// curves that take no slot, parameters driven by clips, layer masks and the gravity weight.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const uint16_t kLightClass = 108;

// Masks, layers, controllers and bindings are all taken from m_Allocator; the tests free none of
// them one by one.
class AnimationSetBindingsTest : public GameObjectTest {
protected:
    AnimationSetBindingsTest() : m_Builder(m_Allocator) {}

    /// A controller of the layers (null for a layer with an empty skeleton mask; else the mask's
    /// path hashes and weights) and the parameters.
    ControllerConstant* Controller(const std::vector<std::vector<SkeletonMaskElement>>& masks,
                                   const std::vector<uint32_t>& parameterIds = {})
    {
        std::vector<LayerConstant*> layers;
        for (const std::vector<SkeletonMaskElement>& elements : masks)
        {
            // An empty list of elements still gives the layer a mask object, one without elements,
            // rather than a null mask.
            LayerConstant* layer = CreateLayerConstantDefaults(m_Allocator);
            SkeletonMask* mask = m_Builder.New<SkeletonMask>();
            m_Builder.Fill(mask->m_Data, elements);
            layer->m_SkeletonMask.Set(mask);
            layers.push_back(layer);
        }
        ValueArrayConstant* parameters =
            m_Builder.Parameters(std::vector<uint32_t>(parameterIds.size(), kFloatValueType), parameterIds);
        // Controller({}) passes a count of 0 and a data pointer that may be null, so the bindings
        // are also built for a controller without layers.
        return CreateControllerConstant(uint32_t(layers.size()), layers.data(), 0, nullptr, parameters, nullptr,
                                        m_Allocator);
    }
    AnimationSetBindings* Build(const ControllerConstant& controller, const AnimationClipList& clips)
    {
        return BuildAnimationSetBindings(controller, clips, m_Allocator);
    }
    static const ValueConstant& Value(const AnimationSetBindings& bindings, uint32_t j)
    {
        return bindings.animationSet->valueConstant->m_ValueArray[j];
    }

    // Declared before the builder, which is constructed with it: members are constructed in the
    // order of their declaration.
    plenwick::memory::ChainedAllocator m_Allocator{4096};
    ConstantBuilder m_Builder;
};

// The smallest change a float can take: 1.0f, bits 0x3F800000, becomes 0x3F800001, about
// 1.0000001. A comparison with a tolerance would take the two for equal. The bits go through
// memcpy because reading a float through an integer pointer breaks the aliasing rules.
float WithLowBitFlipped(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    bits ^= 1u;
    std::memcpy(&value, &bits, 4);
    return value;
}
} // namespace

// A transform counts as constant only if no clip animates it and the clips that have it hold the
// same bits. Position 20 passes in both clips and scale 5 is in clip A alone; rotation 10 is
// constant within each clip but differs between them, so it joins position 30 among the varying
// ones.
TEST_F(AnimationSetBindingsTest, ConstantTransformsSortAfterTheVaryingOnesByKindThenPath)
{
    const uint32_t attribute = ComputeNameId("m_Intensity");
    // Clip A: a float and the position of path 30 animated; rotation 10, position 20 and scale 5
    // constant. Clip B: the same position 20, rotation 10 one bit off.
    AnimationClip* a = NewMuscleClip({FloatBinding(kLightClass, attribute), TransformBinding(30, kBindPosition),
                                      TransformBinding(10, kBindRotation), TransformBinding(20, kBindPosition),
                                      TransformBinding(5, kBindScale)},
                                     4, {0, 0, 0, 1, 7, 8, 9, 2, 2, 2});
    // No curve of B is animated: its seven constants are the position at curves 0 to 2 and the
    // rotation at 3 to 6, whose last component has the flipped bit.
    AnimationClip* b = NewMuscleClip({TransformBinding(20, kBindPosition), TransformBinding(10, kBindRotation)}, 0,
                                     {7, 8, 9, 0, 0, 0, WithLowBitFlipped(1.0f)});
    // The inner braces make one layer with an empty mask; Controller({}) would make no layer.
    ControllerConstant* controller = Controller({{}});
    AnimationSetBindings* bindings = Build(*controller, {a, b});
    ASSERT_NE(nullptr, bindings);

    ASSERT_EQ(4u, bindings->transformCount);
    EXPECT_EQ(2u, bindings->varyingTransformCount) << "one bit of difference makes the rotation varying";
    // Kind decides before path within each group: by path alone, rotation 10 would come before
    // position 30 and scale 5 before position 20.
    const uint32_t expected[4][2] = {{30, kBindPosition}, {10, kBindRotation}, {20, kBindPosition}, {5, kBindScale}};
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(expected[k][0], bindings->transformKeys[k].path) << k;
        EXPECT_EQ(expected[k][1], bindings->transformKeys[k].kind) << k;
    }
    // Three values for position 20 and three for scale 5, in key order. The rotation's four are
    // not here, since it became varying.
    ASSERT_EQ(6u, bindings->constantValueCount);
    const float constants[6] = {7, 8, 9, 2, 2, 2};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(constants[i], bindings->constantValues[i]) << i;
    ASSERT_EQ(1u, bindings->floatCount) << "a float is never constant";
    EXPECT_EQ(attribute, bindings->floatKeys[0].attribute);

    // Floats, then transforms in key order, each numbered within its type.
    const uint32_t values[5][3] = {{attribute, kFloatValueType, 0}, {30, kPositionValueType, 0},
                                   {10, kQuaternionValueType, 0}, {20, kPositionValueType, 1}, {5, kScaleValueType, 0}};
    // One float and four transforms. Position 20 gets index 1 because position 30, earlier in the
    // key order, took 0 of that type.
    ASSERT_EQ(5u, bindings->animationSet->valueConstant->m_ValueArray.count);
    for (uint32_t j = 0; j < 5; ++j)
    {
        EXPECT_EQ(values[j][0], Value(*bindings, j).m_ID) << j;
        EXPECT_EQ(values[j][1], Value(*bindings, j).m_Type) << j;
        EXPECT_EQ(values[j][2], Value(*bindings, j).m_Index) << j;
    }

    // Each clip maps the slots to its own curves; B animates neither the float nor position 30.
    const AnimationSetClip& clipA = bindings->animationSet->clipBindings[0];
    const AnimationSetClip& clipB = bindings->animationSet->clipBindings[1];
    // Curves are numbered in the order of A's bindings, by their widths: the float is 0, position
    // 30 takes 1 to 3, rotation 10 takes 4 to 7, position 20 takes 8 to 10 and scale 5 takes 11 to
    // 13. Each map holds the first curve.
    EXPECT_EQ(0, clipA.floatMap[0]);
    EXPECT_EQ(1, clipA.positionMap[0]);
    EXPECT_EQ(4, clipA.rotationMap[0]);
    EXPECT_EQ(8, clipA.positionMap[1]);
    EXPECT_EQ(11, clipA.scaleMap[0]);
    EXPECT_EQ(-1, clipB.floatMap[0]);
    EXPECT_EQ(-1, clipB.positionMap[0]);
    EXPECT_EQ(0, clipB.positionMap[1]);
    EXPECT_EQ(3, clipB.rotationMap[0]);
    EXPECT_EQ(1, clipB.listIndex);
    // Rotation 10 is A's last varying value and ends at curve 7, so the count is 8 and the
    // constant curves 8 to 13 are left out. In B the rotation ends at curve 6, which gives 7.
    EXPECT_EQ(8u, clipA.curveCount) << "up to the last varying value";
    EXPECT_EQ(7u, clipB.curveCount);
    EXPECT_EQ(4u, bindings->animationSet->objectTableStride);
}

// Three of the four entries cannot be played: a reference to no existing clip, a clip without a
// muscle clip, and one whose bindings exceed its curves. Each keeps its place in the list, so a
// clip's index means the same before and after.
TEST_F(AnimationSetBindingsTest, ClipsThatCannotBePlayedGetANullEntry)
{
    AnimationClip* played = NewMuscleClip({TransformBinding(3, kBindPosition)}, 3, {});
    AnimationClip* withoutMuscleClip = NewMuscleClip({TransformBinding(4, kBindPosition)}, 3, {});
    // Only the muscle clip is taken away; the binding of path 4 stays, so the key count below
    // would show it if it were used.
    withoutMuscleClip->SetMuscleClip(nullptr, 0);
    // Names six curves but has three.
    AnimationClip* overrun =
        NewMuscleClip({TransformBinding(5, kBindPosition), TransformBinding(6, kBindPosition)}, 3, {});
    ControllerConstant* controller = Controller({});
    LogCapture log;
    AnimationSetBindings* bindings =
        Build(*controller, {played, PPtr<AnimationClip>(987654), withoutMuscleClip, overrun});
    ASSERT_NE(nullptr, bindings);
    // The missing clip and the one without a muscle clip are passed over silently.
    EXPECT_EQ(1u, log.Count()) << "the clip naming curves it lacks is logged";
    const AnimationSetClip* clips = bindings->animationSet->clipBindings;
    EXPECT_NE(nullptr, clips[0].muscleClip);
    for (uint32_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(nullptr, clips[i].muscleClip) << i;
        EXPECT_EQ(nullptr, clips[i].positionMap) << i;
        EXPECT_EQ(nullptr, clips[i].pptrCurveMapping) << i;
        EXPECT_EQ(int32_t(i), clips[i].listIndex) << i;
    }
    // The overrunning clip is refused as a whole: path 5 would fit in its three curves, yet gives
    // no key.
    EXPECT_EQ(1u, bindings->transformCount) << "only the played clip contributes";
}

// Four float curves on the animator's class: one is a muscle, one is named like a parameter, one
// like nothing known and one is the gravity weight. Only the muscle goes without a slot, and it
// must not shift the curve numbers of the others.
TEST_F(AnimationSetBindingsTest, AnimatorCurvesDriveParametersOrTakeNoSlot)
{
    const uint32_t speed = ComputeNameId("Speed");
    const uint32_t other = ComputeNameId("Other");
    const uint32_t muscle = ComputeNameId("Spine Front-Back");
    const uint32_t gravity = GetBuiltinNameId(kGravityWeightNameIndex);
    AnimationClip* clip =
        NewMuscleClip({FloatBinding(kAnimatorClassID, muscle, 0, 8), FloatBinding(kAnimatorClassID, speed),
                       FloatBinding(kAnimatorClassID, other), FloatBinding(kAnimatorClassID, gravity)},
                      4, {});
    clip->GetMuscleClipRecord()->m_IndexArray[2] = 0;
    // The parameter that no curve drives comes first, so its -1 and the index of the driven one
    // also show that the entries follow the parameters' order.
    ControllerConstant* controller = Controller({}, {ComputeNameId("Unused"), speed});
    AnimationSetBindings* bindings = Build(*controller, {clip});
    ASSERT_NE(nullptr, bindings);

    ASSERT_EQ(3u, bindings->floatCount) << "the muscle curve takes no value slot";
    const AnimationSetClip& entry = bindings->animationSet->clipBindings[0];
    // The muscle curve still takes curve index 0.
    for (uint32_t f = 0; f < 3; ++f)
    {
        // The floats are looked up by name because their order in the list depends on the hashes.
        const uint32_t key = bindings->floatKeys[f].attribute;
        EXPECT_EQ(key == speed ? 1 : key == other ? 2 : 3, entry.floatMap[f]) << f;
    }
    EXPECT_EQ(-1, bindings->animationSet->parameterValueIndices[0]);
    const int32_t speedIndex = bindings->animationSet->parameterValueIndices[1];
    // An assertion, because a negative index would read outside floatKeys in the next check.
    ASSERT_GE(speedIndex, 0);
    EXPECT_EQ(speed, bindings->floatKeys[speedIndex].attribute) << "the float named like the parameter drives it";
    const int32_t gravityIndex = bindings->animationSet->gravityWeightIndex;
    ASSERT_GE(gravityIndex, 0);
    EXPECT_EQ(gravity, bindings->floatKeys[gravityIndex].attribute);
    // The count covers curves, not slots, so the muscle's curve is included: 4 curves for 3
    // floats.
    EXPECT_EQ(4u, entry.curveCount);
}

// Two layers over the same values: the first has a mask without elements, the second lists path 20
// with weight 1 and path 30 with weight 0. A path of weight 0 and a path not listed at all are
// both shut out, while the float passes in either layer.
TEST_F(AnimationSetBindingsTest, AnEmptySkeletonMaskPassesEveryValueAndFloatsAlwaysPass)
{
    // The bindings take 1 + 3 + 3 + 4 = 11 curves, all of them animated.
    AnimationClip* clip = NewMuscleClip({FloatBinding(kLightClass, 1), TransformBinding(20, kBindPosition),
                                         TransformBinding(30, kBindPosition), TransformBinding(40, kBindRotation)},
                                        11, {});
    ControllerConstant* controller = Controller({{}, {{20, 1.0f}, {30, 0.0f}}});
    AnimationSetBindings* bindings = Build(*controller, {clip});
    ASSERT_NE(nullptr, bindings);
    const ValueMask& open = *bindings->animationSet->layerMasks[0];
    const ValueMask& masked = *bindings->animationSet->layerMasks[1];
    EXPECT_EQ(1, open.m_FloatValues.Get()[0]);
    // Position index 0 is path 20 and index 1 is path 30, since keys of one kind sort by path.
    EXPECT_EQ(1, open.m_PositionValues.Get()[0]);
    EXPECT_EQ(1, open.m_PositionValues.Get()[1]);
    EXPECT_EQ(1, open.m_QuaternionValues.Get()[0]);
    EXPECT_EQ(1, masked.m_FloatValues.Get()[0]);
    EXPECT_EQ(1, masked.m_PositionValues.Get()[0]) << "path 20 has weight 1";
    EXPECT_EQ(0, masked.m_PositionValues.Get()[1]) << "path 30 has weight 0";
    EXPECT_EQ(0, masked.m_QuaternionValues.Get()[0]) << "path 40 is not in the mask";
}
