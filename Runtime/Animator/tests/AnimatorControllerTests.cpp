// The controller asset: its stored form, the hash-to-text table, the bindings built once when it
// wakes and rebuilt when a clip changes, the clips it links to, and its users told before the
// constant goes.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Fixture for controllers made directly through Object::Produce. Write and Read pass one through
// the binary stored form, and RecordingComponent objects stand in as users, so a test can see
// which messages reach them and in what order.
class AnimatorControllerTest : public GameObjectTest {
protected:
    void RegisterHandlers() override
    {
        // The class may already be registered when this runs, so registration is done just once
        // while the two steps below run on each call.
        if (!Object::IsClassIDRegistered(AnimatorController::kClassID))
            RegisterClass_AnimatorController();
        AnimatorController::InitializeClass();
        // Without this handler a RecordingComponent would not record the controller's message, and
        // Deliveries() would stay empty in the notification tests.
        GetMessageRegistry()->RegisterHandler(kRecordingComponentA, kOnDidModifyAnimatorController, RecordMessage, 0);
    }

    AnimatorController* NewController()
    {
        return static_cast<AnimatorController*>(
            Object::Produce(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    /// A controller with one layer and the clips, not yet woken.
    AnimatorController* NewController(const AnimationClipList& clips)
    {
        AnimatorController* controller = NewController();
        // The layer and the constant that refers to it both come from the controller's own
        // allocator, so neither belongs to the test.
        plenwick::memory::ChainedAllocator& allocator = controller->GetAllocator();
        LayerConstant* layer = CreateLayerConstantDefaults(allocator);
        controller->SetAsset(CreateControllerConstant(1, &layer, 0, nullptr, nullptr, nullptr, allocator), 1024);
        controller->SetAnimationClips(clips);
        return controller;
    }
    Bytes Write(AnimatorController& controller)
    {
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        WriteObjectToVector(controller, bytes);
        return Bytes(bytes.begin(), bytes.end());
    }
    // Reads the bytes into a new controller and wakes it, so the bindings can be asked for on
    // return. The controller comes back even when the read was not accepted; callers must check
    // the flag.
    AnimatorController* Read(const Bytes& data, bool& accepted)
    {
        AnimatorController* controller = NewController();
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        bytes.assign(data.begin(), data.end());
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        controller->TransferRead(transfer);
        // Staying in bounds catches data that is too short, and ending exactly at the size catches
        // bytes left unread. This is judged before waking, so it speaks for the read alone.
        accepted = !transfer.GetCachedReader().IsOutOfBounds() && transfer.GetCachedReader().End() == bytes.size();
        controller->AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }
    RecordingComponent* NewUser()
    {
        return static_cast<RecordingComponent*>(
            Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    }
};
} // namespace

TEST_F(AnimatorControllerTest, TheNameTableAndClipsRoundTripAndUnknownHashesGiveEmptyText)
{
    AnimationClip* clip = NewMuscleClip({TransformBinding(1, kBindPosition)}, 3, {});
    AnimatorController* controller = NewController({clip});
    controller->GetNameTable()[7] = "Base Layer";
    controller->GetNameTable()[3] = "Run";
    bool accepted = false;
    AnimatorController* copy = Read(Write(*controller), accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ("Base Layer", copy->StringFromID(7));
    EXPECT_EQ("Run", copy->StringFromID(3));
    EXPECT_EQ("", copy->StringFromID(8));
    ASSERT_EQ(1u, copy->GetAnimationClips().size());
    // The clip is compared by instance ID because the stored form holds a reference to it, not its
    // curves.
    EXPECT_EQ(clip->GetInstanceID(), copy->GetAnimationClips()[0].GetInstanceID());
    ASSERT_NE(nullptr, copy->GetAsset());
    EXPECT_EQ(1u, copy->GetAsset()->m_LayerArray.count);
    // Writing both again compares everything in the stored form, including fields not checked one
    // by one above. It also requires the name table to come out in the same order.
    EXPECT_EQ(Write(*controller), Write(*copy));
}

TEST_F(AnimatorControllerTest, AControllerWithoutAConstantWritesAnEmptyOne)
{
    AnimatorController* fresh = NewController();
    // A controller has no constant until SetAsset or a read gives it one. Writing must cope with
    // that null, and the copy then has a constant with zero layers and zero state machines.
    EXPECT_EQ(nullptr, fresh->GetAsset());
    bool accepted = false;
    AnimatorController* copy = Read(Write(*fresh), accepted);
    EXPECT_TRUE(accepted);
    ASSERT_NE(nullptr, copy->GetAsset());
    EXPECT_EQ(0u, copy->GetAsset()->m_LayerArray.count);
    EXPECT_EQ(0u, copy->GetAsset()->m_StateMachineArray.count);
    ASSERT_NE(nullptr, copy->GetAnimationSetBindings()) << "an empty constant still gets bindings";
    EXPECT_EQ(0u, copy->GetAnimationSetBindings()->animationSet->clipCount);
}

TEST_F(AnimatorControllerTest, WakingTwiceBuildsTheBindingsOnceAndLinksOnlyClipsThatResolve)
{
    AnimationClip* clip = NewMuscleClip({TransformBinding(1, kBindPosition)}, 3, {});
    // No object has the ID 987654, so the list has two entries of which one resolves. That gives a
    // clip count of 2 but a link count of 1.
    AnimatorController* controller = NewController({clip, PPtr<AnimationClip>(987654)});
    EXPECT_EQ(nullptr, controller->GetAnimationSetBindings());
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    const AnimationSetBindings* first = controller->GetAnimationSetBindings();
    ASSERT_NE(nullptr, first);
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    // Comparing the pointers shows that the second wake kept the same bindings; users may hold
    // pointers into them.
    EXPECT_EQ(first, controller->GetAnimationSetBindings());
    EXPECT_EQ(2u, first->animationSet->clipCount) << "the missing clip keeps its place";
    // The link is checked from both ends: the controller's dependencies and the clip's users.
    EXPECT_EQ(1, controller->GetDependencyList().GetLinkCount());
    EXPECT_EQ(1, clip->GetUserList().GetLinkCount());
}

TEST_F(AnimatorControllerTest, AChangedClipRebuildsTheBindingsBeforeTheUsersHear)
{
    AnimationClip* clip = NewMuscleClip({TransformBinding(1, kBindPosition)}, 3, {});
    AnimatorController* controller = NewController({clip});
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    RecordingComponent* user = NewUser();
    UserList users(user, kMemDynamicArray);
    controller->AddUser(users);
    // Starts as a non-null pointer, so the null check below fails if the callback is not run.
    const ClipMuscleConstant* seen = clip->GetMuscleClip();
    // Looks at the bindings at the moment of delivery. If the users were told before the rebuild,
    // the old entry with the released muscle clip would be seen here.
    user->onMessage = [&](RecordingComponent&, int, MessageData&) {
        const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
        seen = bindings != nullptr ? bindings->animationSet->clipBindings[0].muscleClip : nullptr;
    };
    // Drops whatever was recorded during setup, so the count below covers the clip's change alone.
    Deliveries().clear();
    clip->ClearCurves();
    ASSERT_EQ(1u, Deliveries().size());
    EXPECT_EQ(kOnDidModifyAnimatorController.GetMessageID(), Deliveries()[0].messageID);
    EXPECT_EQ(nullptr, seen) << "no binding still points at the released muscle clip";
    // The callback also yields null when there are no bindings at all, so their existence is
    // checked separately.
    ASSERT_NE(nullptr, controller->GetAnimationSetBindings());

    // A destroyed clip leaves no entry pointing into it either.
    AnimationClip* other = NewMuscleClip({TransformBinding(1, kBindPosition)}, 3, {});
    AnimatorController* second = NewController({other});
    second->AwakeAfterLoad(kDidLoadFromDisk);
    DestroySingleObject(other);
    // Fetched after the destruction, since bindings taken earlier may have been replaced. The
    // entry for the destroyed clip is still at index 0, with its pointers null.
    const AnimationSetClip& entry = second->GetAnimationSetBindings()->animationSet->clipBindings[0];
    EXPECT_EQ(nullptr, entry.muscleClip);
    EXPECT_EQ(nullptr, entry.pptrCurveMapping);
}

TEST_F(AnimatorControllerTest, DestroyingAControllerTellsEveryUserWhileTheConstantExists)
{
    AnimatorController* controller = NewController({});
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    RecordingComponent* first = NewUser();
    RecordingComponent* second = NewUser();
    UserList firstList(first, kMemDynamicArray);
    UserList secondList(second, kMemDynamicArray);
    controller->AddUser(firstList);
    controller->AddUser(secondList);
    std::vector<bool> hadConstant;
    // The base destructor tells them once more; only the first round may ask the controller.
    const auto check = [&](RecordingComponent&, int, MessageData&) {
        // Two users told in two rounds make four deliveries. The first two fill the vector, and
        // from then on the size test keeps the callback away from a controller whose derived part
        // is already gone.
        if (hadConstant.size() < 2)
            hadConstant.push_back(controller->GetAsset() != nullptr);
    };
    first->onMessage = check;
    second->onMessage = check;
    // Clearing here leaves just the messages sent by the destruction.
    Deliveries().clear();
    DestroySingleObject(controller);
    ASSERT_EQ(4u, Deliveries().size());
    // The first list was linked before the second, so the second user hears first.
    EXPECT_EQ(second, Deliveries()[0].receiver) << "the most recently linked first";
    EXPECT_EQ(first, Deliveries()[1].receiver);
    ASSERT_EQ(2u, hadConstant.size());
    EXPECT_TRUE(hadConstant[0]);
    EXPECT_TRUE(hadConstant[1]);
    // Both lists outlive the controller, so its destruction must take it out of them; a link left
    // behind would lead to a freed object.
    EXPECT_EQ(0, firstList.GetLinkCount());
    EXPECT_EQ(0, secondList.GetLinkCount());
}
