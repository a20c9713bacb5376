// The game-service backend over the local game service: the callback sequences, the queue
// delivering one call per frame, oldest first, completion threads attached for immediate
// calls, textures and managed leaderboards reached on the main thread only, progress reports
// against the cache, score loads and leaderboard holders.
#include "Classes/Orvel/GameCenter.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/GameKit/GKPlayer.h"
#include "Platform/GameKit/GKViewControllers.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {
// Records every call as one line, and whether it came on an attached thread.
class RecordingTarget : public GameCenterScriptTarget {
public:
    void RecordMainThreadDomain() override { ++domainsRecorded; }
    // Attaches and detaches are plain totals, not a record per thread, so Record can only compare
    // the two sums.
    void AttachCurrentThread() override { ++attached; }
    void DetachCurrentThread() override { ++detached; }

    void CallStatic(const char* method) override { Record(method); }
    // The value goes into the text in parentheses, while the overload without a value records the
    // bare name. That is how the tests tell a callback with an argument from one without.
    void CallStatic(const char* method, int32_t value) override { Record(std::string(method) + "(" + std::to_string(value) + ")"); }
    void CallStatic(const char* method, const GcUserProfileData& data, int32_t index) override
    {
        // The flag isFriend prints as 0 or 1, so Bo, the first friend, becomes
        // "SetFriends(Bo,G:2,1,0)": name, ID, friend flag, index.
        Record(std::string(method) + "(" + data.userName + "," + data.userID + "," + std::to_string(data.isFriend) + "," +
               std::to_string(index) + ")");
    }
    void CallStatic(const char* method, ScriptingObjectPtr texture, int32_t index) override
    {
        // TextureName takes and releases the lock while the argument is being built, before Record
        // takes it again. The mutex is not recursive, so calling TextureName with the lock held
        // would deadlock.
        Record(std::string(method) + "(" + TextureName(texture) + "," + std::to_string(index) + ")");
    }
    void CallStatic(const char* method, const GcAchievementDescriptionData& data, int32_t index) override
    {
        Record(std::string(method) + "(" + data.identifier + "," + data.title + "," + std::to_string(data.points) + "," +
               std::to_string(index) + ")");
    }
    void CallStatic(const char* method, const std::vector<GcAchievementData>& achievements) override
    {
        std::string line = std::string(method) + "[";
        // The percentage is cut to a whole number and an entry ends with a space, so two
        // achievements read "[a1:100:1 a2:50:0 ]". Expected strings must keep that last space
        // before the bracket.
        for (const GcAchievementData& a : achievements)
            line += a.identifier + ":" + std::to_string(static_cast<int>(a.percentCompleted)) + ":" + std::to_string(a.completed) + " ";
        Record(line + "]");
    }
    void CallStatic(const char* method, const std::vector<GcScoreData>& scores) override
    {
        Record(std::string(method) + ScoreList(scores));
    }
    // The leaderboard pointer is neither recorded nor dereferenced in these four overrides, which
    // lets a test pass a made-up address. They count the thread they came on before they record
    // the call.
    void SetScores(ScriptingObjectPtr leaderboard, const std::vector<GcScoreData>& scores) override
    {
        RecordOwnerCall();
        Record("SetScores" + ScoreList(scores));
    }
    void SetLocalScore(ScriptingObjectPtr leaderboard, const GcScoreData& score) override
    {
        RecordOwnerCall();
        Record("SetLocalScore(" + score.playerID + "," + std::to_string(score.rank) + ")");
    }
    void SetMaxRange(ScriptingObjectPtr leaderboard, uint32_t range) override
    {
        RecordOwnerCall();
        Record("SetMaxRange(" + std::to_string(range) + ")");
    }
    void SetTitle(ScriptingObjectPtr leaderboard, const std::string& title) override
    {
        RecordOwnerCall();
        Record("SetTitle(" + title + ")");
    }

