// The override controller: the substituted clip lists, overrides of overrides, the bindings built
// lazily and dropped on every change with its users told, its stored form, a loop of overrides,
// pairs kept in a resource image, and an animator playing an override.
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/tests/AnimatorTestWorld.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <stdlib.h>

namespace {
// Fixture that adds override controllers to the animator world. The overrides it makes are
// remembered by ID and destroyed at the end of the test, and clip lists are compared as lists of
// IDs.
class AnimatorOverrideTest : public AnimatorWorldTest {
protected:
    // The overrides go before the base class tears down its world. They are destroyed in creation
    // order, so an inner override may go while an outer one still refers to it.
    void TearDown() override
    {
        // A test may have destroyed an override itself. Its ID then resolves to null and is
        // skipped, where a stored pointer would dangle.
        for (int id : m_Overrides)
            if (Object* controller = ResolveInstanceID(id))
                DestroySingleObject(controller);
        AnimatorWorldTest::TearDown();
    }

    // Makes an override that is already awake. The pairs are instance IDs, original first and
    // override second, rather than clips, so a test can name a clip that does not exist or pass 0
    // for none. The controller may be null.
    AnimatorOverrideController& NewOverride(RuntimeAnimatorController* controller,
                                            const std::vector<std::pair<int, int>>& pairs)
    {
        AnimatorOverrideController* result = static_cast<AnimatorOverrideController*>(
            Object::Produce(AnimatorOverrideController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Overrides.push_back(result->GetInstanceID());
        result->SetController(PPtr<RuntimeAnimatorController>(controller));
        dynamic_array<AnimationClipOverride> clips(kMemDynamicArray);
        for (const std::pair<int, int>& pair : pairs)
            clips.push_back(AnimationClipOverride{PPtr<AnimationClip>(pair.first), PPtr<AnimationClip>(pair.second)});
        result->SetClips(clips);
        // Waking comes last, after the controller and the pairs are in place, so that it acts on
        // the finished state.
        result->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return *result;
    }
    /// A clip moving the child's x from 0 to `to` in one second.
    AnimationClip& ChildClip(float to) { return NewLinearClip({PositionOf("Child")}, 1.0f, {0, 0, 0}, {to, 0, 0}); }
    // IDs are read without resolving the references, so an entry whose clip does not exist still
    // shows up with its number.
    static std::vector<int> IDs(const AnimationClipList& clips)
    {
        std::vector<int> ids;
        for (const PPtr<AnimationClip>& clip : clips)
            ids.push_back(clip.GetInstanceID());
        return ids;
    }

    // Instance IDs of the overrides made by NewOverride, in creation order.
    std::vector<int> m_Overrides;
};
} // namespace

TEST_F(AnimatorOverrideTest, EachClipTakesTheFirstPairNamingItAndAMissingOverrideDiffersBetweenTheLists)
{
    AnimationClip& a = ChildClip(1.0f);
    AnimationClip& b = ChildClip(2.0f);
    AnimationClip& c = ChildClip(3.0f);
    AnimationClip& x = ChildClip(4.0f);
    AnimationClip& y = ChildClip(5.0f);
    AnimationClip& stray = ChildClip(6.0f);
    const int A = a.GetInstanceID(), B = b.GetInstanceID(), C = c.GetInstanceID(), X = x.GetInstanceID(),
              Y = y.GetInstanceID(), S = stray.GetInstanceID();
    const int missing = 987654;
    // The machine has a single state on clip 0, yet the expected lists cover all three clips:
    // substitution works on the controller's clip list, not on what its states play.
    AnimatorController& controller = NewController({&a, &b, &c}, [](ConstantBuilder& build) {
        return LayeredController(build, {build.Machine({ClipState(build, 0)})});
    });
    // In the second case b matches both pairs and the first wins, giving x; y is not used. In the
    // last case b's override does not resolve: the clip list falls back to b itself, while the
    // dependency list keeps the missing ID. c becomes y in both lists.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> pairs;
        std::vector<int> clips;
        std::vector<int> dependencies;
    } cases[] = {
        {"no pairs", {}, {A, B, C}, {A, B, C}},
        {"two pairs of one original", {{B, X}, {B, Y}}, {A, X, C}, {A, X, C}},
        {"an original not in the list", {{S, X}}, {A, B, C}, {A, B, C}},
        {"a missing override", {{B, missing}, {C, Y}}, {A, B, Y}, {A, missing, Y}},
    };
    for (const auto& test : cases)
    {
        // The overrides of earlier cases stay alive until TearDown, all on the same controller, so
        // the cases also show that they do not affect one another.
        AnimatorOverrideController& override = NewOverride(&controller, test.pairs);
        EXPECT_EQ(test.clips, IDs(override.GetAnimationClips())) << test.name;
        EXPECT_EQ(test.dependencies, IDs(override.GetDependencyClips())) << test.name;
        ASSERT_NE(nullptr, override.GetAnimationSetBindings()) << test.name;
        // The override hears the clips of its dependency list that exist.
        const int linked = int(std::count_if(test.dependencies.begin(), test.dependencies.end(),
                                             [&](int id) { return id != missing; }));
        EXPECT_EQ(linked, override.GetDependencyList().GetLinkCount()) << test.name;
    }
}

TEST_F(AnimatorOverrideTest, AnOverrideOfAnOverrideSubstitutesOnTheSubstitutedList)
{
    AnimationClip& a = ChildClip(1.0f);
    AnimationClip& b = ChildClip(2.0f);
    AnimationClip& x = ChildClip(4.0f);
    AnimationClip& y = ChildClip(5.0f);
    AnimationClip& z = ChildClip(6.0f);
    AnimatorController& controller = NewController({&a, &b}, [](ConstantBuilder& build) {
        return LayeredController(build, {build.Machine({ClipState(build, 0)})});
    });
    controller.GetNameTable()[11] = "Walk";
    // The controller's list {a, b} becomes {x, b} here.
    AnimatorOverrideController& inner = NewOverride(&controller, {{a.GetInstanceID(), x.GetInstanceID()}});
    // The outer pair for a is dead: the inner list holds x there.
    AnimatorOverrideController& outer = NewOverride(
        &inner, {{a.GetInstanceID(), z.GetInstanceID()}, {x.GetInstanceID(), y.GetInstanceID()},
                 {b.GetInstanceID(), z.GetInstanceID()}});
    // The outer override sees {x, b}: x turns into y and b into z, giving {y, z}. Had it worked on
    // the controller's own list, the pair for a would have put z first.
    EXPECT_EQ((std::vector<int>{y.GetInstanceID(), z.GetInstanceID()}), IDs(outer.GetAnimationClips()));
    // The same pointer, not an equal copy: the constant is passed through both overrides, as is
    // the name lookup below.
    EXPECT_EQ(controller.GetAsset(), outer.GetAsset());
    EXPECT_EQ("Walk", outer.StringFromID(11));
    EXPECT_EQ("", outer.StringFromID(12));
    const AnimationSetBindings* bindings = outer.GetAnimationSetBindings();
    ASSERT_NE(nullptr, bindings);
    ASSERT_EQ(2u, bindings->animationSet->clipCount);
    // Entries follow the substituted list by position, so the controller's clip index 0 now plays
    // y and index 1 plays z.
    EXPECT_EQ(y.GetMuscleClip(), bindings->animationSet->clipBindings[0].muscleClip);
    EXPECT_EQ(z.GetMuscleClip(), bindings->animationSet->clipBindings[1].muscleClip);
}

TEST_F(AnimatorOverrideTest, BindingsAreBuiltOnRequestDroppedOnEveryChangeAndGoneWithTheController)
{
    AnimationClip& a = ChildClip(1.0f);
    AnimationClip& x = ChildClip(4.0f);
    AnimatorController& controller = NewOneClipController(a);
    AnimatorOverrideController& override = NewOverride(&controller, {{a.GetInstanceID(), x.GetInstanceID()}});
    // GetBindingsIfBuilt reports without building, which lets the test look at the state without
    // changing it. GetAnimationSetBindings builds when there is nothing yet.
    EXPECT_EQ(nullptr, override.GetBindingsIfBuilt()) << "nothing is built before it is asked for";
    const AnimationSetBindings* built = override.GetAnimationSetBindings();
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(built, override.GetAnimationSetBindings()) << "built once";

    // The two changes arrive by different ways. x is in the override's dependency list, so it is
    // heard directly. a has been replaced by x and is not in that list, so its change has to come
    // through the controller.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"its clip changed", [&] { x.ClearCurves(); }},
        {"the controller's clip changed", [&] { a.ClearCurves(); }},
    };
    for (const auto& c : changes)
    {
        // Builds the bindings again in each round; otherwise the null after the change could be
        // left over from the round before.
        ASSERT_NE(nullptr, override.GetAnimationSetBindings()) << c.name;
        c.change();
        EXPECT_EQ(nullptr, override.GetBindingsIfBuilt()) << c.name;
    }
    // Built once more so that the controller's destruction has something to drop.
    ASSERT_NE(nullptr, override.GetAnimationSetBindings());

