// The player's progress and settings across launches, in the preferences store: the session
// count and first-run time, best scores per mode and level, per-mode totals and play counts, the
// daily round's bookkeeping, the rating-prompt flag, the unit and reminder settings and the two
// audio volumes. Every entry is written with a companion hash entry (the MD5 of its value text
// and the product's hash suffix); a value whose hash does not match reads as the caller's
// default. The state and every operation are class-wide; the component only carries the wake
// hook. Main thread.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Security.Cryptography;
using System.Text;
using OrvelEngine;

public class ProgressStore : MonoBehaviour
{
    // Keys. Numbered keys end with KeyNumberEnd, so that no two entries derive the same hash key
    // (the hash key drops the last character of an odd-length key).
    public const string KeySessionCount = "gq.sessionCount";
    public const string KeyFirstRunDateTime = "gq.firstRunDateTime";
    public const string KeyRatingPromptShown = "gq.ratingPromptShown";
    public const string KeyUseMetricUnits = "gq.useMetricUnits";
    public const string KeyRemindersEnabled = "gq.remindersEnabled";
    public const string KeyReminderYear = "gq.reminderYear";
    public const string KeyDailyPlayedDay = "gq.dailyPlayedDay";
    public const string KeyDailyPlayedYear = "gq.dailyPlayedYear";
    public const string KeyDailyCompletions = "gq.dailyCompletions";
    public const string KeyPrefixBestScore = "gq.best.";
    public const string BestScoreKeySeparator = "_";
    public const string KeyPrefixModeTotal = "gq.total.";
    public const string KeyPrefixModePlays = "gq.plays.";
    public const string KeyNumberEnd = ".";
    public const string KeySoundVolume = "gq.soundVolume";
    public const string KeyMusicVolume = "gq.musicVolume";

    public const string HashKeyMarker = "~";
    public const string FirstRunSeparator = " ";
    public const float DefaultVolume = 0.8f;
    public const float VolumeWithoutPlayer = 1.0f;
    const int MinimumKeyLength = 2;

    public static bool RatingPromptShown;
    public static bool UseMetricUnits = true;
    public static bool RemindersEnabled = true;
    public static int ReminderYear;
    public static int[][] BestScores;
    public static int[] ModeTotals;
    public static int[] ModePlays;
    public static int DailyPlayedDay;
    public static int DailyPlayedYear;
    public static int DailyCompletions;

    /// Salted into every hash; a product setting, never logged.
    static string HashSuffix
    {
        get { return ProductSettings.Current.HashSuffix; }
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
        StartUp();
    }

    /// What the wake hook does once per launch: reads the progress back (a first launch, or a
    /// rejected first-run entry, resets it first) and counts the session.
    public static void StartUp()
    {
        BestScores = new int[GameData.ModeCount][];
        for (int mode = 0; mode < GameData.ModeCount; ++mode)
            BestScores[mode] = new int[GameData.LevelCount];
        ModeTotals = new int[GameData.ModeCount];
        ModePlays = new int[GameData.ModeCount];
        if (GetFirstRunDateTime().Length == 0)
            ResetProgress();

        RatingPromptShown = GetHashedInt(KeyRatingPromptShown, 0) != 0;
        UseMetricUnits = GetHashedInt(KeyUseMetricUnits, 1) == 1;
        RemindersEnabled = GetHashedInt(KeyRemindersEnabled, 1) == 1;
        DailyPlayedDay = GetHashedInt(KeyDailyPlayedDay, 0);
        DailyPlayedYear = GetHashedInt(KeyDailyPlayedYear, 0);
        DailyCompletions = GetHashedInt(KeyDailyCompletions, 0);
        for (int mode = 0; mode < GameData.ModeCount; ++mode)
        {
            for (int level = 0; level < GameData.LevelCount; ++level)
                if (GameData.HasLevel(mode, level))
                    BestScores[mode][level] = GetHashedInt(BestScoreKey(mode, level), 0);
            ModeTotals[mode] = GetHashedInt(ModeTotalKey(mode), 0);
            ModePlays[mode] = GetHashedInt(ModePlaysKey(mode), 0);
        }
        SetHashedInt(KeySessionCount, GetHashedInt(KeySessionCount, 0) + 1);
    }