    ScriptingObjectPtr NewTexture(int width, int height) override
    {
        // Counted rather than asserted here, because the call may come on a completion thread;
        // TearDown checks the total.
        if (!CurrentThread::IsMainThread())
            ++offMainTextures;
        std::lock_guard<std::mutex> locker(lock);
        textures.push_back(std::to_string(width) + "x" + std::to_string(height));
        // The handle is the 1-based position in the list: the first texture is 1, the second 2. No
        // texture therefore gets the null handle, and entries must not be removed or reordered, or
        // older handles would name other textures.
        return reinterpret_cast<ScriptingObjectPtr>(textures.size());
    }
    void LoadImageIntoTexture(ScriptingObjectPtr texture, const std::string& pngBytes) override
    {
        std::lock_guard<std::mutex> locker(lock);
        // Turns the 1-based handle back into an index. There is no range check, so the handle must
        // come from NewTexture; null would index before the start of the list.
        textures[reinterpret_cast<size_t>(texture) - 1] += "+png";
    }

    std::vector<std::string> Calls()
    {
        // Returns a copy made under the lock, so a test can go through the calls while a
        // completion thread appends more.
        std::lock_guard<std::mutex> locker(lock);
        return calls;
    }
    std::string TextureName(ScriptingObjectPtr texture)
    {
        std::lock_guard<std::mutex> locker(lock);
        size_t index = reinterpret_cast<size_t>(texture);
        // Null and out-of-range handles give the text "null", so a missing image shows up as a
        // failed comparison instead of a bad access.
        return index >= 1 && index <= textures.size() ? textures[index - 1] : "null";
    }

    // Guards calls and textures. The counters below are atomic because they are changed without
    // it.
    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<std::string> textures;
    std::atomic<int> attached{0}, detached{0}, domainsRecorded{0}, unattachedOffMainCalls{0};
    /// Textures (engine objects) made, and a managed leaderboard reached, off the main thread.
    std::atomic<int> offMainTextures{0}, offMainOwnerCalls{0};

private:
    static std::string ScoreList(const std::vector<GcScoreData>& scores)
    {
        // An entry is player, formatted value and rank with a trailing space, so 900 points by G:2
        // in first place read "[G:2:900:1 ]".
        std::string line = "[";
        for (const GcScoreData& s : scores)
            line += s.playerID + ":" + s.formattedValue + ":" + std::to_string(s.rank) + " ";
        return line + "]";
    }
    void RecordOwnerCall()
    {
        if (!CurrentThread::IsMainThread())
            ++offMainOwnerCalls;
    }
    void Record(const std::string& line)
    {
        // The difference between the totals is the number of threads attached at the moment. If it
        // is zero while a call comes off the main thread, the caller cannot be attached. The check
        // comes before the lock because it needs only the atomics.
        if (!CurrentThread::IsMainThread() && attached.load() <= detached.load())
            ++unattachedOffMainCalls;
        std::lock_guard<std::mutex> locker(lock);
        calls.push_back(line);
    }
};

void WriteStore(const char* name, const PropertyListValue::Dictionary& entries)
{
    // ASSERT_TRUE leaves the current function, so this helper must return void, and a failure ends
    // the helper but not the test that called it.
    ASSERT_TRUE(GameKitStandIn::WriteStore(name, entries));
}

PropertyListValue S(const char* text)
{
    return PropertyListValue::String(text);
}

