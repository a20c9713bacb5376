// What the game-statistics module holds, for checks beside its entry points (ServicesPlugin.h).
// Main thread only.
#pragma once

#include "Plugins/GameStatsReportQueues.h"

#include <vector>

/// The unconfirmed reports in queue order; none before startGameStats or after endGameStats.
std::vector<StoredScoreReport> GetQueuedScoreReports();
std::vector<StoredAchievementReport> GetQueuedAchievementReports();
