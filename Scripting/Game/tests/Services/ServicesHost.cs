// The game tests' view of the platform: the stand-ins behind the services plugin, reached
// through the native functions of the test host, and the bridge's engine messages, which the
// tests send themselves (the host runs no scenes). Each test runs inside Run, on a fresh
// device root with product settings of its own.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using OrvelTesting;

namespace GameTests
{
    static class ServicesHost
    {
        public const string AnalyticsKey = "SECRET-ANALYTICS-KEY";
        public const string StoreAppId = "123456789";
        public const string RatingPageUrl = "https://store.example.invalid/rate/123456789";
        public const string WebPageUrl = "http://www.example.invalid/quiz";
        public const string AchievementIdPrefix = "invalid.example.quiz.ach.";
        public const string ReminderSoundName = "reminder-chime-01.caf";
        public const string HashSuffix = "test-hash-suffix-19";

        [DllImport("__Internal")] static extern void GameTest_BeginTest();
        [DllImport("__Internal")] static extern void GameTest_EndTest();
        [DllImport("__Internal")] static extern IntPtr GameTest_DeviceRoot();
        [DllImport("__Internal")] public static extern void GameTest_Settle();
        [DllImport("__Internal")] public static extern int GameTest_VisibleAlertCount();
        [DllImport("__Internal")] static extern IntPtr GameTest_FrontAlert();
        [DllImport("__Internal")] public static extern int GameTest_PressAlertButton(int buttonIndex);
        [DllImport("__Internal")] public static extern int GameTest_QueuedMessageCount();
        [DllImport("__Internal")] static extern IntPtr GameTest_DeliverPluginMessages(IntPtr handle, string objectName);
        [DllImport("__Internal")] static extern IntPtr GameTest_OpenedURLs();
        [DllImport("__Internal")] public static extern void GameTest_AllowSignIn(int allow);
        [DllImport("__Internal")] public static extern void GameTest_SetSendFailing(int failing);
        [DllImport("__Internal")] static extern void GameTest_Relaunch();
        [DllImport("__Internal")] static extern IntPtr GameTest_QueuedReports();
        [DllImport("__Internal")] static extern IntPtr GameTest_StoredScore(string leaderboardId);
        [DllImport("__Internal")] static extern IntPtr GameTest_StoredAchievement(string identifier);
        [DllImport("__Internal")] public static extern int GameTest_PresentedServiceView();
        [DllImport("__Internal")] static extern IntPtr GameTest_SharedItems();
        [DllImport("__Internal")] public static extern void GameTest_SetMusicState(int state);

        static string Text(IntPtr text)
        {
            return Marshal.PtrToStringAnsi(text);
        }

        public static void Run(Action test)
        {
            GameTest_BeginTest();
            try
            {
                string settings = Path.Combine(DeviceRoot, "ProductSettings.txt");
                File.WriteAllText(settings, "# test settings\nAnalyticsKey = " + AnalyticsKey + "\nStoreAppId = " + StoreAppId +
                                            "\nRatingPageUrl = " + RatingPageUrl + "\nWebPageUrl = " + WebPageUrl +
                                            "\nAchievementIdPrefix = " + AchievementIdPrefix +
                                            "\nReminderSoundName = " + ReminderSoundName +
                                            "\nHashSuffix = " + HashSuffix + "\n");
                ProductSettings.Load(settings);
                PlatformCommunicator.TextLookup = key => "T:" + key;
                test();
            }
            finally
            {
                PlatformCommunicator.TextLookup = null;
                GameTest_EndTest();
            }
        }

        public static string DeviceRoot { get { return Text(GameTest_DeviceRoot()); } }

        /// The lines of a record file below the device root; none when it does not exist.
        public static string[] RecordLines(string relativePath)
        {
            string path = Path.Combine(DeviceRoot, relativePath);
            return File.Exists(path) ? File.ReadAllLines(path) : new string[0];
        }

        public static string[] AnalyticsEvents()
        {
            List<string> events = new List<string>();
            foreach (string line in RecordLines("Analytics/events.jsonl"))
                if (line.Contains("\"call\":\"logEvent\""))
                    events.Add(line);
            return events.ToArray();
        }

        public static string FrontAlert { get { return Text(GameTest_FrontAlert()); } }
        public static string OpenedURLs { get { return Text(GameTest_OpenedURLs()); } }
        public static string QueuedReports { get { return Text(GameTest_QueuedReports()); } }
        public static string SharedItems { get { return Text(GameTest_SharedItems()); } }
        public static string StoredScore(string leaderboardId) { return Text(GameTest_StoredScore(leaderboardId)); }
        public static string StoredAchievement(string identifier) { return Text(GameTest_StoredAchievement(identifier)); }

        /// One delivery pass of the plugin messages to `target` as the game object of the name;
        /// the name of an exception the handler raised, else empty.
        public static string DeliverPluginMessages(object target, string objectName)
        {
            GCHandle handle = GCHandle.Alloc(target);
            try
            {
                return Text(GameTest_DeliverPluginMessages(GCHandle.ToIntPtr(handle), objectName));
            }
            finally
            {
                handle.Free();
            }
        }

        /// The process ends (the bridge's quit message) and starts again (a new bridge wakes).
        public static PlatformCommunicator Relaunch(PlatformCommunicator bridge)
        {
            SendEngineMessage(bridge, "OnApplicationQuit");
            GameTest_Relaunch();
            return StartBridge();
        }

        public static PlatformCommunicator StartBridge()
        {
            PlatformCommunicator bridge = new PlatformCommunicator();
            SendEngineMessage(bridge, "Awake");
            return bridge;
        }

        public static void SendEngineMessage(PlatformCommunicator bridge, string message)
        {
            MethodInfo method = typeof(PlatformCommunicator).GetMethod(message, BindingFlags.Instance | BindingFlags.NonPublic);
            Assert.IsNotNull(method, message);
            method.Invoke(bridge, null);
        }
    }
}