// The game-service state, the callback queue, the achievement cache, the script target and the
// device profile outlive a test, so the fixture resets them at both ends. A test then starts
// signed out, with G:1 as the local player and G:2 and G:3 as friends.
class GameCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameKitStandIn::Reset();
        GameCenterState::Destroy();
        ClearGameCenterCallbacks();
        ForgetGameCenterAchievementCache();
        // The target is a member of this fixture, so the pointer set here must be cleared in
        // TearDown before the member is destroyed.
        SetGameCenterScriptTarget(&target);
        // The friends are one comma-separated string of player IDs. Its order is the order in
        // which they reach scripts: G:2 gets index 0 and G:3 index 1.
        WriteStore("LocalPlayer", {{"alias", S("Ana")}, {"playerID", S("G:1")}, {"friends", S("G:2,G:3")}});
        WriteStore("Players", {{"G:1", S("Ana")}, {"G:2", S("Bo")}, {"G:3", S("Cy")}});
    }
    void TearDown() override
    {
        // Every test: engine objects and managed leaderboards are the main thread's.
        EXPECT_EQ(0, target.offMainTextures.load()) << "a texture was made on a completion thread";
        EXPECT_EQ(0, target.offMainOwnerCalls.load()) << "a managed leaderboard was reached on a completion thread";
        GameKitStandIn::Reset();
        ClearGameCenterCallbacks();
        ForgetGameCenterAchievementCache();
        GameCenterState::Destroy();
        SetGameCenterScriptTarget(nullptr);
        // UseSystemVersion changes a process-wide profile; without this line the next test could
        // start on an old system version such as 4.3.
        SetCurrentDeviceProfile(GetDefaultDeviceProfile());
    }
    /// Runs frames: each waits for the service, runs the main queue's tasks and delivers one
    /// queued callback; the calls seen.
    std::vector<std::string> Settle(int frames = 20)
    {
        // A frame delivers at most one queued callback, so twenty frames cover twenty of them; a
        // test that queues more must pass a larger count. Waiting comes first, so that main-queue
        // tasks and callbacks left by finished completions can be handled in the same frame.
        for (int i = 0; i < frames; ++i) {
            GameKitStandIn::WaitForCompletions();
            DispatchDrainMainQueue();
            DispatchGameCenterCallback();
        }
        return target.Calls();
    }
    void Authenticate()
    {
        GameCenterPlatform_Authenticate();
        Settle();
        // Drops the sign-in callback, so that the expected lists of the tests start with their own
        // calls.
        target.calls.clear();
    }
    void UseSystemVersion(const char* version)
    {
        // Starts from the default profile each time, so a second call in one test changes the
        // version and carries nothing else over.
        profile = GetDefaultDeviceProfile();
        profile.systemVersion = version;
        SetCurrentDeviceProfile(profile);
    }
    void WritePhoto(const std::string& playerID)
    {
        std::string folder = GameKitStandIn::GetFolder() + "/Photos";
        CreateDirectoryRecursive(folder);
        // The length is given explicitly because the data contains zero bytes; without it the
        // string would end at the first one. The tests see this image as 48x32.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x20\x08\x06\0\0\0", 29);
        // Binary mode keeps the bytes as they are. The stream is a temporary, so the file is
        // flushed and closed at the end of this statement, before a test asks for the photo.
        std::ofstream(folder + "/" + playerID + ".png", std::ios::binary) << bytes;
    }

    // Declared first and so destroyed last: the temporary root outlasts the other members.
    TemporaryDeviceRoot root;
    RecordingTarget target;
    DeviceProfile profile;
    ConsoleCapture log;
};

// The parentheses in Calls({...}) also shield the commas of the list from the EXPECT_EQ macro,
// which would take a bare braced list as several arguments.
typedef std::vector<std::string> Calls;

TEST_F(GameCenterTest, AuthenticationAnswersAtOnceWhenUnavailableOrAlreadySignedIn)
{
    UseSystemVersion("4.0");
    GameCenterPlatform_Authenticate();
    // There is no Settle before this check, which is what proves that the answer did not go
    // through the queue.
    EXPECT_EQ(Calls({"AuthenticateCallbackWrapper(0)"}), target.Calls()) << "at once, nothing queued";
    EXPECT_EQ("", GameCenterPlatform_UserName());
    EXPECT_NE(std::string::npos, log.Get().find("Warning, GameCenter is not supported on this device"));

    // Without dropping the state, the second part would go on with the one made for version 4.0.
    // The new one is the second state counted by domainsRecorded below.
    GameCenterState::Destroy();
    target.calls.clear();
    UseSystemVersion("6.1");
    GameCenterPlatform_Authenticate();
    EXPECT_TRUE(target.Calls().empty()) << "the first answer is queued";
    EXPECT_EQ(Calls({"AuthenticateCallbackWrapper(1)"}), Settle());
    EXPECT_EQ("Ana", GameCenterPlatform_UserName());
    EXPECT_EQ("G:1", GameCenterPlatform_UserID());
    EXPECT_EQ(2, target.domainsRecorded.load()) << "once per state made";

    target.calls.clear();
    GameCenterPlatform_Authenticate();
    EXPECT_EQ(Calls({"AuthenticateCallbackWrapper(1)"}), target.Calls()) << "second call answers at once";
}

