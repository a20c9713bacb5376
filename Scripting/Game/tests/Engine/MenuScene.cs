// The menu screens' objects built in code under the fixture's panel, with the names the screens
// look for: the main menu with its decorations and character, the settings, the information
// page, the pop-up and the shared back button; and a bootstrap carrying the four controllers and
// a round that is not shown.
using OrvelEngine;
using OrvelTesting;
using static GameEngineTests.RoundScreensScene;
using Object = OrvelEngine.Object;

namespace GameEngineTests
{
    static class MenuScene
    {
        public const string CharacterFile = "MenuCharacterSkeleton";
        public const string CharacterText = "bone body - 0 0 0\nbone head body 0 40 0\nslot torso body White 40 60\n" +
                                            "slot face head White 30 30\nanimation intro 2\nkey head 0 0 40 0\n" +
                                            "key head 1 0 44 10\nkey head 2 0 40 0\n";

        static TextAsset Text(string name, string text)
        {
            Assert.IsTrue(EngineHost.CreateTextAsset(name, text, false));
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
                if (found.name == name)
                    return (TextAsset)found;
            Assert.Fail("the text asset " + name + " was not made");
            return null;
        }

        public static void BuildMainMenu()
        {
            GameObject root = MenuFixture.Make(MainMenuScreen.MainRootName);
            root.transform.localPosition = new Vector3(0f, 50f, 0f);
            string[] buttons = {MainMenuScreen.PlayButtonName, MainMenuScreen.SettingsButtonName, MainMenuScreen.LinkButtonName};
            string[] actions = {MenuActionHub.ActionModeGroups, MenuActionHub.ActionSettings, MenuActionHub.ActionLinkA};
            for (int i = 0; i < buttons.Length; ++i)
            {
                GameObject button = MenuFixture.Button(buttons[i], actions[i], root);
                Slide(button, new Vector3(0f, -900f, 0f), new Vector3(0f, -100f * i, 0f));
                UIRotationTween turn = button.AddComponent<UIRotationTween>();
                turn.startValue = new Vector3(0f, 0f, 30f);
                turn.durationSeconds = 0.4f;
                turn.enabled = false;
                MenuFixture.Label(buttons[i] + "Label", button);
            }
            GameObject quit = MenuFixture.Button(MainMenuScreen.QuitButtonName, MenuActionHub.ActionQuit, root);
            quit.transform.localPosition = new Vector3(0f, -300f, 0f);
            MenuFixture.Label(MainMenuScreen.QuitButtonName + "Label", quit);
            Fade(MenuFixture.Make(MainMenuScreen.StretchBackdropName, root)).transform.localScale = new Vector3(1f, 2f, 1f);
            Slide(MenuFixture.Make(MainMenuScreen.CurtainName, root), Vector3.zero, new Vector3(0f, 2000f, 0f));
            Fade(MenuFixture.Make(MainMenuScreen.TitlePieceAName, root));
            MenuFixture.Make(MainMenuScreen.MenuSoundSourceName, root).AddComponent<AudioSource>();
            MenuFixture.Make(MainMenuScreen.WelcomeSoundSourceName, root).AddComponent<AudioSource>();
            GameObject character = MenuFixture.Make(MainMenuScreen.CharacterName, root);
            character.SetActive(false);
            character.AddComponent<AudioSource>();
            SkeletonAnimator skeleton = character.AddComponent<SkeletonAnimator>();
            skeleton.skeletonFile = Text(CharacterFile, CharacterText);
            skeleton.enabled = false;
            character.SetActive(true);

            GameObject backdrop = MenuFixture.Make(MainMenuScreen.BackdropName);
            backdrop.transform.localPosition = new Vector3(0f, 30f, 0f);
            UIScaleTween grow = MenuFixture.Make(MainMenuScreen.EmblemName, backdrop).AddComponent<UIScaleTween>();
            grow.startValue = Vector3.zero;
            grow.endValue = Vector3.one;
            grow.enabled = false;
            Slide(MenuFixture.Make(MainMenuScreen.DecorName), new Vector3(0f, -400f, 0f), new Vector3(0f, -200f, 0f));
            Slide(MenuFixture.Make(MainMenuScreen.RingName, backdrop), new Vector3(0f, 600f, 0f), Vector3.zero);
            GameObject group = MenuFixture.Make(MainMenuScreen.RingGroupName, backdrop);
            Fade(MenuFixture.Make("RingPart0", group));
            Fade(MenuFixture.Make("RingPart1", group));
            Fade(MenuFixture.Make(MainMenuScreen.SpinnerName, backdrop));
        }

