// The main menu, the settings and the information page on the engine: the quit button's place
// on this player, the once-a-launch reminder at a future time, the voice cycle and the
// decorations' motion; the settings' live volumes, service buttons and reminder toggle; the
// information page's decoration and panels.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class MenuScreensTests
    {
        [DllImport("__Internal")] static extern void GameEngineTest_SetGameServicePresent(int present);

        static string NotificationFile
        {
            get { return Path.Combine(EngineHost.DeviceRoot, "UIKit/LocalNotifications.jsonl"); }
        }

        static string[] ScheduledReminders()
        {
            if (!File.Exists(NotificationFile))
                return new string[0];
            List<string> lines = new List<string>();
            foreach (string line in File.ReadAllLines(NotificationFile))
                if (line.Trim().Length > 0)
                    lines.Add(line);
            return lines.ToArray();
        }

        static string Field(string record, string name)
        {
            string marker = "\"" + name + "\":\"";
            int start = record.IndexOf(marker);
            Assert.IsTrue(start >= 0, name + " in " + record);
            start += marker.Length;
            return record.Substring(start, record.IndexOf('"', start) - start);
        }

        static void StepSeconds(double seconds)
        {
            EngineHost.StepFrames((int)Math.Round(seconds * 60.0));
        }

        [Test]
        public void OnThisPlayerTheQuitButtonWaitsAtX4000AndTheBackKeyDoesNothing()
        {
            MenuScene.Build();
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            GameObject quit = GameObject.Find(MainMenuScreen.QuitButtonName);
            Assert.AreEqual(MainMenuScreen.QuitHiddenX, quit.transform.localPosition.x);
            Assert.AreEqual(-300f, quit.transform.localPosition.y, "only x moves");
            Assert.IsFalse(MenuFixture.Interactive(MainMenuScreen.QuitButtonName));
            Assert.IsTrue(MenuFixture.Interactive(MainMenuScreen.PlayButtonName));
            StepSeconds(4);
            MenuFixture.TapKey(ScreenController.BackKey);
            Assert.AreEqual(ScreenIndex.MainMenu, AppBootstrap.GetCurrentScreen());
            Assert.IsFalse(MenuFixture.Interactive(MainMenuScreen.QuitButtonName));
        }

        [Test]
        public void TheFirstShowBuildsTheMenuInStagesAndSchedulesTheReminderOnceAtAFutureTime()
        {
            // Late in the evening every drawn hour of today has passed.
            DateTime now = DateTime.Today.AddHours(21.5);
            GameClock.Set(now);
            MenuScene.Build();
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            GameObject play = GameObject.Find(MainMenuScreen.PlayButtonName);
            SkeletonAnimator character = GameObject.Find(MainMenuScreen.CharacterName).GetComponent<SkeletonAnimator>();
            StepSeconds(0.9);
            Assert.IsFalse(character.enabled, "a pause first");
            Assert.AreEqual(new Vector3(0f, -900f, 0f), play.transform.localPosition, "the buttons wait off the screen");
            StepSeconds(0.2);
            Assert.IsTrue(character.enabled);
            Assert.AreEqual(MainMenuScreen.MenuIntroAnimation, character.AnimationState.GetCurrent(0).AnimationName);
            Assert.IsTrue(character.AnimationState.GetCurrent(0).loop);
            AudioSource welcome = GameObject.Find(MainMenuScreen.WelcomeSoundSourceName).GetComponent<AudioSource>();
            Assert.AreEqual(MainMenuScreen.WelcomeSound, MenuFixture.ClipIndex(welcome));
            Assert.AreNear(MainMenuScreen.WelcomeVolumeScale * SoundPlayer.Instance.volume, welcome.volume, 1e-5);
            Assert.AreEqual(0, ScheduledReminders().Length);

            StepSeconds(1.85);
            Assert.AreEqual(0, ScheduledReminders().Length, "not before 3 s");
            Assert.AreEqual(new Vector3(0f, -900f, 0f), play.transform.localPosition, "the buttons come 3 s after the title");
            StepSeconds(0.1);
            string[] reminders = ScheduledReminders();
            Assert.AreEqual(1, reminders.Length, "3 s after the first show");
            DateTime at = DateTime.ParseExact(Field(reminders[0], "localFireDate"), "yyyy-MM-dd HH:mm",
                                              System.Globalization.CultureInfo.InvariantCulture);
            Assert.IsTrue(at > now, "in the future: " + at);
            Assert.AreEqual(now.Date.AddDays(1), at.Date, "tomorrow, today's hours have passed");
            Assert.IsTrue(at.Hour >= 9 && at.Hour <= 20, "hour " + at.Hour);
            Assert.AreEqual(MainMenuScreen.ReminderTextKey, Field(reminders[0], "alertBody"));
            StepSeconds(3);
            Assert.IsTrue(play.transform.localPosition == Vector3.zero, "the first button arrived");

            File.Delete(NotificationFile);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            StepSeconds(4);
            Assert.AreEqual(0, ScheduledReminders().Length, "once a launch");
        }

        [Test]
        public void NoReminderIsScheduledWhenRemindersAreOffOrTodaysRoundWasPlayed()
        {
            MenuScene.Build();
            bool[][] cases = {new[] {false, false}, new[] {true, true}, new[] {true, false}};
            foreach (bool[] c in cases)
            {
                ProgressStore.RemindersEnabled = c[0];
                ProgressStore.DailyPlayedYear = c[1] ? GameClock.Now.Year : 0;
                ProgressStore.DailyPlayedDay = c[1] ? GameClock.Now.DayOfYear : 0;
                MainMenuScreen.ScheduleDailyReminder();
                bool expected = c[0] && !c[1];
                Assert.AreEqual(expected ? 1 : 0, ScheduledReminders().Length, "enabled " + c[0] + " played " + c[1]);
            }
        }

        [Test]
        public void TheReminderDrawsItsHourAndMinuteFromOneGenerator()
        {
            // Generators made within one tick of a clock-seeded class library share their seed,
            // so a second generator repeats the first one's draw.
            const int seed = 3;
            MenuScene.Build();
            GameClock.Set(new DateTime(2026, 3, 31, 6, 0, 0));
            ProgressStore.RemindersEnabled = true;
            Func<System.Random> clockSeeded = MainMenuScreen.NewReminderGenerator;
            MainMenuScreen.NewReminderGenerator = () => new System.Random(seed);
            try
            {
                MainMenuScreen.ScheduleDailyReminder();
            }
            finally
            {
                MainMenuScreen.NewReminderGenerator = clockSeeded;
                GameClock.Reset();
            }
            System.Random one = new System.Random(seed);
            int hour = MainMenuScreen.FirstReminderHour + one.Next(0, MainMenuScreen.ReminderHourCount);
            int minute = one.Next(0, MainMenuScreen.ReminderMinuteCount);
            string[] reminders = ScheduledReminders();
            Assert.AreEqual(1, reminders.Length);
            Assert.AreEqual(new DateTime(2026, 3, 31, hour, minute, 0).ToString("yyyy-MM-dd HH:mm"),
                            Field(reminders[0], "localFireDate"));
        }

        [Test]
        public void TheNextReminderTimeIsTodayUntilItHasPassed()
        {
            DateTime morning = new DateTime(2026, 3, 31, 8, 0, 0);
            Assert.AreEqual(new DateTime(2026, 3, 31, 9, 0, 0), MainMenuScreen.NextReminderTime(morning, 9, 0));
            Assert.AreEqual(new DateTime(2026, 4, 1, 8, 0, 0), MainMenuScreen.NextReminderTime(morning, 8, 0), "the same minute");
            Assert.AreEqual(new DateTime(2027, 1, 1, 20, 58, 0),
                            MainMenuScreen.NextReminderTime(new DateTime(2026, 12, 31, 21, 0, 0), 20, 58));
        }

        [Test]
        public void TheVoicesFollowTheShuffledOrderFromItsSecondEntryOneEvery565Seconds()
        {
            MenuScene.Build();
            MainMenuScreen.FirstShow = false;
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            MainMenuScreen menu = MainMenuScreen.Instance;
            int[] order = (int[])menu.soundOrder.Clone();
            int[] sorted = (int[])order.Clone();
            Array.Sort(sorted);
            for (int i = 0; i < MainMenuScreen.VoiceCount; ++i)
                Assert.AreEqual(MainMenuScreen.FirstVoiceSound + i, sorted[i], "voices 14 to 22");
            Assert.AreEqual(22, order[8], "the last entry keeps its voice");

            AudioSource voice = GameObject.Find(MainMenuScreen.CharacterName).GetComponent<AudioSource>();
            List<int> heard = new List<int>();
            List<int> frames = new List<int>();
            int last = MenuFixture.ClipIndex(voice);
            for (int frame = 1; frame <= 3200; ++frame)
            {
                EngineHost.StepFrames(1);
                int now = MenuFixture.ClipIndex(voice);
                if (now != last)
                {
                    heard.Add(now);
                    frames.Add(frame);
                    last = now;
                }
            }
            int[] expected = {order[1], order[2], order[3], order[4], order[5], order[6], order[7], order[8], order[0], order[1]};
            Assert.AreEqual(string.Join(",", Array.ConvertAll(expected, x => x.ToString())),
                            string.Join(",", heard.ConvertAll(x => x.ToString()).ToArray()));
            Assert.AreNear(1.65 * 60, frames[0], 1.5, "the first voice 1.65 s after entry");
            for (int i = 1; i < frames.Count; ++i)
                Assert.AreNear(5.65 * 60, frames[i] - frames[i - 1], 1.5, "voice " + i);
        }

        [Test]
        public void TheDecorationsTurnAndTheEmblemSwingsAtTheirRates()
        {
            MenuScene.Build();
            MainMenuScreen.FirstShow = false;
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            EngineHost.StepFrames(60);
            float spinner = MainMenuScreen.SpinnerObject.transform.localEulerAngles.z;
            Assert.AreNear(360f - 8f, spinner, 0.05, "8 degrees a second backwards");
            Assert.AreNear(4.5f, MainMenuScreen.RingObject.transform.localEulerAngles.z, 0.05);
            float swing = MainMenuScreen.EmblemObject.transform.localEulerAngles.z;
            float expected = Mathf.Sin(Time.time * 2f) * 1.4f;
            Assert.AreNear(expected < 0f ? expected + 360f : expected, swing, 0.01, "the emblem at game time " + Time.time);
        }

        [Test]
        public void TheMenuBackdropShowsAndHidesWithItsDecoration()
        {
            MenuScene.Build();
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            MainMenuScreen.SetMenuBackdropVisible(false);
            Assert.IsFalse(MainMenuScreen.BackdropObject.activeSelf || MainMenuScreen.DecorObject.activeSelf);
            MainMenuScreen.SetMenuBackdropVisible(true);
            Assert.IsTrue(MainMenuScreen.BackdropObject.activeSelf && MainMenuScreen.DecorObject.activeSelf);
            Assert.IsTrue(MainMenuScreen.DecorObject.GetComponent<UIPositionTween>().enabled, "the decoration slides in");
        }

        [Test]
        public void TheSettingsSlidersShowTheLiveVolumesAndMovingOneChangesIt()
        {
            MenuScene.Build();
            MusicPlayer.Instance.SetVolume(0.3f);
            SoundPlayer.Instance.SetVolume(0.6f);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            UIValueSlider music = GameObject.Find(SettingsScreen.MusicSliderName).GetComponent<UIValueSlider>();
            UIValueSlider sound = GameObject.Find(SettingsScreen.SoundSliderName).GetComponent<UIValueSlider>();
            Assert.AreNear(0.3f, music.amount, 1e-6);
            Assert.AreNear(0.6f, sound.amount, 1e-6);
            music.amount = 0.9f;
            Assert.AreNear(0.9f, MusicPlayer.Instance.volume, 1e-6);
            sound.amount = 0.1f;
            Assert.AreNear(0.1f, SoundPlayer.Instance.volume, 1e-6);
            Assert.AreNear(0.9f, MusicPlayer.Instance.volume, 1e-6, "each slider its own player");
        }

        [Test]
        public void TheServiceButtonsArePlacedOnlyWhenTheServiceOffersThem()
        {
            MenuScene.Build();
            bool[] present = {false, true};
            foreach (bool p in present)
            {
                GameEngineTest_SetGameServicePresent(p ? 1 : 0);
                AppBootstrap.SetScreen(ScreenIndex.Settings);
                GameObject achievements = GameObject.Find(SettingsScreen.AchievementsButtonName);
                GameObject leaderboards = GameObject.Find(SettingsScreen.LeaderboardsButtonName);
                Assert.AreEqual(p ? -105f : 8000f, achievements.transform.localPosition.x, "present " + p);
                Assert.AreEqual(p ? 105f : 8000f, leaderboards.transform.localPosition.x, "present " + p);
                Assert.AreEqual(p, MenuFixture.Interactive(SettingsScreen.AchievementsButtonName));
                Assert.AreEqual(p, MenuFixture.Interactive(SettingsScreen.LeaderboardsButtonName));
                Assert.AreEqual(8000f, GameObject.Find(SettingsScreen.SettingsButtonCName).transform.localPosition.x);
                Assert.IsFalse(MenuFixture.Interactive(SettingsScreen.SettingsButtonCName));
                Assert.AreEqual(-95f, GameObject.Find(SettingsScreen.SettingsButtonDName).transform.localPosition.x);
                Assert.IsTrue(MenuFixture.Interactive(SettingsScreen.SettingsButtonDName));
                AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            }
        }

        [Test]
        public void TheReminderToggleShowsTheStoredSettingOnEntry()
        {
            MenuScene.Build();
            UIImageWidget image = GameObject.Find(MenuActionHub.ReminderToggleImage).GetComponent<UIImageWidget>();
            ProgressStore.SetRemindersEnabled(false);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            Assert.AreEqual(MenuActionHub.ImageOff, image.imageName);
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            ProgressStore.ResetProgress();
            ProgressStore.SetRemindersEnabled(true);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            Assert.AreEqual(MenuActionHub.ImageOn, image.imageName);
        }

        [Test]
        public void TheSubScreensPointTheSharedBackButtonBackAndTheBackKeyClicksIt()
        {
            MenuScene.Build();
            GameObject back = GameObject.Find(SharedBackButton.BackButtonName);
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            Assert.AreEqual(new Vector3(-250f, 700f, 0f), back.transform.localPosition, "parked where its tween starts");
            string[][] cases = {
                new[] {ScreenIndex.Settings.ToString(), MenuActionHub.ActionSettingsBack, ScreenIndex.MainMenu.ToString()},
                new[] {ScreenIndex.Info.ToString(), MenuActionHub.ActionInfoBack, ScreenIndex.Settings.ToString()}};
            foreach (string[] c in cases)
            {
                AppBootstrap.SetScreen(int.Parse(c[0]));
                Assert.AreEqual(c[1], back.GetComponent<MenuActionHub>().actionName);
                Assert.IsTrue(MenuFixture.Interactive(SharedBackButton.BackButtonName));
                Assert.IsTrue(SharedBackButton.IconA.enabled && !SharedBackButton.IconB.enabled, "the back icon");
                EngineHost.StepFrames(30);
                Assert.AreEqual(new Vector3(-250f, 500f, 0f), back.transform.localPosition, "slid in");
                MenuFixture.TapKey(ScreenController.BackKey);
                Assert.AreEqual(int.Parse(c[2]), AppBootstrap.GetCurrentScreen(), "back from " + c[0]);
            }
        }

        [Test]
        public void TheInformationPageSendsTheDecorationAwayAndBringsItBack()
        {
            MenuScene.Build();
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            AppBootstrap.SetScreen(ScreenIndex.Info);
            Assert.AreEqual(ScreenController.HiddenPosition, MainMenuScreen.DecorObject.transform.localPosition);
            Assert.IsFalse(GameObject.Find(InfoScreen.InfoHiddenLabelName).GetComponent<UITextWidget>().enabled);
            Assert.IsTrue(GameObject.Find(InfoScreen.InfoImageName).GetComponent<UIImageWidget>().enabled);
            UIPositionTween scroll = GameObject.Find(InfoScreen.InfoScrollName).GetComponent<UIPositionTween>();
            Assert.AreEqual(InfoScreen.ScrollArrivalSeconds, scroll.durationSeconds);
            AppBootstrap.SetScreen(ScreenIndex.Settings);
            Assert.AreEqual(new Vector3(0f, -200f, 0f), MainMenuScreen.DecorObject.transform.localPosition, "the tween's end");
            Assert.AreEqual(InfoScreen.ScrollLeavingSeconds, scroll.durationSeconds);
            Assert.IsFalse(GameObject.Find(InfoScreen.InfoImageName).GetComponent<UIImageWidget>().enabled);
        }
    }
}
