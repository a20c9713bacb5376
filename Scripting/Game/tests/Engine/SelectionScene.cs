// The selection and results screens' objects built in code under the fixture's panel, with the
// names the screens look for, beside the main menu's objects; a bootstrap whose slots hold the
// given controllers; and string tables with the screens' texts.
using System;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace GameEngineTests
{
    static class SelectionScene
    {
        public const string CharacterFile = "ResultsCharacterSkeleton";
        public const string CharacterText = "bone body - 0 0 0\nslot torso body White 40 60\n" +
                                            "animation win 1\nkey body 0 0 0 0\nkey body 1 0 10 0\n" +
                                            "animation lose 1\nkey body 0 0 0 0\nkey body 1 0 -10 0\n";
        /// The level buttons' places in the scene: a row, each turned a little more.
        public static Vector3 SlotPosition(int slot)
        {
            return new Vector3(-250f + 100f * slot, 40f, 0f);
        }

        public static Vector3 SlotAngles(int slot)
        {
            return new Vector3(0f, 0f, 5f * slot);
        }

        static UIRotationTween Turn(GameObject go, Vector3 to)
        {
            UIRotationTween turn = go.AddComponent<UIRotationTween>();
            turn.startValue = new Vector3(0f, 0f, 30f);
            turn.endValue = to;
            turn.durationSeconds = 0.4f;
            turn.enabled = false;
            return turn;
        }

        static GameObject SlidingButton(string name, string action, GameObject parent, Vector3 to, Vector3 angles)
        {
            GameObject button = MenuFixture.Button(name, action, parent);
            button.transform.localPosition = to;
            button.transform.localEulerAngles = angles;
            RoundScreensScene.Slide(button, new Vector3(to.x, -900f, 0f), to);
            Turn(button, angles);
            return button;
        }

        static string N(int number)
        {
            return NumberedText.Decimal(number);
        }

        public static void BuildGroups()
        {
            GameObject root = MenuFixture.Make(ModeGroupScreen.GroupsRootName);
            MenuFixture.Label(ModeGroupScreen.GroupsTitleName, root);
            MenuFixture.Label(ModeGroupScreen.GroupsCaptionName, root);
            for (int slot = 0; slot < ModeGroupScreen.SlotCount; ++slot)
            {
                GameObject button = SlidingButton(ModeGroupScreen.GroupSlotPrefix + N(slot), MenuActionHub.ActionPrefixGroup + N(slot),
                                                  root, new Vector3(0f, -120f * slot, 0f), Vector3.zero);
                if (slot < GameData.GroupCount)
                    MenuFixture.Label(ModeGroupScreen.GroupLabelPrefix + N(slot), button);
            }
            RoundScreensScene.Sliding(ModeGroupScreen.GroupsPanelName, root);
        }

        public static void BuildModes()
        {
            GameObject root = MenuFixture.Make(ModeSelectScreen.ModesRootName);
            MenuFixture.Label(ModeSelectScreen.ModesTitleName, root);
            MenuFixture.Label(ModeSelectScreen.DailyLabelName, root);
            MenuFixture.Label(ModeSelectScreen.ModesCaptionName, root);
            for (int position = 0; position < GameData.ModesPerGroup; ++position)
            {
                GameObject tile = SlidingButton(ModeSelectScreen.TileName(position), MenuActionHub.ActionPrefixMode + N(position),
                                                root, new Vector3(0f, -120f * position, 0f), Vector3.zero);
                MenuFixture.Label(ModeSelectScreen.ModeLabelPrefix + N(position), tile);
                MenuFixture.Image(ModeSelectScreen.ModeIconPrefix + N(position), tile);
                MenuFixture.Image(ModeSelectScreen.TileName(position) + ModeSelectScreen.TileBackSuffix, tile);
            }
            MenuFixture.Image(ModeSelectScreen.DailyMarkName, root).transform.localScale = new Vector3(20f, 1f, 1f);
            RoundScreensScene.Sliding(ModeSelectScreen.ModesPanelName, root);
        }

        public static void BuildDetails()
        {
            GameObject root = MenuFixture.Make(ModeDetailsScreen.DetailsRootName);
            MenuFixture.Label(ModeDetailsScreen.DetailsTitleName, root);
            MenuFixture.Label(ModeDetailsScreen.SummaryLabelName, root);
            MenuFixture.Label(ModeDetailsScreen.DescriptionLabelName, root);
            MenuFixture.Make(ModeDetailsScreen.PictureWidgetName, root).AddComponent<UITextureWidget>();
            MenuFixture.Image(ModeDetailsScreen.DetailsTintImageName, root);
            GameObject play = MenuFixture.Button(ModeDetailsScreen.DetailsDefaultName, MenuActionHub.ActionPlayMode, root);
            MenuFixture.Label(ModeDetailsScreen.PlayLabelName, play);
            MenuFixture.Image(ModeDetailsScreen.PlayIconName, play);
            RoundScreensScene.Sliding(ModeDetailsScreen.DetailsPanelAName, root);
            RoundScreensScene.Sliding(ModeDetailsScreen.DetailsPanelBName, root);
        }

        public static void BuildLevels()
        {
            GameObject root = MenuFixture.Make(LevelSelectScreen.LevelsRootName);
            MenuFixture.Label(LevelSelectScreen.LevelsLabelAName, root);
            MenuFixture.Label(LevelSelectScreen.LevelsLabelBName, root);
            MenuFixture.Label(LevelSelectScreen.LevelsTitleName, root);
            for (int level = 0; level < GameData.LevelCount; ++level)
            {
                GameObject button = SlidingButton(LevelSelectScreen.LevelObjectName(level, LevelSelectScreen.LevelButtonSuffix),
                                                  MenuActionHub.ActionPrefixLevel + N(level), root, SlotPosition(level),
                                                  SlotAngles(level));
                MenuFixture.Label(LevelSelectScreen.LevelObjectName(level, LevelSelectScreen.LevelNameSuffix), button);
                MenuFixture.Image(LevelSelectScreen.LevelObjectName(level, LevelSelectScreen.LevelBadgeSuffix), button);
                MenuFixture.Label(LevelSelectScreen.LevelObjectName(level, LevelSelectScreen.LevelBestSuffix), button);
            }
            RoundScreensScene.Fade(MenuFixture.Make(LevelSelectScreen.LevelsBackdropName, root)).transform.localScale =
                new Vector3(1f, 3f, 1f);
            MenuFixture.Image(LevelSelectScreen.LevelsTintImageName, root);
            MenuFixture.Image(LevelSelectScreen.LevelsAccentImageName, root);
            GameObject units = MenuFixture.Button(LevelSelectScreen.UnitsButtonName, MenuActionHub.ActionToggleUnits, root);
            MenuFixture.Image(MenuActionHub.UnitsToggleImage, units);
            RoundScreensScene.Sliding(LevelSelectScreen.LevelsPanelAName, root);
            RoundScreensScene.Sliding(LevelSelectScreen.LevelsPanelBName, root);
        }

        static TextAsset Text(string name, string text)
        {
            Assert.IsTrue(EngineHost.CreateTextAsset(name, text, false));
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
                if (found.name == name)
                    return (TextAsset)found;
            Assert.Fail("the text asset " + name + " was not made");
            return null;
        }

        public static void BuildResults()
        {
            GameObject overlay = MenuFixture.Make(ResultsScreen.ResultsOverlayName);
            overlay.transform.localPosition = new Vector3(0f, 5000f, 0f);
            GameObject root = MenuFixture.Make(ResultsScreen.ResultsRootName, overlay);
            GameObject card = MenuFixture.Make(ResultsScreen.ResultsCardName, root);
            RoundScreensScene.Slide(card, new Vector3(0f, 900f, 0f), Vector3.zero);
            GameObject score = MenuFixture.Label(ResultsScreen.ScoreLabelName, card).gameObject;
            score.AddComponent<AudioSource>();
            UIScaleTween pop = score.AddComponent<UIScaleTween>();
            pop.startValue = Vector3.one;
            pop.endValue = new Vector3(1.5f, 1.5f, 1f);
            pop.enabled = false;
            foreach (string name in new[] {ResultsScreen.BestLabelName, ResultsScreen.VerdictLabelName, ResultsScreen.ResultsHeaderName})
                MenuFixture.Label(name, card);
            GameObject emblem = MenuFixture.Image(ResultsScreen.EmblemName, card).gameObject;
            UIScaleTween grow = emblem.AddComponent<UIScaleTween>();
            grow.startValue = Vector3.zero;
            grow.endValue = Vector3.one;
            grow.enabled = false;
            RoundScreensScene.Sliding(ResultsScreen.ResultsPanelAName, root);
            RoundScreensScene.Sliding(ResultsScreen.ResultsPanelBName, root);
            RoundScreensScene.Fade(MenuFixture.Make(ResultsScreen.ResultsBackdropName, root));
            GameObject bar = RoundScreensScene.Sliding(ResultsScreen.ResultsBarName, root);
            string[] buttons = {ResultsScreen.ResultsButtonAName, ResultsScreen.ResultsButtonBName,
                                ResultsScreen.ResultsBackTargetName, ResultsScreen.ResultsShareName};
            string[] actions = {MenuActionHub.ActionReplay, MenuActionHub.ActionResultsNext,
                                MenuActionHub.ActionResultsToModes, MenuActionHub.ActionShare};
            for (int i = 0; i < buttons.Length; ++i)
                MenuFixture.Button(buttons[i], actions[i], bar).transform.localPosition = new Vector3(0f, -50f, 0f);
            foreach (string name in new[] {ResultsScreen.ResultsLabelAName, ResultsScreen.ResultsLabelBName, ResultsScreen.ResultsLabelCName})
                MenuFixture.Label(name, bar);
            GameObject character = MenuFixture.Make(ResultsScreen.ResultsCharacterName, root);
            character.SetActive(false);
            character.AddComponent<AudioSource>();
            SkeletonAnimator skeleton = character.AddComponent<SkeletonAnimator>();
            skeleton.skeletonFile = Text(CharacterFile, CharacterText);
            skeleton.enabled = false;
            character.SetActive(true);
            MenuFixture.Make(ResultsScreen.CelebrationParticlesName, root).AddComponent<ParticleSystem>();
        }

        /// English texts for the keys the tests read, as the shown language.
        public static void UseTexts(string texts)
        {
            Assert.IsTrue(EngineHost.CreateTextAsset(UIStringTable.DefaultLanguageName, texts, true));
            UIStringTable.Shared.activeLanguage = UIStringTable.DefaultLanguageName;
        }

        /// The main menu and every selection screen's objects, the shared back button, and a
        /// bootstrap whose slots hold the menus' and the selection screens' controllers.
        public static GameObject Build()
        {
            MenuScene.BuildMainMenu();
            RoundScreensScene.BackButton();
            BuildGroups();
            BuildModes();
            BuildDetails();
            BuildLevels();
            return RoundScreensScene.Bootstrap(typeof(MainMenuScreen), null, null, typeof(ModeGroupScreen), typeof(ModeSelectScreen),
                                               typeof(ModeDetailsScreen), typeof(LevelSelectScreen), typeof(LoadingProbe));
        }
    }

    public class LoadingProbe : ScreenProbe
    {
    }
}
