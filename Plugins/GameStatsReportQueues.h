// The stored form of the game service's unconfirmed reports: one text per queue, one record a
// line, fields separated by a tab, the identifier with '%', tab and line breaks escaped as
// %XX. Scores keep their 64-bit values, achievements their percent as a double.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StoredScoreReport {
    std::string leaderboardId;
    int64_t value = 0;
};

struct StoredAchievementReport {
    std::string achievementId;
    double percentComplete = 0.0;
};

extern const char* const kLeaderboardReportQueueKey;
extern const char* const kAchievementReportQueueKey;

std::string EncodeScoreReports(const std::vector<StoredScoreReport>& reports);
std::string EncodeAchievementReports(const std::vector<StoredAchievementReport>& reports);
/// A damaged record is reported and skipped; the others are kept in order.
std::vector<StoredScoreReport> DecodeScoreReports(const std::string& text);
std::vector<StoredAchievementReport> DecodeAchievementReports(const std::string& text);