TEST_F(GameCenterTest, AuthenticationStoresThePhotoOrABlankImageAndReportsFailure)
{
    // The photo must be in place before signing in, because the user image is loaded as part of
    // authentication.
    WritePhoto("G:1");
    GameCenterPlatform_Authenticate();
    Settle();
    EXPECT_EQ("48x32+png", target.TextureName(GameCenterPlatform_UserImage())) << "the photo at its size, PNG loaded";

    GameKitStandIn::Reset();
    GameCenterState::Destroy();
    target.calls.clear();
    UseSystemVersion("4.3");
    GameCenterPlatform_Authenticate();
    Settle();
    EXPECT_NE(std::string::npos, log.Get().find("User authenticated\n"));
    EXPECT_EQ("76x76", target.TextureName(GameCenterPlatform_UserImage())) << "older systems store a blank image";

    // This time the service is reset but the state is kept. The kept state must not answer 1 from
    // the earlier success: the request goes out again, fails, and leaves the user signed out.
    GameKitStandIn::Reset();
    target.calls.clear();
    GameKitStandIn::SetFailing(GameKitStandIn::kAuthenticate, true);
    GameCenterPlatform_Authenticate();
    EXPECT_EQ(Calls({"AuthenticateCallbackWrapper(0)"}), Settle());
    EXPECT_NE(std::string::npos, log.Get().find("Failed to authenticate local user"));
    EXPECT_FALSE(GameCenterPlatform_Authenticated());
}

TEST_F(GameCenterTest, QueuedCallbacksReachScriptsOnePerFrameOldestFirst)
{
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    // The no-argument marker selects the overload without a value, so the line is recorded without
    // parentheses.
    QueueGameCenterCallback("TriggerUsersCallbackWrapper", kGameCenterNoArgument);
    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    DispatchGameCenterCallback();
    EXPECT_EQ(Calls({"ScoreCallbackWrapper(1)"}), target.Calls());
    // Three more dispatches for the two callbacks left: the last one finds an empty queue and must
    // add nothing.
    DispatchGameCenterCallback();
    DispatchGameCenterCallback();
    DispatchGameCenterCallback();
    EXPECT_EQ(Calls({"ScoreCallbackWrapper(1)", "TriggerUsersCallbackWrapper", "ProgressCallbackWrapper(0)"}), target.Calls());
}

TEST_F(GameCenterTest, UsersAndFriendsWithPhotosOnAttachedCompletionThreads)
{
    GameCenterPlatform_LoadFriends();
    EXPECT_EQ(Calls({"FriendsCallbackWrapper(0)"}), target.Calls()) << "before authentication";
    Authenticate();

    // Just G:2 gets a photo, so one run covers both the loaded image (48x32+png) and the blank one
    // for G:3 (76x76).
    WritePhoto("G:2");
    GameCenterPlatform_LoadFriends();
    Calls calls = Settle();
    // Six calls: one clear, two friends, two images and one trigger.
    ASSERT_EQ(6u, calls.size());
    EXPECT_EQ("ClearFriends(2)", calls[0]);
    EXPECT_EQ("TriggerFriendsCallbackWrapper(1)", calls[5]) << "after the last photo";
    // Friends are set in order; each photo (a missing one gives a blank image) arrives on its own
    // completion thread, after its friend but possibly before the next friend is set.
    auto at = [&](const char* call) {
        // A call that is not found gives the size of the list, here 6, which fails the check
        // against 5 below. One comparison of the largest position thus also proves that the four
        // calls are present.
        return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
    };
    const size_t bo = at("SetFriends(Bo,G:2,1,0)"), cy = at("SetFriends(Cy,G:3,1,1)");
    const size_t boPhoto = at("SetFriendImage(48x32+png,0)"), cyPhoto = at("SetFriendImage(76x76,1)");
    ASSERT_LT(std::max({bo, cy, boPhoto, cyPhoto}), 5u) << "each call once, before the trigger";
    EXPECT_LT(bo, cy);
    EXPECT_LT(bo, boPhoto);
    EXPECT_LT(cy, cyPhoto);
    EXPECT_NE(std::string::npos, log.Get().find("The user probably does not have a profile photo set up"));
    EXPECT_EQ(0, target.unattachedOffMainCalls.load()) << "completion threads call scripts attached";
    EXPECT_EQ(target.attached.load(), target.detached.load());
    EXPECT_EQ(0, target.offMainTextures.load()) << "photos and blank images become textures on the main thread";

    target.calls.clear();
    GameCenterPlatform_LoadUsers({});
    EXPECT_EQ(Calls({"ClearUsers(0)", "TriggerUsersCallbackWrapper"}), Settle());

    target.calls.clear();
    // When the load fails, the trigger still comes, so scripts do not wait forever, but no
    // ClearUsers precedes it.
    GameKitStandIn::SetFailing(GameKitStandIn::kLoadPlayers, true);
    GameCenterPlatform_LoadUsers({"G:2"});
    EXPECT_EQ(Calls({"TriggerUsersCallbackWrapper"}), Settle());
    EXPECT_NE(std::string::npos, log.Get().find("Error while loading user list"));
}

