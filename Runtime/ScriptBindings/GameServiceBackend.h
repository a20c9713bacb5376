// The game-service backend as the social bindings reach it: the shell, which owns the backend,
// fills the table at start-up. Without it every query answers false, empty or null and every
// request is dropped. Main thread, except the leaderboard release, which the finalizer thread
// makes too.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameServiceBackend {
    void (*authenticate)() = nullptr;
    bool (*authenticated)() = nullptr;
    std::string (*userName)() = nullptr;
    std::string (*userID)() = nullptr;
    bool (*underage)() = nullptr;
    /// The local player's photo, a blank texture when there is none.
    ScriptingObjectPtr (*userImage)() = nullptr;
    void (*loadFriends)() = nullptr;
    void (*loadUsers)(const std::vector<std::string>& userIDs) = nullptr;
    void (*loadAchievementDescriptions)() = nullptr;
    void (*loadAchievements)() = nullptr;
    void (*reportProgress)(const std::string& identifier, double progress) = nullptr;
    void (*reportScore)(int64_t score, const std::string& leaderboardID) = nullptr;
    void (*loadScores)(const std::string& leaderboardID) = nullptr;
    void (*showAchievementsUI)() = nullptr;
    void (*showLeaderboardUI)() = nullptr;
    void (*showSpecificLeaderboardUI)(const std::string& leaderboardID, int timeScope) = nullptr;
    void (*resetAllAchievements)() = nullptr;
    void (*showDefaultAchievementBanner)(bool show) = nullptr;
    /// A native leaderboard for the managed one (`owner`), loading at once; its results go to the
    /// owner until it is released.
    void* (*loadLeaderboard)(ScriptingObjectPtr owner, const std::string& leaderboardID, int from, int count,
                             int playerScope, int timeScope) = nullptr;
    void* (*loadLeaderboardWithUsers)(ScriptingObjectPtr owner, const std::string& leaderboardID, int timeScope,
                                      const std::vector<std::string>& userIDs) = nullptr;
    bool (*leaderboardLoading)(const void* leaderboard) = nullptr;
    void (*releaseLeaderboard)(void* leaderboard) = nullptr;
};

void SetGameServiceBackend(const GameServiceBackend& backend);
const GameServiceBackend& GetGameServiceBackend();
