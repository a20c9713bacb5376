// Behaviour switch and the update lists: key order, registration order, changes
// during a walk, activity of the game object, manager deletion and the
// serialized switch.
#include <gtest/gtest.h>

#include "Runtime/Objects/tests/BehaviourTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Names the type of an expected call list. The recorded list itself comes from
// RecordingBehaviour::Calls().
typedef std::vector<std::string> Calls;

// The behaviours are added in the order C, A, E, B, D. Sorting by key gives -1 for E and D, 0 for
// A and B, and 100 for C, and within a key the earlier registration runs first. The second walk
// shows that the first did not disturb this order.
TEST_F(BehaviourTest, KeysRunAscendingAndEqualKeysKeepRegistrationOrderEveryFrame)
{
    GameObject* gameObject = NewActiveGameObject();
    AddBehaviour(*gameObject, "C", 100);
    AddBehaviour(*gameObject, "A", 0);
    AddBehaviour(*gameObject, "E", -1);
    AddBehaviour(*gameObject, "B", 0);
    AddBehaviour(*gameObject, "D", -1);
    const Calls frame = {"E Update", "D Update", "A Update", "B Update", "C Update"};

    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), frame);
    RecordingBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), frame);
}

TEST_F(BehaviourTest, EachManagerCallsItsOwnOperation)
{
    GameObject* gameObject = NewActiveGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    // The node is already linked in BehaviourManager. A node belongs to one list at a time, so
    // adding it here takes it out of the other manager.
    GetUpdateManager().AddBehaviour(a->updateNode, 5);

    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    GetUpdateManager().Update();
    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A FixedUpdate", "A LateUpdate", "A Update"}))
        << "the update node moved to UpdateManager, so BehaviourManager no "
           "longer calls it";
}

// B is enabled while A's call is running, so it is registered in the middle of the walk and waits
// for the next one. There its key of -1 puts it ahead of A, whose key is 0.
TEST_F(BehaviourTest, EnablingDuringTheWalkTakesEffectNextFrame)
{
    GameObject* gameObject = NewActiveGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    RecordingBehaviour* b = AddBehaviour(*gameObject, "B", -1);
    // Takes B off the lists before the first frame, so that A's handler has something to enable.
    b->SetEnabled(false);
    a->onCall = [b](RecordingBehaviour&, const char*) { b->SetEnabled(true); };

    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update"}));
    RecordingBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"B Update", "A Update"}));
}

// A node may leave the list while the walk is under way, whether it is still ahead or is the one
// being called. The walk skips B and still gets past C, which unlinks itself.
TEST_F(BehaviourTest, DisablingDuringTheWalk)
{
    GameObject* gameObject = NewActiveGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    RecordingBehaviour* b = AddBehaviour(*gameObject, "B");
    RecordingBehaviour* c = AddBehaviour(*gameObject, "C");
    // A disables the later B; C disables itself during its own call.
    a->onCall = [b](RecordingBehaviour&, const char*) { b->SetEnabled(false); };
    c->onCall = [](RecordingBehaviour& self, const char*) { self.SetEnabled(false); };

    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update", "C Update"}));
    EXPECT_FALSE(b->updateNode.IsInList());
    EXPECT_FALSE(c->updateNode.IsInList());
    RecordingBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update"}));
}

// B has not been reached when A removes and adds it again, yet it does not run in this frame.
// Registering again also costs it its place: the next frame runs it behind C, although all three
// share the same key.
TEST_F(BehaviourTest, RemovedAndAddedAgainDuringTheWalkRunsOnlyNextFrameAtTheEnd)
{
    GameObject* gameObject = NewActiveGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    RecordingBehaviour* b = AddBehaviour(*gameObject, "B");
    AddBehaviour(*gameObject, "C");
    a->onCall = [b](RecordingBehaviour& self, const char*) {
        b->SetEnabled(false);
        b->SetEnabled(true);
        self.onCall = nullptr;
    };

    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update", "C Update"}));
    RecordingBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update", "C Update", "B Update"}));
}

// A behaviour is in the lists only while it is enabled and its game object is active. The counters
// show that the switch alone makes no call to the manager hooks as long as the object is inactive.
TEST_F(BehaviourTest, RegistrationFollowsTheGameObjectsActivity)
{
    GameObject* gameObject = NewGameObject("Inactive");
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_FALSE(a->IsAddedToManager());

    // Disabled and enabled again while inactive: only the switch changes.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(a->GetEnabled());
    EXPECT_EQ(a->addCount, 0);
    EXPECT_EQ(a->removeCount, 0);

    gameObject->Activate();
    EXPECT_TRUE(a->IsAddedToManager());
    // Activation registers the behaviour once, even though the switch was turned off and on
    // before.
    EXPECT_EQ(a->addCount, 1);
    GetBehaviourManager().Update();
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update"}));

    gameObject->Deactivate(0);
    EXPECT_FALSE(a->IsAddedToManager());
    EXPECT_EQ(a->removeCount, 1);
    RecordingBehaviour::Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_TRUE(RecordingBehaviour::Calls().empty());
}