        public static void BuildSettings()
        {
            GameObject root = MenuFixture.Make(SettingsScreen.SettingsRootName);
            for (int i = 1; i <= SettingsScreen.LabelCount; ++i)
                MenuFixture.Label(SettingsScreen.LabelPrefix + i, root);
            foreach (string name in new[] {SettingsScreen.MusicSliderName, SettingsScreen.SoundSliderName})
            {
                GameObject go = MenuFixture.Make(name, root);
                go.AddComponent<BoxCollider>().size = new Vector3(200f, 20f, 1f);
                UIValueSlider slider = go.AddComponent<UIValueSlider>();
                slider.changeMessage = name == SettingsScreen.MusicSliderName ? SettingsScreen.MusicChangeMessage
                                                                                 : SettingsScreen.SoundChangeMessage;
            }
            MenuFixture.Button(SettingsScreen.AchievementsButtonName, MenuActionHub.ActionAchievements, root);
            MenuFixture.Button(SettingsScreen.LeaderboardsButtonName, MenuActionHub.ActionLeaderboards, root);
            MenuFixture.Button(SettingsScreen.SettingsButtonAName, MenuActionHub.ActionInfo, root);
            MenuFixture.Button(SettingsScreen.SettingsButtonBName, MenuActionHub.ActionResetProgress, root);
            MenuFixture.Button(SettingsScreen.SettingsButtonCName, MenuActionHub.ActionLinkB, root);
            GameObject toggle = MenuFixture.Button(SettingsScreen.SettingsButtonDName, MenuActionHub.ActionToggleReminders, root);
            MenuFixture.Image(MenuActionHub.ReminderToggleImage, toggle);
            Sliding(SettingsScreen.SettingsPanelName, root);
            Sliding(SettingsScreen.SettingsFrameName, root);
            Fade(MenuFixture.Make(SettingsScreen.SettingsBackdropName, root));
        }

        public static void BuildInfo()
        {
            GameObject root = MenuFixture.Make(InfoScreen.InfoRootName);
            for (int i = 1; i <= 8; ++i)
                MenuFixture.Label(InfoScreen.LabelPrefix + i, root);
            GameObject linkB = MenuFixture.Button(InfoScreen.InfoButtonAName, MenuActionHub.ActionLinkB, root);
            MenuFixture.Label(InfoScreen.InfoButtonAName + InfoScreen.LinkLabelSuffix, linkB);
            GameObject linkC = MenuFixture.Button(InfoScreen.InfoButtonBName, MenuActionHub.ActionLinkC, root);
            MenuFixture.Label(InfoScreen.InfoButtonBName + InfoScreen.LinkLabelSuffix, linkC);
            MenuFixture.Button(InfoScreen.InfoButtonCName, MenuActionHub.ActionInert, root);
            MenuFixture.Label(InfoScreen.InfoHiddenLabelName, root);
            Sliding(InfoScreen.InfoPanelName, root);
            MenuFixture.Make(InfoScreen.InfoPictureName, root).AddComponent<UITextureWidget>();
            MenuFixture.Image(InfoScreen.InfoImageName, root);
            Fade(MenuFixture.Make(InfoScreen.InfoBackdropName, root));
            Sliding(InfoScreen.InfoScrollName, root);
        }

        public static void BuildPopup()
        {
            GameObject root = MenuFixture.Make(ConfirmPopup.PopupRootName);
            Sliding(ConfirmPopup.PopupPanelName, root);
            Fade(MenuFixture.Make(ConfirmPopup.PopupBackdropName, root));
            MenuFixture.Label(ConfirmPopup.PopupMessageName, root);
            MenuFixture.Button(ConfirmPopup.ConfirmButtonName, MenuActionHub.ActionConfirm, root);
            MenuFixture.Button(ConfirmPopup.CancelButtonName, MenuActionHub.ActionCancel, root);
            MenuFixture.Label(ConfirmPopup.ConfirmLabelName, root);
            MenuFixture.Label(ConfirmPopup.CancelLabelName, root);
        }

        /// The shared back button: hidden above the screen until a sub-screen slides it in.
        public static void BuildBackButton()
        {
            GameObject button = MenuFixture.Button(SharedBackButton.BackButtonName, "");
            Slide(button, new Vector3(-250f, 700f, 0f), new Vector3(-250f, 500f, 0f));
            MenuFixture.Image(SharedBackButton.BackIconAName, button);
            MenuFixture.Image(SharedBackButton.BackIconBName, button);
            MenuFixture.Label(SharedBackButton.BackLabelName, button);
            button.AddComponent<SharedBackButton>();
        }

        /// Every menu object, the shared back button, the sound and music players, and a bootstrap (with the progress
        /// store) whose slots 0, 1, 2 and 13 hold the menus; no screen is shown yet.
        public static GameObject Build()
        {
            MenuFixture.MakeSounds();
            GameObject music = new GameObject(MusicPlayer.MusicObjectName);
            music.SetActive(false);
            music.AddComponent<AudioSource>();
            music.AddComponent<MusicPlayer>().clips = new[] {GameEngineHost.SilentClip("menu music")};
            music.SetActive(true);
            BuildMainMenu();
            BuildSettings();
            BuildInfo();
            BuildPopup();
            BuildBackButton();
            GameObject bootstrap = new GameObject("Bootstrap");
            bootstrap.SetActive(false);
            bootstrap.AddComponent<ProgressStore>();
            System.Type[] slots = {typeof(MainMenuScreen), typeof(SettingsScreen), typeof(InfoScreen)};
            for (int slot = 0; slot < slots.Length; ++slot)
            {
                AppBootstrap.ScreenSlots[slot] = slots[slot].FullName;
                ((Behaviour)bootstrap.AddComponent(slots[slot])).enabled = false;
            }
            AppBootstrap.ScreenSlots[ScreenIndex.Popup] = typeof(ConfirmPopup).FullName;
            bootstrap.AddComponent<ConfirmPopup>().enabled = false;
            bootstrap.AddComponent<GameController>().enabled = false;
            bootstrap.AddComponent<AppBootstrap>();
            bootstrap.SetActive(true);
            EngineHost.StepFrames(1);
            return bootstrap;
        }
    }
}
