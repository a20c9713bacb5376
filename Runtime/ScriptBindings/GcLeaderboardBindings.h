// The internal calls of the scripts' GcLeaderboard over the game-service backend's leaderboards.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterGcLeaderboardBindings();
