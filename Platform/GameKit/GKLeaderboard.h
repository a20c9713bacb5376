// Scores and leaderboards of the game-service stand-in: the "Scores" store holds one best
// score per category and player ("<category>|<player ID>" -> "value date"), the
// "Leaderboards" store the categories' titles. A leaderboard sorts by value (highest first),
// ranks from 1 and answers the range asked for. Requests complete on another thread.
#pragma once

#include "Platform/GameKit/GameKitStandIn.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum GKLeaderboardTimeScope { GKLeaderboardTimeScopeToday = 0, GKLeaderboardTimeScopeWeek = 1, GKLeaderboardTimeScopeAllTime = 2 };
enum GKLeaderboardPlayerScope { GKLeaderboardPlayerScopeGlobal = 0, GKLeaderboardPlayerScopeFriendsOnly = 1 };

struct NSRange {
    unsigned location;
    unsigned length;
};

class GKScore {
public:
    explicit GKScore(const std::string& category);

    std::string category;
    int64_t value = 0;
    /// Seconds since 1970.
    double date = 0.0;
    std::string playerID;
    int rank = 0;
    std::string formattedValue() const;

    /// Keeps the local player's best score of the category.
    void reportScoreWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion);
};

class GKLeaderboard : public std::enable_shared_from_this<GKLeaderboard> {
public:
    typedef std::shared_ptr<std::vector<std::shared_ptr<GKScore>>> ScoreList;

    GKLeaderboard() = default;
    /// A leaderboard of these players only.
    explicit GKLeaderboard(const std::vector<std::string>& playerIDs);

    std::string category;
    int timeScope = GKLeaderboardTimeScopeAllTime;
    int playerScope = GKLeaderboardPlayerScopeGlobal;
    /// From 1.
    NSRange range = {1, 25};

    bool isLoading() const { return m_Loading; }
    /// Set by a load: the local player's score (null when none), the number of scores in the
    /// scopes and the category's title (empty when none).
    std::shared_ptr<GKScore> localPlayerScore() const { return m_LocalPlayerScore; }
    unsigned maxRange() const { return m_MaxRange; }
    std::string title() const { return m_Title; }

    /// The leaderboard must be held by a shared pointer; it is kept alive until the completion.
    void loadScoresWithCompletionHandler(const std::function<void(ScoreList, GKErrorPtr)>& completion);

private:
    void LoadScores(ScoreList& scores);

    std::vector<std::string> m_PlayerIDs;
    bool m_ForPlayers = false;
    std::atomic<bool> m_Loading{false};
    std::shared_ptr<GKScore> m_LocalPlayerScore;
    unsigned m_MaxRange = 0;
    std::string m_Title;
};