TEST_F(GameCenterTest, OverlappingUserRequestsEachTriggerOnce)
{
    Authenticate();
    // The requests start without a Settle between them, so their completions can interleave. With
    // one countdown shared by them, the images of one request could finish another, and the number
    // of triggers would no longer be four.
    for (int i = 0; i < 4; ++i)
        GameCenterPlatform_LoadUsers({"G:2", "G:3"});
    Calls calls = Settle();
    int triggers = 0;
    for (const std::string& call : calls)
        triggers += call == "TriggerUsersCallbackWrapper" ? 1 : 0;
    EXPECT_EQ(4, triggers) << "one counter per request";
}

TEST_F(GameCenterTest, AchievementsDescriptionsAndProgressAgainstTheCache)
{
    Authenticate();
    // The key holds the achievement ID before the bar and the property after it. Here a2 has no
    // points entry, and neither achievement has an image.
    WriteStore("AchievementDescriptions", {{"a1|title", S("First")}, {"a1|points", PropertyListValue::Integer(10)},
                                           {"a2|title", S("Second")}, {"a2|hidden", PropertyListValue::Boolean(true)}});
    // The first number is the percentage, so a1 starts out completed and comes back as "a1:100:1"
    // below.
    WriteStore("Achievements", {{"a1", S("100 1000")}});
    GameCenterPlatform_LoadAchievementDescriptions();
    Calls calls = Settle();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("ClearAchievementDescriptions(2)", calls[0]);
    EXPECT_EQ("SetAchievementDescription(a1,First,10,0)", calls[1]);
    EXPECT_EQ("TriggerAchievementDescriptionCallback", calls[3]) << "after both image completions (both missing)";

    target.calls.clear();
    GameCenterPlatform_ReportProgress("a2", 50.0);
    EXPECT_EQ(Calls({"ProgressCallbackWrapper(1)"}), Settle()) << "the cache is filled first";
    // The cache now holds 50 for a2, so 40 is no progress and is answered with 0. The recorded
    // calls are not cleared in between, which is why the next list holds both answers.
    GameCenterPlatform_ReportProgress("a2", 40.0);
    EXPECT_EQ(Calls({"ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(0)"}), Settle());
    EXPECT_NE(std::string::npos, log.Get().find("Already reported a2"));
    GameCenterPlatform_ReportProgress("a1", 100.0);
    EXPECT_EQ("ProgressCallbackWrapper(0)", Settle().back()) << "completed achievements are not reported again";

    target.calls.clear();
    GameCenterPlatform_LoadAchievements();
    // The 50 for a2 shows that the first report reached the service and that the refused 40 did
    // not replace it.
    EXPECT_EQ(Calls({"AchievementCallbackWrapper[a1:100:1 a2:50:0 ]"}), Settle()) << "stored by the service";

    target.calls.clear();
    GameKitStandIn::SetFailing(GameKitStandIn::kLoadAchievements, true);
    GameCenterPlatform_LoadAchievements();
    EXPECT_EQ(Calls({"AchievementCallbackWrapper[]"}), Settle());
}

// SetUp forgets the cache, so this report has to load the achievements first. When that load
// fails, the report must still be answered, with 0.
TEST_F(GameCenterTest, FailedCacheFillStillAnswersTheProgressReport)
{
    Authenticate();
    GameKitStandIn::SetFailing(GameKitStandIn::kLoadAchievements, true);
    GameCenterPlatform_ReportProgress("a1", 10.0);
    EXPECT_EQ(Calls({"ProgressCallbackWrapper(0)"}), Settle());
    EXPECT_NE(std::string::npos, log.Get().find("Failed to populate achievement cache"));
}

TEST_F(GameCenterTest, DescriptionFailureQueuesClearAndTrigger)
{
    GameKitStandIn::SetFailing(GameKitStandIn::kLoadAchievementDescriptions, true);
    GameCenterPlatform_LoadAchievementDescriptions();
    // A failed load tells scripts to clear to zero descriptions before the trigger, unlike a
    // failed user load, which sends just the trigger.
    EXPECT_EQ(Calls({"ClearAchievementDescriptions(0)", "TriggerAchievementDescriptionCallback"}), Settle());
}