// SetEnabled compares against the switch, not against the registration. Setting true on an enabled
// behaviour of an inactive object therefore does not register it, and on an active object it does
// not register it a second time.
TEST_F(BehaviourTest, SetEnabledWithTheCurrentValueDoesNothingEvenWhenNotAdded)
{
    GameObject* gameObject = NewGameObject("Inactive");
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    ASSERT_TRUE(a->GetEnabled());
    ASSERT_FALSE(a->IsAddedToManager());
    a->SetEnabled(true);
    EXPECT_EQ(a->addCount, 0);

    GameObject* active = NewActiveGameObject();
    RecordingBehaviour* b = AddBehaviour(*active, "B");
    b->SetEnabled(true);
    EXPECT_EQ(b->addCount, 1) << "only the wake registered it";
}

// Nodes live inside the behaviours and outlast the managers, so no node may keep links into a
// deleted list. RemoveFromManager works on the nodes alone and can still run once the managers are
// gone.
TEST_F(BehaviourTest, DeletingTheManagersUnlinksEveryNode)
{
    GameObject* gameObject = NewActiveGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    RecordingBehaviour* b = AddBehaviour(*gameObject, "B", 7);
    // Only this manager is walked, which moves its new nodes from pending into the main lists. The
    // fixed manager has not run, so its nodes are still pending and both kinds are covered.
    GetBehaviourManager().Update();
    // A sits in a main list, B pending in the fixed list.
    ASSERT_TRUE(a->updateNode.IsInList());
    ASSERT_TRUE(b->fixedUpdateNode.IsInList());

    // The fixture's TearDown calls this once more, so it has to accept managers that are already
    // gone.
    CleanupBehaviourManagers();
    for (RecordingBehaviour* behaviour : {a, b})
    {
        EXPECT_FALSE(behaviour->updateNode.IsInList());
        EXPECT_FALSE(behaviour->fixedUpdateNode.IsInList());
        EXPECT_FALSE(behaviour->lateUpdateNode.IsInList());
    }
    EXPECT_FALSE(BehaviourManagersExist());
    // Unlinking an unlinked node afterwards is harmless.
    a->updateNode.RemoveFromList();
}

TEST_F(BehaviourTest, CountsAndRemovalOfUnlinkedNodes)
{
    GameObject* gameObject = NewActiveGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A", 3);
    // No walk has happened yet, so the count includes nodes that are still pending.
    EXPECT_EQ(GetBehaviourManager().CountBehaviours(3), 1);
    EXPECT_EQ(GetBehaviourManager().CountBehaviours(4), 0);
    GetBehaviourManager().RemoveBehaviour(a->updateNode);
    // The second removal finds the node unlinked and changes nothing.
    GetBehaviourManager().RemoveBehaviour(a->updateNode);
    EXPECT_EQ(GetBehaviourManager().CountBehaviours(3), 0);
    // Adding twice keeps one registration.
    GetBehaviourManager().AddBehaviour(a->updateNode, 3);
    GetBehaviourManager().AddBehaviour(a->updateNode, 3);
    GetBehaviourManager().Update();
    // A single call in the frame shows that the repeated AddBehaviour did not link the node twice.
    EXPECT_EQ(RecordingBehaviour::Calls(), (Calls{"A Update"}));
}

// The switch is the last field written. Its byte is followed by three bytes of padding, so it sits
// at size - 4 and the total length stays a multiple of 4.
TEST_F(BehaviourTest, EnabledSwitchIsSerializedAsOneAlignedByte)
{
    GameObject* gameObject = NewGameObject();
    RecordingBehaviour* a = AddBehaviour(*gameObject, "A");
    a->SetEnabled(false);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*a, bytes);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.size() % 4, 0u);
    EXPECT_EQ(bytes[bytes.size() - 4], 0);

    RecordingBehaviour* b = AddBehaviour(*gameObject, "B");
    // B starts enabled, so the false after reading can only have come from the bytes written by A.
    ASSERT_TRUE(b->GetEnabled());
    ReadObjectFromVector(*b, bytes);
    EXPECT_FALSE(b->GetEnabled());

    a->SetEnabled(true);
    WriteObjectToVector(*a, bytes);
    EXPECT_EQ(bytes[bytes.size() - 4], 1);
    // The byte after the switch is padding and stays 0 when the switch is 1.
    EXPECT_EQ(bytes[bytes.size() - 3], 0);
}

}  // namespace
