// The one place where the game's scripts reach the native services plugin: analytics, the game
// service's achievements and leaderboards, alerts, the rating question, the reminder
// notification and the sharing sheet. It lives on the game object "PlatformCommunicator", whose
// name the native rating alert answers to; everything but the engine messages and the rating
// answer is class-wide. Main thread.
using System;
using System.Runtime.InteropServices;
using OrvelEngine;

public class PlatformCommunicator : MonoBehaviour
{
    public const string ObjectName = "PlatformCommunicator";

    public const string RatingTitleKey = "RateTitle";
    public const string RatingMessageKey = "RateMessage";
    public const string OkKey = "Ok";
    public const string DeclineKey = "NotNow";
    public const string UnavailableTitleKey = "ServiceUnavailableTitle";
    public const string UnavailableMessageKey = "ServiceUnavailableMessage";

    /// The component that completed start-up first; null until then.
    public static PlatformCommunicator Instance { get; private set; }

    /// The lookup of shown texts by key, installed by the game's language helper; without one a
    /// key stands for its text.
    public static Func<string, string> TextLookup;

    [DllImport("__Internal")] static extern void startAnalytics(string key);
    [DllImport("__Internal")] static extern void endAnalytics();
    [DllImport("__Internal")] static extern void logEndOfLevel(string gameMode, string difficulty, int score);
    [DllImport("__Internal")] static extern void logSessionStart(string firstRunDateTime, int sessionCount);
    [DllImport("__Internal")] static extern void logAchievementUnlock(string achievementId);
    [DllImport("__Internal")] static extern void logLeaderboardScore(string leaderboardId, int score);
    [DllImport("__Internal")] static extern void logAskUserForRating(bool accepted);
    [DllImport("__Internal")] static extern void reportApplicationOpen(string storeAppId);
    [DllImport("__Internal")] static extern void startGameStats();
    [DllImport("__Internal")] static extern void endGameStats();
    [DllImport("__Internal")] static extern bool areAchievementsAvailable();
    [DllImport("__Internal")] static extern bool areLeaderboardsAvailable();
    [DllImport("__Internal")] static extern bool isGameStatsLoggedIn();
    [DllImport("__Internal")] static extern void addLeaderboardStat(string leaderboardId, int value);
    [DllImport("__Internal")] static extern void addAchievementStat(string achievementId, float percent);
    [DllImport("__Internal")] static extern bool showLeaderboard(string leaderboardId);
    [DllImport("__Internal")] static extern bool showAchievements();
    [DllImport("__Internal")] static extern void resetAchievements();
    [DllImport("__Internal")] static extern bool isAchievementUnlocked(string achievementId);
    [DllImport("__Internal")] static extern void showOkPopup(string title, string message, string button);
    [DllImport("__Internal")] static extern void askUserForRating(string title, string message, string accept, string decline);
    [DllImport("__Internal")] static extern bool areLocalNotificationsSupported();
    [DllImport("__Internal")] static extern void scheduleLocalNotification(int day, int month, int year, int hour,
                                                                           int minute, string body, string action,
                                                                           string soundName);
    [DllImport("__Internal")] static extern void cancelLocalNotification();
    [DllImport("__Internal")] static extern void showSharingDialog(string text, string url);

    void Awake()
    {
        if (Instance)
            return;
        Instance = this;
        ProductSettings settings = ProductSettings.Current;
        startAnalytics(settings.AnalyticsKey);
        reportApplicationOpen(settings.StoreAppId);
        startGameStats();
        // The progress store wakes first on the bootstrap's object and has counted this session.
        LogSessionStart(ProgressStore.GetFirstRunDateTime(), ProgressStore.GetSessionCount());
    }

    void OnApplicationQuit()
    {
        endAnalytics();
        endGameStats();
    }

    /// The rating alert's answer, "True" or "False" (letter case and surrounding white space
    /// ignored); any other text raises the class library's format error.
    public void AskUserForRatingResult(string answer)
    {
        bool accepted = bool.Parse(answer);
        logAskUserForRating(accepted);
        if (accepted)
            OpenUrl(ProductSettings.Current.RatingPageUrl);
    }