    public static string BestScoreKey(int mode, int level)
    {
        return KeyPrefixBestScore + Decimal(mode) + BestScoreKeySeparator + Decimal(level) + KeyNumberEnd;
    }

    public static string ModeTotalKey(int mode)
    {
        return KeyPrefixModeTotal + Decimal(mode) + KeyNumberEnd;
    }

    public static string ModePlaysKey(int mode)
    {
        return KeyPrefixModePlays + Decimal(mode) + KeyNumberEnd;
    }

    /// Every key the game keeps in the preferences store (without the hash keys).
    public static string[] GameKeys()
    {
        List<string> keys = new List<string> {
            KeySessionCount, KeyFirstRunDateTime, KeyRatingPromptShown, KeyUseMetricUnits, KeyRemindersEnabled,
            KeyReminderYear, KeyDailyPlayedDay, KeyDailyPlayedYear, KeyDailyCompletions, KeySoundVolume, KeyMusicVolume
        };
        for (int mode = 0; mode < GameData.ModeCount; ++mode)
        {
            for (int level = 0; level < GameData.LevelCount; ++level)
                keys.Add(BestScoreKey(mode, level));
            keys.Add(ModeTotalKey(mode));
            keys.Add(ModePlaysKey(mode));
        }
        return keys.ToArray();
    }

    // Hashing and typed entries.

    /// 32 lower-case hexadecimal digits of the MD5 digest of the text's UTF-8 bytes.
    public static string HashText(string text)
    {
        byte[] digest;
        // The provider itself, not MD5.Create(): that looks the algorithm up in the class
        // library's crypto configuration, which the first call parses from its XML and resolves
        // by reflection (a tenth of the first level's start).
        using (MD5 md5 = new MD5CryptoServiceProvider())
            digest = md5.ComputeHash(new UTF8Encoding(false).GetBytes(text));
        StringBuilder hex = new StringBuilder(digest.Length * 2);
        foreach (byte b in digest)
            hex.Append(b.ToString("x2", CultureInfo.InvariantCulture));
        return hex.ToString();
    }

