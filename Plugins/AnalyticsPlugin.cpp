// The analytics module: the game's analytics calls become events of the analytics client, each
// with its own parameters in a fixed order and then "OSVersion". A call whose guard fails
// sends nothing. The module keeps no state. The advertising client's one report sits here too.
#include "Plugins/ServicesPlugin.h"

#include "Platform/Analytics/AdvertisingClient.h"
#include "Platform/Analytics/AnalyticsClient.h"
#include "Platform/UIKit/UIDevice.h"
#include "Plugins/PluginText.h"

#include <string>

namespace {
void SendEvent(const char* name, JSONMembers parameters)
{
    parameters.emplace_back("OSVersion", UIDevice::currentDevice().systemVersion());
    AnalyticsClient::LogEvent(name, parameters);
}
}

void startAnalytics(const char* key)
{
    if (IsEmptyText(key))
        return;
    AnalyticsClient::EnableCrashReporting();
    AnalyticsClient::StartSession(key);
}

void endAnalytics()
{
}

void logEndOfLevel(const char* gameMode, const char* difficulty, int32_t score)
{
    if (IsEmptyText(gameMode) || IsEmptyText(difficulty))
        return;
    SendEvent("LevelCompleted", {{"gameMode", gameMode}, {"difficulty", difficulty}, {"score", std::to_string(score)}});
}

void logSessionStart(const char* firstRunDateTime, int32_t sessionCount)
{
    if (IsEmptyText(firstRunDateTime))
        return;
    SendEvent("NewSessionStart",
              {{"firstRunDateTime", firstRunDateTime}, {"numOfSessionsPlayed", std::to_string(sessionCount)}});
}

void logAchievementUnlock(const char* achievementId)
{
    if (IsEmptyText(achievementId))
        return;
    SendEvent("AchievementUnlock", {{"achievementId", achievementId}});
}

void logLeaderboardScore(const char* leaderboardId, int32_t score)
{
    if (IsEmptyText(leaderboardId))
        return;
    SendEvent("LeaderboardScorePost", {{"leaderboardId", leaderboardId}, {"leaderboardScore", std::to_string(score)}});
}

void logAskUserForRating(int32_t accepted)
{
    SendEvent("AskedUserForRating", {{"didClickOk", accepted != 0 ? "1" : "0"}});
}

void reportApplicationOpen(const char* storeAppId)
{
    if (IsEmptyText(storeAppId))
        return;
    AdvertisingClient::ReportAppOpen(storeAppId);
}