    // Without its controller the override plays nothing, and asking for bindings drops the pairs.
    DestroySingleObject(&controller);
    EXPECT_EQ(nullptr, override.GetBindingsIfBuilt());
    // This must be checked before bindings are asked for: the pair survives the controller's
    // destruction, and the request further down is what empties the list.
    EXPECT_EQ(1u, override.GetClips().size());
    EXPECT_EQ(nullptr, override.GetAsset());
    EXPECT_TRUE(override.GetAnimationClips().empty());
    EXPECT_EQ("", override.StringFromID(1));
    EXPECT_EQ(nullptr, override.GetAnimationSetBindings());
    EXPECT_TRUE(override.GetClips().empty());
}

TEST_F(AnimatorOverrideTest, TheStoredFormRoundTripsAndWakingLinksTheControllerAndTellsTheUsers)
{
    AnimationClip& a = ChildClip(1.0f);
    AnimationClip& x = ChildClip(4.0f);
    AnimatorController& controller = NewOneClipController(a);
    // The second pair has no override clip. It must be stored as it is, with ID 0, and not be left
    // out.
    AnimatorOverrideController& original =
        NewOverride(&controller, {{a.GetInstanceID(), x.GetInstanceID()}, {x.GetInstanceID(), 0}});
    original.SetName("Swapped");
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    WriteObjectToVector(original, bytes);

    // The copy starts without controller or pairs and already has an animator using it, so what
    // changes afterwards comes from the read and the wake.
    AnimatorOverrideController& copy = NewOverride(nullptr, {});
    GameObject& user = NewObject("Root");
    Animator& animator = AddAnimator(user, nullptr);
    animator.SetController(PPtr<RuntimeAnimatorController>(&copy));
    animator.AwakeAfterLoad(kDefaultAwakeFromLoad);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    copy.TransferRead(transfer);
    EXPECT_FALSE(transfer.GetCachedReader().IsOutOfBounds());
    // The read must stop exactly at the end of the data; a field read too many or too few would
    // move the end.
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    EXPECT_STREQ("Swapped", copy.GetName());
    EXPECT_EQ(controller.GetInstanceID(), copy.GetController().GetInstanceID());
    ASSERT_EQ(2u, copy.GetClips().size());
    EXPECT_EQ(x.GetInstanceID(), copy.GetClips()[0].m_OverrideClip.GetInstanceID());
    EXPECT_EQ(x.GetInstanceID(), copy.GetClips()[1].m_OriginalClip.GetInstanceID());
    EXPECT_EQ(0, copy.GetClips()[1].m_OverrideClip.GetInstanceID());

    // Taken after the read and before the wake, because the original override already uses the
    // controller. The increase of one below is then the copy's own link, and it shows that the
    // link is made by waking.
    const int controllerUsers = controller.GetUserList().GetLinkCount();
    EXPECT_EQ(1, copy.GetUserList().GetLinkCount()) << "the animator uses the override";
    copy.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(controllerUsers + 1, controller.GetUserList().GetLinkCount());
    // On being told, the animator lets go of the override, which empties the user list; it links
    // again when it binds.
    EXPECT_EQ(0, copy.GetUserList().GetLinkCount()) << "its users were told to rebind";
    EXPECT_TRUE(animator.EnsureBound()) << "and bind to what it loaded";
}

