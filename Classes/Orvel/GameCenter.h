// The game-service backend: the native side of the internal calls of GameCenterPlatform and
// GcLeaderboard. Each call starts one request of the platform's game service; results come
// back on the service's completion threads and reach scripts either at once (the thread is
// attached to the scripting runtime for the call), on the main thread through its queue
// (results that make textures, and those for a managed leaderboard), or through the callback
// queue, of which the player loop delivers one entry per frame (DispatchGameCenterCallback).
// The queue has its own lock; everything else is called on the main thread or is per request.
#pragma once

#include "Classes/Orvel/GameCenterTypes.h"

#include <memory>
#include <string>
#include <vector>

class GKLeaderboard;

/// Where results go; without one, results are dropped (the scripting layer is not up).
void SetGameCenterScriptTarget(GameCenterScriptTarget* target);
GameCenterScriptTarget* GetGameCenterScriptTarget();

/// The process's state, made by the first call that needs it: whether the service is
/// available and the local user's image.
class GameCenterState {
public:
    static GameCenterState& Instance();
    /// Tests: forget the state so that the next call makes it anew.
    static void Destroy();

    bool IsAvailable() const { return m_Available; }
    ScriptingObjectPtr GetLocalUserImage() const { return m_LocalUserImage; }
    void SetLocalUserImage(ScriptingObjectPtr image) { m_LocalUserImage = image; }

private:
    GameCenterState();
    void CheckAvailability();

    bool m_Available = false;
    ScriptingObjectPtr m_LocalUserImage = nullptr;
};

/// Queues a GameCenterPlatform call for a later frame; kGameCenterNoArgument calls it
/// without argument. Any thread.
const int32_t kGameCenterNoArgument = -1000;
void QueueGameCenterCallback(const char* method, int32_t argument);
/// Once a frame at its end, main thread: delivers the oldest queued call, if any.
void DispatchGameCenterCallback();
/// Tests: the achievement cache is gone until the next achievement load.
void ForgetGameCenterAchievementCache();
/// Tests: drops every queued call.
void ClearGameCenterCallbacks();

// GameCenterPlatform internal calls.
void GameCenterPlatform_Authenticate();
bool GameCenterPlatform_Authenticated();
std::string GameCenterPlatform_UserName();
std::string GameCenterPlatform_UserID();
bool GameCenterPlatform_Underage();
ScriptingObjectPtr GameCenterPlatform_UserImage();
void GameCenterPlatform_LoadFriends();
void GameCenterPlatform_LoadUsers(const std::vector<std::string>& userIDs);
void GameCenterPlatform_LoadAchievementDescriptions();
void GameCenterPlatform_LoadAchievements();
void GameCenterPlatform_ReportProgress(const std::string& identifier, double progress);
void GameCenterPlatform_ReportScore(int64_t score, const std::string& category);
void GameCenterPlatform_LoadScores(const std::string& category);
void GameCenterPlatform_ResetAllAchievements();
void GameCenterPlatform_ShowDefaultAchievementBanner(bool show);
void GameCenterPlatform_ShowAchievementsUI();
void GameCenterPlatform_ShowLeaderboardUI();
void GameCenterPlatform_ShowSpecificLeaderboardUI(const std::string& category, int timeScope);

/// Owned by one managed GcLeaderboard (its native-pointer field). A load in flight keeps the
/// holder's shared part alive; after Dispose the load's results are dropped.
class LeaderboardHolder {
public:
    struct Shared;
    LeaderboardHolder(const std::shared_ptr<GKLeaderboard>& leaderboard, ScriptingObjectPtr managed);
    ~LeaderboardHolder();
    LeaderboardHolder(const LeaderboardHolder&) = delete;
    LeaderboardHolder& operator=(const LeaderboardHolder&) = delete;

    const std::shared_ptr<Shared>& GetShared() const { return m_Shared; }
    bool IsLoading() const;

private:
    std::shared_ptr<Shared> m_Shared;
};

// GcLeaderboard internal calls; `self` is the managed leaderboard, the result goes into its
// native-pointer field.
LeaderboardHolder* GcLeaderboard_LoadScores(ScriptingObjectPtr self, const std::string& category, int from, int count,
                                            int playerScope, int timeScope);
LeaderboardHolder* GcLeaderboard_LoadScoresWithUsers(ScriptingObjectPtr self, const std::string& category,
                                                     int timeScope, const std::vector<std::string>& userIDs);
bool GcLeaderboard_Loading(const LeaderboardHolder* holder);
/// Frees the holder and clears the field; a cleared field is left alone.
void GcLeaderboard_Dispose(LeaderboardHolder*& holder);
