// The platform's game service for scripts. Each operation keeps its callback in a class-wide slot
// (a new request of a kind replaces the last one's) and asks the native backend, which answers
// later by calling the class-wide methods below by name. Before sign-in every operation with an
// answer answers at once with false or nothing and says why. Main thread only.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    public class GameCenterPlatform : ISocialService
    {
        const string kMustSignInMessage = "The local player must be signed in to the game service first.";
        const int kUserImageSize = 76;

        static Action<bool> s_AuthenticateCallback;
        static Action<bool> s_FriendsCallback;
        static Action<IAchievementDescription[]> s_AchievementDescriptionLoaderCallback;
        static Action<IAchievement[]> s_AchievementLoaderCallback;
        static Action<bool> s_ProgressCallback;
        static Action<bool> s_ScoreCallback;
        static Action<IScore[]> s_ScoreLoaderCallback;
        static Action<bool> s_LeaderboardCallback;
        static Action<IUserProfile[]> s_UsersCallback;
        static Action<bool> s_ResetAchievements;

        static AchievementInfo[] s_AchievementDescriptions = new AchievementInfo[0];
        static PlayerProfile[] s_Friends = new PlayerProfile[0];
        static PlayerProfile[] s_Users = new PlayerProfile[0];
        static LocalPlayer s_LocalUser;
        static readonly List<GcLeaderboard> s_Leaderboards = new List<GcLeaderboard>();

        static bool VerifyAuthentication()
        {
            if (GetLocalUser().authenticated)
                return true;
            Debug.Log(kMustSignInMessage);
            return false;
        }

        static LocalPlayer GetLocalUser()
        {
            if (s_LocalUser == null)
                s_LocalUser = new LocalPlayer();
            if (Internal_Authenticated() && s_LocalUser.id == PlayerProfile.PlaceholderID)
                FillLocalPlayer();
            return s_LocalUser;
        }

        static void FillLocalPlayer()
        {
            if (s_LocalUser == null)
                s_LocalUser = new LocalPlayer();
            s_LocalUser.SetAuthenticated(Internal_Authenticated());
            s_LocalUser.SetUserName(Internal_UserName());
            s_LocalUser.SetUserID(Internal_UserID());
            s_LocalUser.SetUnderage(Internal_Underage());
            s_LocalUser.SetImage(Internal_UserImage());
        }

        public ILocalPlayer GetLocalPlayer()
        {
            return GetLocalUser();
        }

        public void Authenticate(ILocalPlayer user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalPlayer user, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new IAchievementDescription[0]);
                return;
            }
            s_AchievementDescriptionLoaderCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ProgressCallback = callback;
            Internal_ReportProgress(id, progress);
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new IAchievement[0]);
                return;
            }
            s_AchievementLoaderCallback = callback;
            Internal_LoadAchievements();
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new IScore[0]);
                return;
            }
            s_ScoreLoaderCallback = callback;
            Internal_LoadScores(category);
        }

        public void LoadScores(ILeaderboardQuery board, Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_LeaderboardCallback = callback;
            LeaderboardQuery query = (LeaderboardQuery)board;
            // A query loaded again gives up its earlier loads, and disposed boards leave the list,
            // so the list holds one board per query at most.
            s_Leaderboards.RemoveAll(delegate(GcLeaderboard existing) {
                if (existing.Contains(query))
                    existing.Dispose();
                return !existing.HasNativeLeaderboard;
            });
            GcLeaderboard gcBoard = new GcLeaderboard(query);
            s_Leaderboards.Add(gcBoard);
            string[] filter = query.PlayerFilter();
            if (filter.Length > 0)
                gcBoard.Internal_LoadScoresWithUsers(board.id, board.timeScope, filter);
            else
                gcBoard.Internal_LoadScores(board.id, board.range.from, board.range.count, board.userScope, board.timeScope);
        }

        public bool IsQueryLoading(ILeaderboardQuery board)
        {
            if (!VerifyAuthentication())
                return false;
            foreach (GcLeaderboard gcBoard in s_Leaderboards)
                if (gcBoard.Contains((LeaderboardQuery)board))
                    return gcBoard.Loading();
            return false;
        }

        public void LoadUsers(string[] userIds, Action<IUserProfile[]> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(new IUserProfile[0]);
                return;
            }
            s_UsersCallback = callback;
            Internal_LoadUsers(userIds);
        }

        public IAchievement NewAchievementRecord()
        {
            return new AchievementRecord();
        }

        public ILeaderboardQuery NewLeaderboardQuery()
        {
            return new LeaderboardQuery();
        }

        public void ShowAchievementsUI()
        {
            Internal_ShowAchievementsUI();
        }

        public void ShowLeaderboardUI()
        {
            Internal_ShowLeaderboardUI();
        }

        public static void ShowSpecificLeaderboardUI(string leaderboardID, int timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, timeScope);
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            if (!VerifyAuthentication())
            {
                callback(false);
                return;
            }
            s_ResetAchievements = callback;
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        // What the backend calls by name.

        static void AuthenticateCallbackWrapper(int result)
        {
            if (s_AuthenticateCallback == null)
                return;
            FillLocalPlayer();
            s_AuthenticateCallback(result == 1);
        }

        // Each load fills a list of its own: the last one stays with the scripts it was given to,
        // and no entry of it shows in the next.
        static void ClearFriends(int size)
        {
            s_Friends = new PlayerProfile[size];
        }

        static void SetFriends(GcUserProfileData data, int number)
        {
            StoreProfile(s_Friends, data, number, "friend");
        }

        static void SetFriendImage(Texture2D texture, int number)
        {
            StoreProfileImage(s_Friends, texture, number, "friend");
        }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_Friends != null)
                GetLocalUser().SetFriends(s_Friends);
            if (s_FriendsCallback != null)
                s_FriendsCallback(result == 1);
        }

        static void ClearUsers(int size)
        {
            s_Users = new PlayerProfile[size];
        }

        static void SetUser(GcUserProfileData data, int number)
        {
            StoreProfile(s_Users, data, number, "user");
        }

        static void SetUserImage(Texture2D texture, int number)
        {
            StoreProfileImage(s_Users, texture, number, "user");
        }

        static void TriggerUsersCallbackWrapper()
        {
            if (s_UsersCallback != null)
                s_UsersCallback(s_Users);
        }

        static void ClearAchievementDescriptions(int size)
        {
            s_AchievementDescriptions = new AchievementInfo[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            if (number < 0 || number >= s_AchievementDescriptions.Length)
            {
                Debug.Log("Achievement description number " + number + " lies outside the " +
                          s_AchievementDescriptions.Length + " descriptions; it is dropped.");
                return;
            }
            s_AchievementDescriptions[number] = data.ToAchievementInfo();
        }

        static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            if (number < 0 || number >= s_AchievementDescriptions.Length)
            {
                Debug.Log("Achievement description number " + number + " lies outside the " +
                          s_AchievementDescriptions.Length + " descriptions; its image is dropped.");
                return;
            }
            if (s_AchievementDescriptions[number] != null)
                s_AchievementDescriptions[number].AssignImage(texture);
        }

        static void TriggerAchievementDescriptionCallback()
        {
            if (s_AchievementDescriptionLoaderCallback == null || s_AchievementDescriptions == null)
                return;
            if (s_AchievementDescriptions.Length == 0)
                Debug.Log("No achievement descriptions returned");
            s_AchievementDescriptionLoaderCallback(s_AchievementDescriptions);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            if (s_AchievementLoaderCallback == null)
                return;
            if (result.Length == 0)
                Debug.Log("No achievements returned");
            AchievementRecord[] records = new AchievementRecord[result.Length];
            for (int i = 0; i < result.Length; ++i)
                records[i] = result[i].ToAchievementRecord();
            s_AchievementLoaderCallback(records);
        }

        static void ProgressCallbackWrapper(bool success)
        {
            if (s_ProgressCallback != null)
                s_ProgressCallback(success);
        }

        static void ScoreCallbackWrapper(bool success)
        {
            if (s_ScoreCallback != null)
                s_ScoreCallback(success);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            if (s_ScoreLoaderCallback == null)
                return;
            ScoreRecord[] records = new ScoreRecord[result.Length];
            for (int i = 0; i < result.Length; ++i)
                records[i] = result[i].ToScoreRecord();
            s_ScoreLoaderCallback(records);
        }

        static void LeaderboardCallbackWrapper(bool success)
        {
            if (s_LeaderboardCallback != null)
                s_LeaderboardCallback(success);
        }

        static void TriggerResetAchievementCallback(bool result)
        {
            if (s_ResetAchievements != null)
                s_ResetAchievements(result);
        }

        static void StoreProfile(PlayerProfile[] cache, GcUserProfileData data, int number, string kind)
        {
            if (number < 0 || number >= cache.Length)
            {
                Debug.Log("The " + kind + " number " + number + " lies outside the " + cache.Length +
                          " profiles; it is dropped.");
                return;
            }
            cache[number] = data.ToPlayerProfile();
        }

        static void StoreProfileImage(PlayerProfile[] cache, Texture2D texture, int number, string kind)
        {
            if (number < 0 || number >= cache.Length)
            {
                Debug.Log("The " + kind + " image number " + number + " lies outside the " + cache.Length +
                          " profiles; a blank image stands in.");
                texture = new Texture2D(kUserImageSize, kUserImageSize);
            }
            if (number >= 0 && number < cache.Length && cache[number] != null)
                cache[number].SetImage(texture);
            else
                Debug.Log("No " + kind + " profile takes the image number " + number + ".");
        }

        // The backend.

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Authenticate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Authenticated();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserName();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserID();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Underage();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Texture2D Internal_UserImage();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadFriends();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievementDescriptions();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievements();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportProgress(string id, double progress);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportScore(long score, string category);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadScores(string category);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowAchievementsUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowLeaderboardUI();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadUsers(string[] userIds);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ResetAllAchievements();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowDefaultAchievementBanner(bool value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);
    }
}