TEST_F(AnimatorOverrideTest, OverridesThatReferToEachOtherPlayNothingAndEndTheirNotifications)
{
    // A loop cannot be made in one step: first is created without a controller, second refers to
    // it, and only then is first pointed back at second.
    AnimatorOverrideController& first = NewOverride(nullptr, {});
    AnimatorOverrideController& second = NewOverride(&first, {});
    first.SetController(PPtr<RuntimeAnimatorController>(&second));
    first.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The link from second to first was made while there was no loop yet and stays. Waking first
    // finds the loop and leaves its own link out, so the counts differ: 0 and 1.
    EXPECT_EQ(0, second.GetUserList().GetLinkCount()) << "the loop is not linked";
    EXPECT_EQ(1, first.GetUserList().GetLinkCount()) << "second still uses first";
    // Each of these lookups would follow the controller references round the loop, so returning at
    // all is part of the check, besides the empty result.
    EXPECT_EQ(nullptr, first.GetAsset());
    EXPECT_TRUE(second.GetAnimationClips().empty());
    EXPECT_EQ("", first.StringFromID(3));
    EXPECT_EQ(nullptr, second.GetAnimationSetBindings());
    // There is no expectation on this call: first tells second, which refers back to first, and
    // the test goes on only if that notification ends.
    first.OnControllerOrClipModified();
    second.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Waking second again finds the loop from its side and removes the older link to first.
    EXPECT_EQ(0, first.GetUserList().GetLinkCount());
}