TEST_F(GameCenterTest, ScoresLeaderboardsAndReset)
{
    Authenticate();
    WriteStore("Scores", {{"hi|G:2", S("900 0")}, {"hi|G:3", S("700 0")}});
    WriteStore("Leaderboards", {{"hi", S("High scores")}});
    // The local player's 800 falls between the stored 900 and 700, giving ranks 1, 2 and 3 to G:2,
    // G:1 and G:3. The leaderboard checks below rely on this order.
    GameCenterPlatform_ReportScore(800, "hi");
    EXPECT_EQ(Calls({"ScoreCallbackWrapper(1)"}), Settle());

    target.calls.clear();
    GameCenterPlatform_LoadScores("hi");
    EXPECT_EQ(Calls({"ScoreLoaderCallbackWrapper[G:2:900:1 ]"}), Settle()) << "at most one score";

    target.calls.clear();
    // A made-up address that is not null. It must not be dereferenced; the recording target merely
    // receives it.
    ScriptingObjectPtr managed = reinterpret_cast<ScriptingObjectPtr>(0x10);
    // The result starts at rank 2 and ends at rank 3, the last of the three scores, while the
    // range of 3 counts the whole board. The final callback must come after the four setters, so
    // that scripts find the leaderboard filled in.
    LeaderboardHolder* holder = GcLeaderboard_LoadScores(managed, "hi", 2, 5, 0, 2);
    EXPECT_EQ(Calls({"SetScores[G:1:800:2 G:3:700:3 ]", "SetLocalScore(G:1,2)", "SetMaxRange(3)", "SetTitle(High scores)",
                     "LeaderboardCallbackWrapper(1)"}),
              Settle());
    EXPECT_FALSE(GcLeaderboard_Loading(holder));
    GcLeaderboard_Dispose(holder);
    EXPECT_EQ(nullptr, holder);
    // The first call set the holder to null, so this one checks that disposing null does nothing.
    GcLeaderboard_Dispose(holder);

    target.calls.clear();
    GameKitStandIn::SetFailing(GameKitStandIn::kLoadScores, true);
    holder = GcLeaderboard_LoadScoresWithUsers(managed, "hi", 2, {"G:2"});
    // Disposed before any frame has run, so the answer arrives when the holder is already gone.
    // The script callback still comes, with 0, but no setter is called on the leaderboard.
    GcLeaderboard_Dispose(holder);
    EXPECT_EQ(Calls({"LeaderboardCallbackWrapper(0)"}), Settle()) << "a disposed holder is never called";
    GameCenterPlatform_LoadScores("hi");
    // The calls were not cleared after the previous check, so just the newest one is compared.
    EXPECT_EQ("ScoreLoaderCallbackWrapper[]", Settle().back()) << "after an error as well";

    target.calls.clear();
    GameCenterPlatform_ResetAllAchievements();
    EXPECT_EQ(Calls({"TriggerResetAchievementCallback(1)"}), Settle());
}

TEST_F(GameCenterTest, ServiceScreensArePresentedAndDismissed)
{
    GameCenterPlatform_ShowSpecificLeaderboardUI("hi", 1);
    // The cast gives null both when nothing is presented and when another kind of screen is, so
    // the assertion below covers both cases.
    GKLeaderboardViewController* board = dynamic_cast<GKLeaderboardViewController*>(GKGameCenterViewController::GetPresented());
    ASSERT_NE(nullptr, board);
    EXPECT_EQ("hi", board->category);
    EXPECT_EQ(1, board->timeScope);
    // The fields are read before closing, since the screen is no longer the presented one
    // afterwards and the pointer should not be used again.
    board->Close();
    EXPECT_EQ(nullptr, GKGameCenterViewController::GetPresented());

    GameCenterPlatform_ShowAchievementsUI();
    ASSERT_NE(nullptr, dynamic_cast<GKAchievementViewController*>(GKGameCenterViewController::GetPresented()));
    GKGameCenterViewController::GetPresented()->Close();
    EXPECT_EQ(nullptr, GKGameCenterViewController::GetPresented());
}
}