    /// The key of a key's hash entry: the second half, the marker, the first half (an odd last
    /// character dropped first).
    public static string HashKeyFor(string key)
    {
        if (key == null || key.Length < MinimumKeyLength)
            throw new ArgumentException("The preference key \"" + key + "\" is too short to derive its hash key");
        int half = key.Length / 2;
        return key.Substring(half, half) + HashKeyMarker + key.Substring(0, half);
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    /// At most seven significant digits, trailing zeros dropped, "." as decimal point.
    public static string FloatText(float value)
    {
        return value.ToString("G7", CultureInfo.InvariantCulture);
    }

    static bool HashMatches(string key, string valueText)
    {
        return PlayerPrefs.GetString(HashKeyFor(key), "") == HashText(valueText + HashSuffix);
    }

    public static string GetHashedString(string key, string defaultValue)
    {
        string value = PlayerPrefs.GetString(key, defaultValue);
        if (value == defaultValue)
            return value;
        return HashMatches(key, value) ? value : defaultValue;
    }

    public static int GetHashedInt(string key, int defaultValue)
    {
        int value = PlayerPrefs.GetInt(key, defaultValue);
        if (value == defaultValue)
            return value;
        return HashMatches(key, Decimal(value)) ? value : defaultValue;
    }

    public static float GetHashedFloat(string key, float defaultValue)
    {
        float value = PlayerPrefs.GetFloat(key, defaultValue);
        if (value == defaultValue)
            return value;
        return HashMatches(key, FloatText(value)) ? value : defaultValue;
    }

    public static void SetHashedString(string key, string value)
    {
        PlayerPrefs.SetString(key, value);
        PlayerPrefs.SetString(HashKeyFor(key), HashText(value + HashSuffix));
    }

    public static void SetHashedInt(string key, int value)
    {
        PlayerPrefs.SetInt(key, value);
        PlayerPrefs.SetString(HashKeyFor(key), HashText(Decimal(value) + HashSuffix));
    }

    public static void SetHashedFloat(string key, float value)
    {
        PlayerPrefs.SetFloat(key, value);
        PlayerPrefs.SetString(HashKeyFor(key), HashText(FloatText(value) + HashSuffix));
    }

    // Named values.

    public static int GetSessionCount()
    {
        return GetHashedInt(KeySessionCount, 0);
    }

    public static string GetFirstRunDateTime()
    {
        return GetHashedString(KeyFirstRunDateTime, "");
    }

    public static bool IsRatingPromptShown()
    {
        return RatingPromptShown;
    }

    public static void MarkRatingPromptShown()
    {
        RatingPromptShown = true;
        SetHashedInt(KeyRatingPromptShown, 1);
        Save();
    }

    public static bool GetUseMetricUnits()
    {
        return UseMetricUnits;
    }

    public static void SetUseMetricUnits(bool metric)
    {
        UseMetricUnits = metric;
        SetHashedInt(KeyUseMetricUnits, metric ? 1 : 0);
        Save();
    }

    public static bool GetRemindersEnabled()
    {
        return RemindersEnabled;
    }

    public static void SetRemindersEnabled(bool enabled)
    {
        RemindersEnabled = enabled;
        SetHashedInt(KeyRemindersEnabled, enabled ? 1 : 0);
        Save();
        if (!enabled)
            PlatformCommunicator.CancelReminder();
    }

    /// The year the last reminder was scheduled in.
    public static int GetReminderYear()
    {
        return ReminderYear;
    }

    public static void SetReminderYear(int year)
    {
        ReminderYear = year;
        SetHashedInt(KeyReminderYear, year);
        Save();
    }

    public static int GetBestScore(int mode, int level)
    {
        return BestScores[mode][level];
    }

    /// Keeps a better score of an existing cell and posts it to the game service's leaderboard of
    /// the current selection when signed in.
    public static void SubmitScore(int mode, int level, int score)
    {
        if (score <= BestScores[mode][level])
            return;
        if (!GameData.HasLevel(mode, level))
            return;
        BestScores[mode][level] = score;
        SetHashedInt(BestScoreKey(mode, level), score);
        Save();
        if (PlatformCommunicator.IsGameStatsLoggedIn())
        {
            string id = GameData.LeaderboardIds[GameData.CurrentMode][GameData.CurrentLevel];
            if (id != GameData.NoneMarker)
                PlatformCommunicator.AddLeaderboardStat(id, score);
        }
    }

    public static int GetModeTotal(int mode)
    {
        return ModeTotals[mode];
    }

    /// The total after adding; amounts below 1 change and write nothing.
    public static int AddToModeTotal(int mode, int amount)
    {
        if (amount < 1)
            return ModeTotals[mode];
        ModeTotals[mode] += amount;
        SetHashedInt(ModeTotalKey(mode), ModeTotals[mode]);
        Save();
        return ModeTotals[mode];
    }

    public static int GetModePlays(int mode)
    {
        return ModePlays[mode];
    }

    public static int CountModePlay(int mode)
    {
        ModePlays[mode] += 1;
        SetHashedInt(ModePlaysKey(mode), ModePlays[mode]);
        Save();
        return ModePlays[mode];
    }

    /// Counts a completed daily round (not flushed) and offers the count to the daily cell's
    /// best score, which has no level and so keeps 0.
    public static int CountDailyCompletion()
    {
        DailyCompletions += 1;
        SetHashedInt(KeyDailyCompletions, DailyCompletions);
        if (DailyCompletions >= BestScores[GameData.DailyMode][0])
            SubmitScore(GameData.DailyMode, 0, DailyCompletions);
        return DailyCompletions;
    }

    /// Records today (day of the year and year) as the day the daily round was played. The year
    /// is kept too: by the day of the year alone, the round played on a date would stay blocked
    /// on the same date of every later year.
    public static void MarkDailyPlayedToday()
    {
        DateTime today = GameClock.Now;
        DailyPlayedDay = today.DayOfYear;
        DailyPlayedYear = today.Year;
        SetHashedInt(KeyDailyPlayedDay, DailyPlayedDay);
        SetHashedInt(KeyDailyPlayedYear, DailyPlayedYear);
        Save();
    }

    public static bool IsDailyPlayedToday()
    {
        DateTime today = GameClock.Now;
        return today.DayOfYear == DailyPlayedDay && today.Year == DailyPlayedYear;
    }

    public static float GetSoundVolume()
    {
        return GetHashedFloat(KeySoundVolume, DefaultVolume);
    }

    public static float GetMusicVolume()
    {
        return GetHashedFloat(KeyMusicVolume, DefaultVolume);
    }

    /// A volume the player changed: stored and flushed at once when it differs from the stored
    /// one, so that a game killed afterwards keeps it.
    public static void SaveSoundVolume(float volume)
    {
        SaveChangedVolume(KeySoundVolume, volume);
    }

    public static void SaveMusicVolume(float volume)
    {
        SaveChangedVolume(KeyMusicVolume, volume);
    }

    static void SaveChangedVolume(string key, float volume)
    {
        if (GetHashedFloat(key, DefaultVolume) == volume && PlayerPrefs.HasKey(key))
            return;
        SetHashedFloat(key, volume);
        PlayerPrefs.Save();
    }

    /// Stores the live players' volumes and flushes the store. A volume whose player does not
    /// exist keeps its stored value rather than becoming 1.0: the store wakes before the players,
    /// so its first-launch reset would otherwise leave full volume in place of the default, and
    /// any save without a player would lose the volume the player chose.
    public static void Save()
    {
        SoundPlayer sound = SoundPlayer.Instance;
        if (sound)
            SetHashedFloat(KeySoundVolume, sound.GetVolume());
        MusicPlayer music = MusicPlayer.Instance;
        if (music)
            SetHashedFloat(KeyMusicVolume, music.GetVolume());
        PlayerPrefs.Save();
    }

    /// Back to a first launch: deletes the game's own entries and their hashes, then writes the
    /// first-run time, a session count of 0, the default volumes and zeroed progress. Entries
    /// other parts of the system keep in the same store stay: deleting every entry would drop the
    /// game service's queued score and achievement reports and the engine's own settings.
    public static void ResetProgress()
    {
        foreach (string key in GameKeys())
        {
            PlayerPrefs.DeleteKey(key);
            PlayerPrefs.DeleteKey(HashKeyFor(key));
        }
        DateTime date = GameClock.Now;
        DateTime time = GameClock.Now;
        SetHashedString(KeyFirstRunDateTime, date.ToShortDateString() + FirstRunSeparator + time.ToShortTimeString());
        SetHashedInt(KeySessionCount, 0);
        SetHashedFloat(KeySoundVolume, DefaultVolume);
        if (SoundPlayer.Instance)
            SoundPlayer.Instance.SetVolume(DefaultVolume);
        SetHashedFloat(KeyMusicVolume, DefaultVolume);
        if (MusicPlayer.Instance)
            MusicPlayer.Instance.SetVolume(DefaultVolume);
        RatingPromptShown = false;
        SetHashedInt(KeyRatingPromptShown, 0);
        UseMetricUnits = true;
        DailyPlayedDay = 0;
        DailyPlayedYear = 0;
        DailyCompletions = 0;
        SetHashedInt(KeyDailyPlayedDay, 0);
        SetHashedInt(KeyDailyPlayedYear, 0);
        SetHashedInt(KeyDailyCompletions, 0);
        for (int mode = 0; mode < GameData.ModeCount; ++mode)
        {
            if (BestScores != null)
                for (int level = 0; level < GameData.LevelCount; ++level)
                    if (GameData.HasLevel(mode, level))
                        BestScores[mode][level] = 0;
            if (ModeTotals != null)
                ModeTotals[mode] = 0;
            if (ModePlays != null)
                ModePlays[mode] = 0;
        }
        Save();
    }
}