    static string Localize(string key)
    {
        Func<string, string> lookup = TextLookup;
        return lookup != null ? lookup(key) : key;
    }

    public static void ShowOkPopup(string title, string message, string button)
    {
        showOkPopup(title, message, button);
    }

    /// Opens web addresses only (http and https) through the engine's URL opening; anything
    /// else is refused and reported without the address.
    public static void OpenUrl(string url)
    {
        if (!IsWebAddress(url))
        {
            Debug.LogError("OpenUrl opens only http and https addresses");
            return;
        }
        Application.OpenURL(url);
    }

    static bool IsWebAddress(string url)
    {
        Uri parsed;
        return url != null && Uri.TryCreate(url, UriKind.Absolute, out parsed) &&
               (parsed.Scheme == Uri.UriSchemeHttp || parsed.Scheme == Uri.UriSchemeHttps);
    }

    public static void OpenWebPage()
    {
        OpenUrl(ProductSettings.Current.WebPageUrl);
    }

    public static void AskForRating()
    {
        askUserForRating(Localize(RatingTitleKey), Localize(RatingMessageKey), Localize(OkKey), Localize(DeclineKey));
    }

    /// Schedules the reminder and stores the year it was scheduled for in the progress store.
    public static void ScheduleReminder(int day, int month, int year, int hour, int minute, string body, string action)
    {
        scheduleLocalNotification(day, month, year, hour, minute, body, action, ProductSettings.Current.ReminderSoundName);
        ProgressStore.SetReminderYear(year);
    }

    public static void CancelReminder()
    {
        cancelLocalNotification();
    }

    public static void ShowSharingDialog(string text, string url)
    {
        showSharingDialog(text, url);
    }

    public static void LogEndOfLevel(string gameMode, string difficulty, int score)
    {
        logEndOfLevel(gameMode, difficulty, score);
    }

    public static void LogSessionStart(string firstRunDateTime, int sessionCount)
    {
        logSessionStart(firstRunDateTime, sessionCount);
    }

    public static void LogAchievementUnlock(string achievementId)
    {
        logAchievementUnlock(achievementId);
    }

    public static void LogLeaderboardScore(string leaderboardId, int score)
    {
        logLeaderboardScore(leaderboardId, score);
    }

    public static bool AreAchievementsAvailable()
    {
        return areAchievementsAvailable();
    }

    public static bool AreLeaderboardsAvailable()
    {
        return areLeaderboardsAvailable();
    }

    public static bool AreLocalNotificationsSupported()
    {
        return areLocalNotificationsSupported();
    }

    public static bool IsGameStatsLoggedIn()
    {
        return isGameStatsLoggedIn();
    }

    public static void AddLeaderboardStat(string leaderboardId, int value)
    {
        addLeaderboardStat(leaderboardId, value);
    }

    public static void AddAchievementStat(string name, float percent)
    {
        addAchievementStat(ProductSettings.Current.AchievementIdPrefix + name, percent);
    }

    /// Null opens the service's default leaderboard.
    public static void ShowLeaderboard(string leaderboardId)
    {
        if (!showLeaderboard(leaderboardId))
            ShowServiceUnavailable();
    }

    public static void ShowAchievements()
    {
        if (!showAchievements())
            ShowServiceUnavailable();
    }

    static void ShowServiceUnavailable()
    {
        ShowOkPopup(Localize(UnavailableTitleKey), Localize(UnavailableMessageKey), Localize(OkKey));
    }

    public static void ResetAchievements()
    {
        if (isGameStatsLoggedIn())
            resetAchievements();
    }

    public static bool IsAchievementUnlocked(string name)
    {
        if (!isGameStatsLoggedIn())
            return false;
        return isAchievementUnlocked(ProductSettings.Current.AchievementIdPrefix + name);
    }
}
