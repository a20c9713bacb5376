// The game service as scripts use it. Every operation answers through its callback.
using System;

namespace OrvelEngine.SocialPlatforms
{
    public interface ISocialService
    {
        ILocalPlayer GetLocalPlayer();
        void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback);
        void ReportProgress(string achievementID, double progress, Action<bool> callback);
        void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback);
        void LoadAchievements(Action<IAchievement[]> callback);
        IAchievement NewAchievementRecord();
        void ReportScore(long score, string leaderboardID, Action<bool> callback);
        void LoadScores(string leaderboardID, Action<IScore[]> callback);
        ILeaderboardQuery NewLeaderboardQuery();
        void ShowAchievementsUI();
        void ShowLeaderboardUI();
        void Authenticate(ILocalPlayer user, Action<bool> callback);
        void LoadFriends(ILocalPlayer user, Action<bool> callback);
        void LoadScores(ILeaderboardQuery query, Action<bool> callback);
        bool IsQueryLoading(ILeaderboardQuery query);
    }
}
