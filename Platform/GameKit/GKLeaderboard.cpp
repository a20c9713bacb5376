// Scores and leaderboards over the stand-in's stores.
#include "Platform/GameKit/GKLeaderboard.h"

#include "Platform/GameKit/GKPlayer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {
// Stores one best score per category and player, and builds ranked leaderboards from those
// entries. Reporting writes under the key "category|playerID" only when the new value beats the
// stored one. Loading filters the store by category, time and players, sorts what is left, ranks
// it and then cuts out the requested range. Both run as queued completions, and a leaderboard
// keeps itself alive until its load has finished.
const char kScores[] = "Scores";

// Returns false when the text does not start with a number, leaving the date untouched. "1500
// 12.500" gives value 1500 and date 12.5.
bool ParseScore(const std::string& text, int64_t& value, double& date)
{
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    date = std::strtod(end, nullptr);
    return true;
}

std::string FormatScore(int64_t value, double date)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%" PRId64 " %.3f", value, date);
    return text;
}

// The scopes are rolling windows, not calendar days: a score 23 hours old is within today even if
// midnight has passed, and one exactly 24 hours old is not. Any other scope accepts every date.
bool WithinTimeScope(double date, int timeScope, double now)
{
    if (timeScope == GKLeaderboardTimeScopeToday)
        return now - date < 24.0 * 3600.0;
    if (timeScope == GKLeaderboardTimeScopeWeek)
        return now - date < 7.0 * 24.0 * 3600.0;
    return true;
}
}

GKScore::GKScore(const std::string& scoreCategory) : category(scoreCategory)
{
}

std::string GKScore::formattedValue() const
{
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    return text;
}

void GKScore::reportScoreWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion)
{
    // Player ID, sign-in state and value are taken at the time of the call, so later changes to
    // the player or this score do not alter the queued report.
    GKLocalPlayer* player = GKLocalPlayer::localPlayer();
    std::string key = category + "|" + player->playerID();
    int64_t reported = value;
    bool authenticated = player->isAuthenticated();
    GameKitStandIn::RunCompletion([key, reported, authenticated, completion]() {
        if (!authenticated) {
            completion(MakeGKError(GKErrorNotAuthenticated, "The local player is not authenticated."));
            return;
        }
        if (GameKitStandIn::IsFailing(GameKitStandIn::kReportScore)) {
            completion(MakeGKError(GKErrorCommunicationsFailure, "The score could not be reported."));
            return;
        }
        bool written = GameKitStandIn::UpdateStore(kScores, [&](PropertyListValue::Dictionary& entries) {
            int64_t best = 0;
            double date = 0.0;
            // A missing or unreadable entry is replaced whatever the value, so a first score of 0
            // or below is stored too. An equal score leaves the entry and its earlier date as they
            // are.
            if (entries.count(key) == 0 || !ParseScore(entries[key].stringValue(), best, date) || reported > best)
                entries[key] = PropertyListValue::String(FormatScore(reported, GameKitStandIn::Now()));
        });
        completion(written ? GKErrorPtr() : MakeGKError(GKErrorUnknown, "The score could not be stored."));
    });
}

GKLeaderboard::GKLeaderboard(const std::vector<std::string>& playerIDs) : m_PlayerIDs(playerIDs), m_ForPlayers(true)
{
}

void GKLeaderboard::LoadScores(ScoreList& result)
{
    PropertyListValue::Dictionary entries = GameKitStandIn::ReadStore(kScores);
    std::string localID = GKLocalPlayer::localPlayer()->playerID();
    std::string friends = GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("LocalPlayer"), "friends");
    double now = GameKitStandIn::Now();
    // The bar is part of the prefix so that category "easy" does not pick up entries of "easy2".
    std::string prefix = category + "|";

    std::vector<std::shared_ptr<GKScore>> scores;
    for (const auto& entry : entries) {
        if (entry.first.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::shared_ptr<GKScore> score = std::make_shared<GKScore>(category);
        score->playerID = entry.first.substr(prefix.size());
        if (!ParseScore(entry.second.stringValue(), score->value, score->date) ||
            !WithinTimeScope(score->date, timeScope, now))
            continue;
        if (m_ForPlayers && std::find(m_PlayerIDs.begin(), m_PlayerIDs.end(), score->playerID) == m_PlayerIDs.end())
            continue;
        // Commas around both the list and the ID force whole-ID matches: "p1" is not found in
        // "p10,p2".
        bool isFriend = ("," + friends + ",").find("," + score->playerID + ",") != std::string::npos;
        if (playerScope == GKLeaderboardPlayerScopeFriendsOnly && !isFriend && score->playerID != localID)
            continue;
        scores.push_back(score);
    }
    // Highest value first. Equal scores keep the order in which the store listed them, yet still
    // get different ranks.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const std::shared_ptr<GKScore>& a, const std::shared_ptr<GKScore>& b) { return a->value > b->value; });

    // Clears the result of an earlier load, since the local player may have no score under the
    // current filters.
    m_LocalPlayerScore.reset();
    for (size_t i = 0; i < scores.size(); ++i) {
        // Ranks are given after filtering but before the range is cut, so they count within the
        // chosen scope, and the local player's score is found even outside the range.
        scores[i]->rank = static_cast<int>(i) + 1;
        if (!localID.empty() && scores[i]->playerID == localID)
            m_LocalPlayerScore = scores[i];
    }
    m_MaxRange = static_cast<unsigned>(scores.size());
    m_Title = GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("Leaderboards"), category);

    result = std::make_shared<std::vector<std::shared_ptr<GKScore>>>();
    // The range location counts from 1, and 0 is treated as 1. Location 11 with length 10 yields
    // indexes 10 to 19, ranks 11 to 20; a range past the end gives an empty list.
    size_t first = range.location > 0 ? range.location - 1 : 0;
    for (size_t i = first; i < scores.size() && i < first + range.length; ++i)
        result->push_back(scores[i]);
}

void GKLeaderboard::loadScoresWithCompletionHandler(const std::function<void(ScoreList, GKErrorPtr)>& completion)
{
    // Needs a leaderboard already owned by a shared_ptr. The copy held by the queued work keeps it
    // alive if the caller lets go.
    std::shared_ptr<GKLeaderboard> self = shared_from_this();
    m_Loading = true;
    GameKitStandIn::RunCompletion([self, completion]() {
        ScoreList scores;
        GKErrorPtr error;
        if (GameKitStandIn::IsFailing(GameKitStandIn::kLoadScores))
            error = MakeGKError(GKErrorCommunicationsFailure, "The scores could not be loaded.");
        else
            self->LoadScores(scores);
        // Cleared before the completion runs, so the callback already sees the load as finished.
        // After a failure the list is null and the title, range and local score keep their
        // previous values.
        self->m_Loading = false;
        completion(scores, error);
    });
}
