// The local game service: stores survive in the device root, scores keep the best value,
// progress never goes down, names cannot leave the service's folder, damaged stores are kept.
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/GameKit/GKAchievement.h"
#include "Platform/GameKit/GKLeaderboard.h"
#include "Platform/GameKit/GKPlayer.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Runtime/Core/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdlib.h>

namespace {
// Gives each test its own device root with player "G:1" signed in. The tests' completions capture
// local variables by reference, so each request is followed by WaitForCompletions before those
// variables are read or go out of scope.
class GameKitStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "orvel-gamekit-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        root = pattern;
        Device::SetDeviceRoot(root);
        // The local player and the switches live as long as the process, so what an earlier test
        // left is cleared before this one signs in.
        GameKitStandIn::Reset();
        GameKitStandIn::WriteStore("LocalPlayer", {{"playerID", PropertyListValue::String("G:1")}});
        bool done = false;
        GKLocalPlayer::localPlayer()->authenticateWithCompletionHandler([&](GKErrorPtr error) { done = error == nullptr; });
        GameKitStandIn::WaitForCompletions();
        ASSERT_TRUE(done);
    }
    void TearDown() override
    {
        // Waits for running completions first, so none is still using the folder when it is
        // deleted.
        GameKitStandIn::Reset();
        Device::SetDeviceRoot("");
        DeleteFileOrDirectory(root);
    }
    std::string root;
};

TEST_F(GameKitStandInTest, ScoresKeepTheBestAndProgressNeverGoesDown)
{
    // The stored best goes 500, 500, 700. Waiting in each turn keeps the reports in this order, as
    // each runs on its own thread.
    for (int64_t value : {500, 300, 700}) {
        GKScore score("hi");
        score.value = value;
        score.reportScoreWithCompletionHandler([](GKErrorPtr) {});
        GameKitStandIn::WaitForCompletions();
    }
    std::shared_ptr<GKLeaderboard> board = std::make_shared<GKLeaderboard>();
    board->category = "hi";
    GKLeaderboard::ScoreList scores;
    board->loadScoresWithCompletionHandler([&](GKLeaderboard::ScoreList list, GKErrorPtr) { scores = list; });
    GameKitStandIn::WaitForCompletions();
    ASSERT_NE(nullptr, scores);
    // The three reports share the key "hi|G:1", so one score is left.
    ASSERT_EQ(1u, scores->size());
    EXPECT_EQ(700, (*scores)[0]->value);
    ASSERT_NE(nullptr, board->localPlayerScore());
    EXPECT_EQ(1, board->localPlayerScore()->rank);

    // The lower second report must leave the stored 60 as it is.
    for (double percent : {60.0, 20.0}) {
        GKAchievement achievement("a");
        achievement.setPercentComplete(percent);
        achievement.reportAchievementWithCompletionHandler([](GKErrorPtr) {});
        GameKitStandIn::WaitForCompletions();
    }
    GKAchievement::AchievementList achievements;
    GKAchievement::loadAchievementsWithCompletionHandler([&](GKAchievement::AchievementList list, GKErrorPtr) { achievements = list; });
    GameKitStandIn::WaitForCompletions();
    ASSERT_EQ(1u, achievements->size());
    EXPECT_DOUBLE_EQ(60.0, (*achievements)[0]->percentComplete());
}

TEST_F(GameKitStandInTest, NamesThatLeaveTheFolderAreRefused)
{
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_EQ("", GameKitStandIn::GetItemPath("Photos", name, ".png")) << name;
    // A colon is allowed, so player IDs such as "G:1" work as file names.
    EXPECT_EQ(GameKitStandIn::GetFolder() + "/Photos/G:1.png", GameKitStandIn::GetItemPath("Photos", "G:1", ".png"));
}

TEST_F(GameKitStandInTest, DamagedStoreIsSetAsideBeforeItIsWrittenAgain)
{
    std::string path = GameKitStandIn::GetFolder() + "/Achievements.store";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // store is read.
    std::ofstream(path) << "not a store";
    // Reading doesn't move the damaged file, so UpdateStore below still meets it.
    EXPECT_TRUE(GameKitStandIn::ReadStore("Achievements").empty());
    EXPECT_TRUE(GameKitStandIn::UpdateStore("Achievements", [](PropertyListValue::Dictionary& entries) {
        entries["a"] = PropertyListValue::String("10 0");
    }));
    EXPECT_TRUE(IsFileCreated(path + ".damaged"));
    // Only the new entry: the store was started afresh after the old file was moved.
    EXPECT_EQ(1u, GameKitStandIn::ReadStore("Achievements").size());
}
}
