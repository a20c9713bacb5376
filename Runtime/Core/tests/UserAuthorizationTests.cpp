// User authorization: granted from the start, one pending request at a time, replies that
// complete the operation, and the dialog's life while a request waits.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Authorization/UserAuthorizationManager.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

namespace {
// The counts stand in for an operation's lifetime: the single starting reference belongs to
// whoever requested it, so a count of 2 means the manager holds one as well.
struct FakeOperation {
    bool pending;
    int references = 1;
    int completions = 0;
};

// Holds at most one live dialog, with 0 in dialog meaning none. Operations reach the manager as
// untyped pointers and are cast back here, so each pointer passed in must have come from Make.
class FakeHost : public UserAuthorizationHost {
public:
    ~FakeHost() override
    {
        // Operations are freed here whatever their count, because ReleaseOperation only lowers the
        // number. A test can therefore still read an operation after its last release.
        for (FakeOperation* operation : operations)
            delete operation;
    }
    void* CreatePendingOperation() override { return Make(true); }
    void* CreateErrorOperation() override { return Make(false); }
    void RetainOperation(void* operation) override { ++static_cast<FakeOperation*>(operation)->references; }
    void ReleaseOperation(void* operation) override { --static_cast<FakeOperation*>(operation)->references; }
    void InvokeCompletion(void* operation) override { ++static_cast<FakeOperation*>(operation)->completions; }
    int32_t CreateDialog() override
    {
        // The step comes before the assignment, so the first dialog is -12 and the next one -14.
        // Distinct IDs let a test tell which dialog was destroyed.
        dialog = nextDialog -= 2;
        ++dialogsCreated;
        return dialog;
    }
    // While no dialog exists, dialog is 0 and a query for ID 0 matches here and in the two lookups
    // below, so the caller has to rule out 0 itself.
    bool DialogExists(int32_t instanceID) override { return instanceID == dialog; }
    void DestroyDialog(int32_t instanceID) override
    {
        destroyed.push_back(instanceID);
        dialog = 0;
    }
    void* GetDialogScript(int32_t instanceID) override { return instanceID == dialog ? &script : nullptr; }
    bool IsDialogHandlingEvent(int32_t instanceID) override { return instanceID == dialog && handlingEvent; }

    FakeOperation* Make(bool pending)
    {
        operations.push_back(new FakeOperation{pending});
        return operations.back();
    }
    std::vector<FakeOperation*> operations;
    int32_t dialog = 0;
    int32_t nextDialog = -10;
    int dialogsCreated = 0;
    std::vector<int32_t> destroyed;
    int script = 0;
    bool handlingEvent = false;
};

class UserAuthorizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.SetHost(&host);
    }
    UserAuthorizationManager manager;
    FakeHost host;
};

TEST_F(UserAuthorizationTest, GrantedModesAnswerAtOnceWithoutADialog)
{
    // Mode 3 is bits 1 and 2 together, so the loop covers both granted bits alone and combined.
    for (int modes : {1, 2, 3})
    {
        FakeOperation* operation = static_cast<FakeOperation*>(manager.RequestUserAuthorization(modes));
        ASSERT_NE(operation, nullptr);
        EXPECT_FALSE(operation->pending);
        EXPECT_EQ(operation->references, 1);
        EXPECT_FALSE(manager.IsRequestPending());
    }
    EXPECT_EQ(manager.UpdateDialog(), nullptr);
    EXPECT_EQ(host.dialogsCreated, 0);
    EXPECT_TRUE(manager.HasUserAuthorization(3));
}

TEST_F(UserAuthorizationTest, OnePendingRequestWithItsDialog)
{
    // A mode not granted from the start (bit 4) waits for the user.
    ConsoleCapture log;
    FakeOperation* first = static_cast<FakeOperation*>(manager.RequestUserAuthorization(4));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->pending);
    // One reference is the caller's and the other the manager's, held until the reply.
    EXPECT_EQ(first->references, 2);
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 4);

    // The refused request still gets an operation, one that is not pending, and leaves the first
    // request's mode in place.
    FakeOperation* second = static_cast<FakeOperation*>(manager.RequestUserAuthorization(4));
    EXPECT_FALSE(second->pending);
    EXPECT_TRUE(log.Contains("A RequestUserAuthorization is already pending."));
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 4);

    EXPECT_EQ(manager.UpdateDialog(), &host.script);
    // The second update finds the dialog made by the first and creates no other.
    EXPECT_EQ(manager.UpdateDialog(), &host.script);
    EXPECT_EQ(host.dialogsCreated, 1);

    manager.ReplyToUserAuthorizationRequest(false);
    EXPECT_EQ(first->completions, 1);
    EXPECT_EQ(first->references, 1);
    EXPECT_FALSE(manager.IsRequestPending());
    EXPECT_FALSE(manager.HasUserAuthorization(4));
    EXPECT_EQ(manager.UpdateDialog(), nullptr);
    // The fake counts down from -10 in steps of 2, so -12 is the first and only dialog made.
    EXPECT_EQ(host.destroyed, (std::vector<int32_t>{-12}));

    // A reply needs no dialog: this request is answered before UpdateDialog runs. Granting bit 4
    // adds to the starting bits, giving 1 + 2 + 4 = 7.
    manager.RequestUserAuthorization(4);
    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_TRUE(manager.HasUserAuthorization(7));
}

// Only the pending request's dialog answers, and only while it handles an event.
TEST_F(UserAuthorizationTest, TheDialogAnswersOnlyWhileItHandlesAnEvent)
{
    // Set before any request, so the first two refusals come from the missing request and the
    // missing dialog, not from this flag.
    host.handlingEvent = true;
    EXPECT_FALSE(manager.IsDialogAnswering()) << "no request";
    manager.RequestUserAuthorization(4);
    EXPECT_FALSE(manager.IsDialogAnswering()) << "no dialog yet";
    manager.UpdateDialog();
    EXPECT_TRUE(manager.IsDialogAnswering());
    host.handlingEvent = false;
    EXPECT_FALSE(manager.IsDialogAnswering()) << "outside its event";
}

// At shut-down the pending operation's reference goes back without a completion.
TEST_F(UserAuthorizationTest, DetachingTheHostGivesThePendingReferenceBack)
{
    FakeOperation* pending = static_cast<FakeOperation*>(manager.RequestUserAuthorization(4));
    manager.UpdateDialog();
    manager.DetachHost();
    EXPECT_EQ(pending->references, 1) << "the caller's is left";
    EXPECT_EQ(pending->completions, 0);
    EXPECT_FALSE(manager.IsRequestPending());
    // Without a host there is nobody to create even an error operation, so the result is null.
    EXPECT_EQ(manager.RequestUserAuthorization(4), nullptr) << "no host";
    manager.SetHost(&host);
    // The fake's dialog is still -12 here, so null shows that the manager dropped its own ID when
    // it detached.
    EXPECT_EQ(manager.UpdateDialog(), nullptr) << "the old dialog is forgotten";
    EXPECT_EQ(host.destroyed, std::vector<int32_t>()) << "it went with the scene";
}
}
