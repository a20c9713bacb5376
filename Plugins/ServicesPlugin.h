// The C entry points of the game's native services plugin, as the game's scripts bind them by
// name (platform invoke into the executable, which exports them): analytics, the game
// service, alerts and the rating question, the reminder notification, sharing, and the
// device music listener. Texts arrive as null-terminated UTF-8 copies that live for the call
// (or null), booleans as int32 0 or 1. Every entry point runs on the main thread.
#pragma once

#include <cstdint>

#define ORVEL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

ORVEL_PLUGIN_EXPORT void startAnalytics(const char* key);
ORVEL_PLUGIN_EXPORT void endAnalytics();
ORVEL_PLUGIN_EXPORT void logEndOfLevel(const char* gameMode, const char* difficulty, int32_t score);
ORVEL_PLUGIN_EXPORT void logSessionStart(const char* firstRunDateTime, int32_t sessionCount);
ORVEL_PLUGIN_EXPORT void logAchievementUnlock(const char* achievementId);
ORVEL_PLUGIN_EXPORT void logLeaderboardScore(const char* leaderboardId, int32_t score);
ORVEL_PLUGIN_EXPORT void logAskUserForRating(int32_t accepted);
/// The advertising client's report of the application's opening, with the store application
/// identifier; nothing for an empty one.
ORVEL_PLUGIN_EXPORT void reportApplicationOpen(const char* storeAppId);

ORVEL_PLUGIN_EXPORT void startGameStats();
ORVEL_PLUGIN_EXPORT void endGameStats();
ORVEL_PLUGIN_EXPORT int32_t areAchievementsAvailable();
ORVEL_PLUGIN_EXPORT int32_t areLeaderboardsAvailable();
ORVEL_PLUGIN_EXPORT int32_t isGameStatsLoggedIn();
ORVEL_PLUGIN_EXPORT void addLeaderboardStat(const char* leaderboardId, int32_t value);
ORVEL_PLUGIN_EXPORT void addAchievementStat(const char* achievementId, float percent);
ORVEL_PLUGIN_EXPORT int32_t showLeaderboard(const char* leaderboardId);
ORVEL_PLUGIN_EXPORT int32_t showAchievements();
ORVEL_PLUGIN_EXPORT void resetAchievements();
ORVEL_PLUGIN_EXPORT int32_t isAchievementUnlocked(const char* achievementId);

ORVEL_PLUGIN_EXPORT void showOkPopup(const char* title, const char* message, const char* button);
ORVEL_PLUGIN_EXPORT void askUserForRating(const char* title, const char* message, const char* accept,
                                          const char* decline);
ORVEL_PLUGIN_EXPORT int32_t areLocalNotificationsSupported();
ORVEL_PLUGIN_EXPORT void scheduleLocalNotification(int32_t day, int32_t month, int32_t year, int32_t hour,
                                                   int32_t minute, const char* body, const char* action,
                                                   const char* soundName);
ORVEL_PLUGIN_EXPORT void cancelLocalNotification();
ORVEL_PLUGIN_EXPORT void showSharingDialog(const char* text, const char* url);

ORVEL_PLUGIN_EXPORT int32_t IsIPodMusicPlaying();
ORVEL_PLUGIN_EXPORT void RegisterOrvelIPodCallbackListener(const char* gameObject, const char* method);