TEST_F(AnimatorOverrideTest, AnAnimatorPlayingAnOverrideSamplesTheSubstitutedClipAndSurvivesItsChanges)
{
    GameObject& root = NewObject("Root");
    GameObject& child = NewObject("Child", &root);
    AnimationClip& a = ChildClip(1.0f);
    AnimationClip& x = ChildClip(8.0f);
    AnimatorController& controller = NewOneClipController(a);
    AnimatorOverrideController& override = NewOverride(&controller, {{a.GetInstanceID(), x.GetInstanceID()}});
    Animator& animator = AddAnimator(root, nullptr);
    animator.SetController(PPtr<RuntimeAnimatorController>(&override));
    animator.AwakeAfterLoad(kDefaultAwakeFromLoad);
    RunAnimatorFrame(0.25f);
    // x runs from 0 to 8 in one second, so a quarter of a second gives 2.0. The original clip a
    // would give 0.25.
    EXPECT_NEAR(2.0f, TransformOf(child).GetLocalPosition().x, 1e-5f) << "x, not a";

    // A change of the substituted clip frees the override's bindings: the animator lets go of
    // them and rebinds from the new ones at its next frame.
    x.ClearCurves();
    // Checked before the next frame: the animator must let go during the change itself, since the
    // bindings it pointed into are already freed.
    EXPECT_FALSE(animator.IsBound());
    RunAnimatorFrame(0.25f);
    // A clip without curves still gets bindings, so the animator can bind to the override again.
    EXPECT_TRUE(animator.IsBound());

    // So does the controller's destruction; afterwards the animator has nothing to play.
    DestroySingleObject(&controller);
    EXPECT_FALSE(animator.IsBound());
    // A value no clip here would write. It must still be there after the frame, so an unbound
    // animator leaves the transform alone; as nothing may touch it, the comparison is exact.
    TransformOf(child).SetLocalPosition(Vector3f(9.0f, 0.0f, 0.0f));
    RunAnimatorFrame(0.25f);
    EXPECT_FALSE(animator.IsBound());
    EXPECT_EQ(9.0f, TransformOf(child).GetLocalPosition().x);
}

