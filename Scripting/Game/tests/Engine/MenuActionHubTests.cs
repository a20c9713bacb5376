// The menu action hub on the engine: the table of actions (the screen each opens, its click
// and whether the button is usable afterwards), the selection numbers of the prefixed actions,
// the guards against repeated taps, unknown and malformed actions, and the daily mode's
// shortcut, the units toggle, the pause guard and the quit guard.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class MenuActionHubTests
    {
        const int NoSound = -1;
        const int Unchanged = AppBootstrap.NoScreen;

        struct Row
        {
            public string action;
            public int screen;
            public int sound;
            public bool usable;

            public Row(string action, int screen, int sound, bool usable)
            {
                this.action = action;
                this.screen = screen;
                this.sound = sound;
                this.usable = usable;
            }
        }

        static GameObject s_Button;

        static void Setup()
        {
            MenuScene.Build();
            s_Button = MenuFixture.Button("HubButton", "");
        }

        // Clicks the test button with the action from a known state: no screen shown, the
        // button usable, its source silent.
        static void Click(string action)
        {
            AppBootstrap.SetScreen(AppBootstrap.NoScreen);
            s_Button.GetComponent<MenuActionHub>().actionName = action;
            s_Button.GetComponent<UIActionButton>().SetInteractive(true);
            s_Button.GetComponent<AudioSource>().clip = null;
            s_Button.GetComponent<MenuActionHub>().OnClick();
        }

        static void Expect(Row row)
        {
            Click(row.action);
            Assert.AreEqual(row.screen, AppBootstrap.GetCurrentScreen(), row.action + ": screen");
            Assert.AreEqual(row.sound, MenuFixture.ClipIndex(s_Button.GetComponent<AudioSource>()), row.action + ": click");
            Assert.AreEqual(row.usable, MenuFixture.Interactive("HubButton"), row.action + ": usable afterwards");
        }

        [Test]
        public void EachActionOpensItsScreenWithItsClickAndLeavesTheButtonAsTheTableSays()
        {
            Setup();
            const int Forward = MenuActionHub.ForwardClickSound, Back = MenuActionHub.BackClickSound;
            GameData.CurrentMode = 9;
            Row[] rows = {
                new Row(MenuActionHub.ActionModeGroups, ScreenIndex.ModeGroups, Forward, false),
                new Row(MenuActionHub.ActionSettings, ScreenIndex.Settings, Forward, false),
                new Row(MenuActionHub.ActionSettingsBack, ScreenIndex.MainMenu, Back, false),
                new Row(MenuActionHub.ActionInfo, ScreenIndex.Info, Forward, false),
                new Row(MenuActionHub.ActionInfoBack, ScreenIndex.Settings, Back, false),
                new Row(MenuActionHub.ActionResetProgress, ScreenIndex.Popup, Forward, false),
                new Row(MenuActionHub.ActionInert, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionLinkA, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionLinkB, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionLinkC, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionAchievements, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionLeaderboards, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionGroupsBack, ScreenIndex.MainMenu, Back, false),
                new Row(MenuActionHub.ActionModesBack, ScreenIndex.ModeGroups, Back, false),
                new Row(MenuActionHub.ActionPlayMode, ScreenIndex.LevelSelect, Forward, false),
                new Row(MenuActionHub.ActionDetailsBack, ScreenIndex.ModeSelect, Back, false),
                new Row(MenuActionHub.ActionLevelsBack, ScreenIndex.ModeSelect, Back, false),
                new Row(MenuActionHub.ActionResume, ScreenIndex.Round, Forward, false),
                new Row(MenuActionHub.ActionRestart, ScreenIndex.Loading, Forward, false),
                new Row(MenuActionHub.ActionReplay, ScreenIndex.Loading, Forward, false),
                new Row(MenuActionHub.ActionResultsToModes, ScreenIndex.ModeSelect, Forward, false),
                new Row(MenuActionHub.ActionQuitRound, ScreenIndex.ModeSelect, Forward, false),
                new Row(MenuActionHub.ActionResultsNext, ScreenIndex.LevelSelect, Forward, false),
                new Row(MenuActionHub.ActionShare, Unchanged, Forward, true),
                new Row(MenuActionHub.ActionConfirmSlider, Unchanged, Forward, false),
                new Row(MenuActionHub.ActionPrefixAnswer + "2", Unchanged, Forward, false),
                new Row("NoSuchAction", Unchanged, NoSound, false),
            };
            foreach (Row row in rows)
                Expect(row);
            GameData.CurrentMode = GameData.DailyMode;
            Expect(new Row(MenuActionHub.ActionResultsNext, ScreenIndex.ModeSelect, Forward, false));
            Expect(new Row(MenuActionHub.ActionPlayMode, ScreenIndex.Loading, Forward, false));
        }

        [Test]
        public void PrefixedActionsSetTheSelectionFromTheirNumber()
        {
            Setup();
            Expect(new Row(MenuActionHub.ActionPrefixGroup + "2", ScreenIndex.ModeSelect, MenuActionHub.ForwardClickSound, false));
            Assert.AreEqual(2, GameData.CurrentGroup);
            Expect(new Row(MenuActionHub.ActionPrefixMode + "1", ScreenIndex.ModeDetails, MenuActionHub.ForwardClickSound, false));
            Assert.AreEqual(2 * GameData.ModesPerGroup + 1, GameData.CurrentMode);
            Expect(new Row(MenuActionHub.ActionPrefixLevel + "3", ScreenIndex.Loading, MenuActionHub.ForwardClickSound, false));
            Assert.AreEqual(3, GameData.CurrentLevel);
        }

        [Test]
        public void TheDailyModeGoesStraightToLoadingOnADayItWasPlayed()
        {
            Setup();
            GameData.CurrentGroup = 0;
            Expect(new Row(MenuActionHub.ActionPrefixMode + "3", ScreenIndex.ModeDetails, MenuActionHub.ForwardClickSound, false));
            ProgressStore.MarkDailyPlayedToday();
            Expect(new Row(MenuActionHub.ActionPrefixMode + "3", ScreenIndex.Loading, MenuActionHub.ForwardClickSound, false));
            GameData.CurrentGroup = 1;
            Expect(new Row(MenuActionHub.ActionPrefixMode + "3", ScreenIndex.ModeDetails, MenuActionHub.ForwardClickSound, false));
        }

        [Test]
        public void TwoTapsInOneFrameRunTheActionOnce()
        {
            Setup();
            GameData.CurrentGroup = 0;
            Click(MenuActionHub.ActionPrefixGroup + "1");
            s_Button.GetComponent<MenuActionHub>().actionName = MenuActionHub.ActionPrefixGroup + "2";
            s_Button.GetComponent<MenuActionHub>().OnClick();
            Assert.AreEqual(1, GameData.CurrentGroup, "the second tap finds the button off");

            int shows = 0;
            AppBootstrap.SetScreen(AppBootstrap.NoScreen);
            Click(MenuActionHub.ActionSettings);
            SettingsScreen settings = AppBootstrap.BootstrapInstance.GetComponent<SettingsScreen>();
            shows = settings.enabled ? 1 : 0;
            MenuActionHub.SimulateClick("HubButton");
            Assert.AreEqual(1, shows);
            Assert.IsTrue(settings.enabled, "the settings were not shown and hidden again");
        }

        [Test]
        public void APrefixedActionWithoutANumberIsLoggedAndLeavesTheButtonOff()
        {
            Setup();
            List<string> errors;
            using (LogRecorder log = new LogRecorder())
            {
                GameData.CurrentGroup = 0;
                Expect(new Row(MenuActionHub.ActionPrefixGroup + "two", Unchanged, NoSound, false));
                Expect(new Row(MenuActionHub.ActionPrefixLevel + "99999999999", Unchanged, NoSound, false));
                errors = log.errors;
            }
            Assert.AreEqual(0, GameData.CurrentGroup);
            Assert.AreEqual(2, errors.Count, string.Join(" | ", errors.ToArray()));
            Assert.IsTrue(errors[0].Contains(MenuActionHub.ActionPrefixGroup + "two"), errors[0]);
        }

        [Test]
        public void TheUnitsToggleWorksOnlyInTheDistanceModeAndAlwaysClicks()
        {
            Setup();
            UIImageWidget image = MenuFixture.Image(MenuActionHub.UnitsToggleImage);
            image.imageName = "before";
            Assert.IsTrue(ProgressStore.UseMetricUnits);
            GameData.CurrentMode = 2;
            Expect(new Row(MenuActionHub.ActionToggleUnits, Unchanged, MenuActionHub.ForwardClickSound, true));
            Assert.IsTrue(ProgressStore.UseMetricUnits, "outside the distance mode");
            Assert.AreEqual("before", image.imageName);
            GameData.CurrentMode = MenuActionHub.DistanceMode;
            Expect(new Row(MenuActionHub.ActionToggleUnits, Unchanged, MenuActionHub.ForwardClickSound, true));
            Assert.IsFalse(ProgressStore.UseMetricUnits);
            Assert.AreEqual(MenuActionHub.ImageOff, image.imageName);
            EngineHost.ReloadPreferences();
            Assert.AreEqual(0, ProgressStore.GetHashedInt(ProgressStore.KeyUseMetricUnits, 1), "stored");
        }

        [Test]
        public void TheRemindersToggleFlipsTheStoredSettingSilently()
        {
            Setup();
            Assert.IsTrue(ProgressStore.RemindersEnabled);
            Expect(new Row(MenuActionHub.ActionToggleReminders, Unchanged, NoSound, true));
            Assert.IsFalse(ProgressStore.RemindersEnabled);
            UIImageWidget image = GameObject.Find(MenuActionHub.ReminderToggleImage).GetComponent<UIImageWidget>();
            Assert.AreEqual(MenuActionHub.ImageOff, image.imageName);
            Expect(new Row(MenuActionHub.ActionToggleReminders, Unchanged, NoSound, true));
            Assert.IsTrue(ProgressStore.RemindersEnabled);
            Assert.AreEqual(MenuActionHub.ImageOn, image.imageName);
        }

        [Test]
        public void PauseWorksOnlyWhileAQuestionIsBuiltOrOpenAndOtherwiseOnlyReenablesTheButton()
        {
            Setup();
            GameController round = GameController.Instance;
            foreach (int step in new[] {0, 2, 4, 5})
            {
                round.Step = step;
                Expect(new Row(MenuActionHub.ActionPause, Unchanged, NoSound, true));
                Assert.IsFalse(round.Paused, "step " + step);
            }
            foreach (int step in new[] {MenuActionHub.QuestionStep, MenuActionHub.AnsweringStep})
            {
                round.Step = step;
                round.Paused = false;
                Expect(new Row(MenuActionHub.ActionPause, ScreenIndex.Pause, MenuActionHub.ForwardClickSound, false));
                Assert.IsTrue(round.Paused, "step " + step);
            }
        }

        [Test]
        public void TheRoundsActionsSetItsPauseAndItsAnswer()
        {
            Setup();
            GameController round = GameController.Instance;
            round.Paused = true;
            Expect(new Row(MenuActionHub.ActionResume, ScreenIndex.Round, MenuActionHub.ForwardClickSound, false));
            Assert.IsFalse(round.Paused);
            Expect(new Row(MenuActionHub.ActionQuitRound, ScreenIndex.ModeSelect, MenuActionHub.ForwardClickSound, false));
            Assert.IsTrue(round.Paused);
            Assert.IsTrue(MainMenuScreen.BackdropObject.activeSelf, "the menu backdrop is back");
            Expect(new Row(MenuActionHub.ActionReplay, ScreenIndex.Loading, MenuActionHub.ForwardClickSound, false));
            Assert.IsFalse(round.Paused);
            UIScaleTween pulse = s_Button.AddComponent<UIScaleTween>();
            pulse.enabled = false;
            Expect(new Row(MenuActionHub.ActionPrefixAnswer + "4", Unchanged, MenuActionHub.ForwardClickSound, false));
            Assert.AreEqual(4, round.SelectedAnswer);
            Assert.IsTrue(pulse.enabled && pulse.Direction == PlayDirection.Forward, "the button pulses");
        }

        [Test]
        public void ThisPlayerCannotQuitSoTheQuitActionDoesNothing()
        {
            Setup();
            Assert.AreEqual(8, (int)Application.platform);
            Assert.IsFalse(MenuActionHub.CanQuit());
            Expect(new Row(MenuActionHub.ActionQuit, Unchanged, NoSound, false));
        }

        [Test]
        public void TheConfirmAndCancelButtonsAnswerThePopup()
        {
            Setup();
            AppBootstrap.SetScreen(ScreenIndex.Popup);
            ConfirmPopup.SetMode(ConfirmPopup.ResetMode);
            Expect(new Row(MenuActionHub.ActionCancel, ScreenIndex.Settings, MenuActionHub.ForwardClickSound, false));
            Assert.AreEqual(MenuActionHub.BackClickSound, MenuFixture.ClipIndex(MenuFixture.HolderSource()), "the pop-up's own");
            ConfirmPopup.SetMode(ConfirmPopup.QuitMode);
            Expect(new Row(MenuActionHub.ActionCancel, ScreenIndex.MainMenu, MenuActionHub.ForwardClickSound, false));
            ConfirmPopup.SetMode(ConfirmPopup.ResetMode);
            Expect(new Row(MenuActionHub.ActionConfirm, ScreenIndex.Settings, MenuActionHub.ForwardClickSound, false));
            Assert.AreEqual(MenuActionHub.ForwardClickSound, MenuFixture.ClipIndex(MenuFixture.HolderSource()));
        }
    }
}