TEST_F(AnimatorOverrideTest, ThePairsMayComeFromTheResourceImage)
{
    AnimationClip& a = ChildClip(1.0f);
    AnimationClip& x = ChildClip(4.0f);
    AnimatorController& controller = NewOneClipController(a);
    // Has a controller but no pairs, so its stored form ends with the four bytes of a zero pair
    // count, which are cut off below.
    AnimatorOverrideController& stored = NewOverride(&controller, {});
    stored.SetName("Imaged");
    dynamic_array<uint8_t> written(kMemDynamicArray);
    WriteObjectToVector(stored, written);
    // In place of the stored (empty) pairs: their count and their offset in the image.
    std::vector<uint8_t> bytes(written.begin(), written.end() - 4);
    // The two words are added low byte first, so 2 becomes the bytes 2, 0, 0, 0. They mean two
    // pairs, starting 4 bytes into the image.
    for (uint32_t word : {2u, 4u})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(word >> shift));
    // The leading -1 fills the first four bytes, so a reader that ignores the offset would take -1
    // as the first original clip. From byte 4 on come the pairs (a, x) and (x, none), two 32-bit
    // IDs each.
    std::vector<int32_t> image = {-1, a.GetInstanceID(), x.GetInstanceID(), x.GetInstanceID(), 0};

    std::string folder = (std::filesystem::temp_directory_path() / "orvel-override-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so it needs the string's own
    // writable buffer, and the path has to be built afterwards.
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    const std::string path = folder + "/sharedassets0.assets.res";
    ASSERT_TRUE(WriteBytesToFile(image.data(), image.size() * sizeof(int32_t), path.c_str()));
    {
        // Lives in its own block, so the image is destroyed before the folder with its file is
        // removed.
        ResourceImage resource(path, false);
        dynamic_array<uint8_t> data(kMemDynamicArray);
        data.assign(bytes.begin(), bytes.end());
        MemoryCacheReader source(data);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, data.size());
        // The image is attached to the reader and then made active; both come before TransferRead,
        // which needs them to find the pairs.
        transfer.GetCachedReader().SetResourceImages(nullptr, &resource, nullptr);
        transfer.SetActiveResourceImage(kResourceImage);
        AnimatorOverrideController& copy = NewOverride(nullptr, {});
        copy.TransferRead(transfer);
        // The main data ends after the count and the offset, so reaching its end exactly shows
        // that the pair contents were not taken from it.
        EXPECT_EQ(data.size(), transfer.GetCachedReader().End());
        EXPECT_STREQ("Imaged", copy.GetName()) << "the name is not read from the image";
        ASSERT_EQ(2u, copy.GetClips().size());
        EXPECT_EQ(a.GetInstanceID(), copy.GetClips()[0].m_OriginalClip.GetInstanceID());
        EXPECT_EQ(x.GetInstanceID(), copy.GetClips()[0].m_OverrideClip.GetInstanceID());
        EXPECT_EQ(0, copy.GetClips()[1].m_OverrideClip.GetInstanceID());
        copy.AwakeAfterLoad(kDidLoadFromDisk);
        // Shows the loaded parts working together: the controller from the main data supplies {a},
        // and the first pair from the image turns it into x.
        EXPECT_EQ(x.GetInstanceID(), copy.GetAnimationClips()[0].GetInstanceID());
    }
    std::filesystem::remove_all(folder);
}
