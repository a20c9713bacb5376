// The mode-group, mode, details and level selection screens on the engine: the groups' slots,
// the daily mark, the details' typing and picture, the decoration's way back, the levels packed
// into the middle slots with their best scores, and the units toggle of the distance mode.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class SelectionScreensTests
    {
        static void StepSeconds(double seconds)
        {
            RoundScreensScene.StepSeconds(seconds);
        }

        static UITextWidget Text(string name)
        {
            return GameObject.Find(name).GetComponent<UITextWidget>();
        }

        static UIImageWidget Image(string name)
        {
            return GameObject.Find(name).GetComponent<UIImageWidget>();
        }

        [Test]
        public void TheGroupScreenShowsTheThreeGroupsInTheFirstSlotsAndLocalizesOnce()
        {
            SelectionScene.Build();
            SelectionScene.UseTexts("ScreenGroupsTitle = Groups\nGroupMaps = Maps\n");
            AppBootstrap.SetScreen(ScreenIndex.ModeGroups);
            Assert.AreEqual(SelectionTitle.TitlePrefix + "Groups" + SelectionTitle.TitleSuffix, Text(ModeGroupScreen.GroupsTitleName).text);
            Assert.AreEqual("Maps", Text(ModeGroupScreen.GroupLabelPrefix + "0").text);
            Assert.AreEqual(GameData.GroupNameKeys[2], Text(ModeGroupScreen.GroupLabelPrefix + "2").text);
            Assert.IsNull(GameObject.Find(ModeGroupScreen.GroupSlotPrefix + "3"), "slots 3 and 4 are hidden");
            Assert.IsNull(GameObject.Find(ModeGroupScreen.GroupSlotPrefix + "4"));
            Assert.IsTrue(MenuFixture.Interactive(ModeGroupScreen.GroupSlotPrefix + "2"));
            StepSeconds(1.0);
            Assert.AreEqual(new Vector3(0f, -240f, 0f), GameObject.Find(ModeGroupScreen.GroupSlotPrefix + "2").transform.localPosition);

            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.IsFalse(MenuFixture.Interactive(ModeGroupScreen.GroupSlotPrefix + "0"));
            Text(ModeGroupScreen.GroupsTitleName).text = "changed";
            AppBootstrap.SetScreen(ScreenIndex.ModeGroups);
            Assert.AreEqual("changed", Text(ModeGroupScreen.GroupsTitleName).text, "localized once a run");
        }

        [Test]
        public void AModeTitleShowsItsIconOnlyWithAFontThatDrawsIt()
        {
            string icon = SelectionTitle.IconOpen + GameData.ModeIconNames[0] + SelectionTitle.IconClose;
            LanguageHelper.CurrentFont = new GameObject("font").AddComponent<UITextFont>();
            Assert.AreEqual(GameData.ModeNameKeys[0], SelectionTitle.ModeTitle(0), "no symbol: no icon name in the title");
            LanguageHelper.CurrentFont.DefineSymbol(icon, GameData.ModeIconNames[0]);
            Assert.AreEqual(icon + GameData.ModeNameKeys[0], SelectionTitle.ModeTitle(0));
            LanguageHelper.CurrentFont = null;
            Assert.AreEqual(GameData.ModeNameKeys[0], SelectionTitle.ModeTitle(0));
        }

        [Test]
        public void TheBackButtonLeavesWithTheGroupsOnlyTowardsTheMainMenu()
        {
            SelectionScene.Build();
            UIPositionTween back = GameObject.Find(SharedBackButton.BackButtonName).GetComponent<UIPositionTween>();
            AppBootstrap.SetScreen(ScreenIndex.ModeGroups);
            StepSeconds(1.0);
            Assert.AreEqual(Vector3.zero, back.CurrentValue, "in with the groups");
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            AppBootstrap.SetScreen(ScreenIndex.ModeGroups);
            StepSeconds(1.0);
            Assert.AreEqual(Vector3.zero, back.CurrentValue, "it stays on the way to the modes");
            AppBootstrap.SetScreen(ScreenIndex.MainMenu);
            StepSeconds(1.0);
            Assert.AreEqual(new Vector3(-400f, 0f, 0f), back.CurrentValue, "out towards the main menu");
        }

        [Test]
        public void TheDailyMarkShowsInGroupZeroOpenBeforeTodaysRoundAndDoneAfterIt()
        {
            SelectionScene.Build();
            SelectionScene.UseTexts("ScreenDailyHint = Today!\n");
            GameData.CurrentGroup = 1;
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.IsFalse(Text(ModeSelectScreen.DailyLabelName).enabled, "groups 1 and 2 have no daily round");
            Assert.IsFalse(Image(ModeSelectScreen.DailyMarkName).enabled);
            Assert.AreEqual(GameData.ModeNameKeys[5], Text(ModeSelectScreen.ModeLabelPrefix + "1").text, "mode 1 x 4 + 1");
            Assert.AreEqual(GameData.ModeIconNames[7], Image(ModeSelectScreen.ModeIconPrefix + "3").imageName);
            Assert.AreEqual("TileBack1", Image(ModeSelectScreen.TileName(0) + ModeSelectScreen.TileBackSuffix).imageName);

            GameData.CurrentGroup = 0;
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.IsTrue(Text(ModeSelectScreen.DailyLabelName).enabled);
            Assert.AreEqual("Today!", Text(ModeSelectScreen.DailyLabelName).text);
            Assert.AreEqual(DailyMarkLook.DailyOpenImage, Image(ModeSelectScreen.DailyMarkName).imageName);
            Assert.AreEqual(new Vector3(20f, 14f, 1f), GameObject.Find(ModeSelectScreen.DailyMarkName).transform.localScale);

            ProgressStore.MarkDailyPlayedToday();
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.AreEqual("", Text(ModeSelectScreen.DailyLabelName).text, "no hint once played");
            Assert.AreEqual(DailyMarkLook.DailyDoneImage, Image(ModeSelectScreen.DailyMarkName).imageName);
            Assert.AreEqual(17.5f, GameObject.Find(ModeSelectScreen.DailyMarkName).transform.localScale.y);
        }

        [Test]
        public void AtSixtyFramesASecondTheDescriptionTypesThirtyCharactersASecondWithAClickEverySecondStep()
        {
            SelectionScene.Build();
            string description = "Find each country on the map before the time runs out, ten seconds a question.";
            SelectionScene.UseTexts(GameData.ModeDescriptionKeys[0] + " = " + description + "\n");
            GameData.CurrentGroup = 0;
            GameData.CurrentMode = 0;
            AppBootstrap.SetScreen(ScreenIndex.ModeDetails);
            UITextWidget label = Text(ModeDetailsScreen.DescriptionLabelName);
            AudioSource holder = MenuFixture.HolderSource();
            Assert.AreEqual("", label.text);
            EngineHost.StepFrames(2);
            Assert.AreEqual("", label.text, "the first step shows the empty text");
            Assert.AreEqual(-1, MenuFixture.ClipIndex(holder), "no click on the first step");
            EngineHost.StepFrames(2);
            Assert.AreEqual(description.Substring(0, 1), label.text);
            int click = MenuFixture.ClipIndex(holder);
            Assert.IsTrue(click == 11 || click == 12, "a click on the second step: " + click);
            EngineHost.StepFrames(56);
            Assert.AreEqual(description.Substring(0, 29), label.text, "30 steps in a second");
            StepSeconds(3.0);
            Assert.AreEqual(description, label.text, "typing ends on the whole text");
            Assert.IsNull(GameObject.Find(ModeDetailsScreen.PictureWidgetName).GetComponent<UITextureWidget>().texture,
                          "no picture resource leaves the widget empty");

            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            AppBootstrap.SetScreen(ScreenIndex.ModeDetails);
            Assert.AreEqual("", label.text, "typed again from the start on a new entry");
        }

        [Test]
        public void GoingBackToTheModesBringsTheDecorationBackAndGoingOnKeepsItHidden()
        {
            SelectionScene.Build();
            GameObject decoration = GameObject.Find(MainMenuScreen.DecorName);
            Vector3 home = decoration.GetComponent<UIPositionTween>().endValue;
            AppBootstrap.SetScreen(ScreenIndex.ModeDetails);
            Assert.AreEqual(ScreenController.HiddenPosition, decoration.transform.localPosition);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.AreEqual(home, decoration.transform.localPosition, "back towards the menu");
            Assert.AreEqual(decoration.transform, GameObject.Find(MainMenuScreen.CharacterName).transform.parent,
                            "the character rides with the decoration");

            AppBootstrap.SetScreen(ScreenIndex.ModeDetails);
            AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
            Assert.AreEqual(ScreenController.HiddenPosition, decoration.transform.localPosition, "on to the levels");
        }

        [Test]
        public void ModesWithThreeFourAndFiveLevelsUseTheMiddleSlotsAndTheOthersHide()
        {
            SelectionScene.Build();
            object[][] cases = {
                new object[] {2, new[] {1, 2, 3, -1, -1, -1}}, new object[] {7, new[] {1, 2, 3, -1, -1, -1}},
                new object[] {9, new[] {1, 2, 3, 4, -1, -1}}, new object[] {6, new[] {0, 1, 2, 3, 4, -1}},
                new object[] {0, new[] {0, 1, 2, 3, 4, 5}}
            };
            foreach (object[] c in cases)
            {
                GameData.CurrentMode = (int)c[0];
                GameData.CurrentGroup = GameData.CurrentMode / GameData.ModesPerGroup;
                AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
                StepSeconds(1.0);
                int[] slots = (int[])c[1];
                for (int level = 0; level < GameData.LevelCount; ++level)
                {
                    string name = LevelSelectScreen.LevelObjectName(level, LevelSelectScreen.LevelButtonSuffix);
                    GameObject button = LevelSelectScreen.Instance.levelButtons[level];
                    string what = "mode " + c[0] + " level " + level;
                    if (slots[level] < 0)
                    {
                        Assert.IsFalse(button.activeSelf, what);
                        continue;
                    }
                    Assert.IsTrue(button.activeSelf, what);
                    Assert.IsTrue(MenuFixture.Interactive(name), what);
                    Assert.AreEqual(SelectionScene.SlotPosition(slots[level]), button.transform.localPosition, what);
                    Assert.AreNear(SelectionScene.SlotAngles(slots[level]).z, button.transform.localEulerAngles.z, 0.01, what);
                }
                AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
                foreach (GameObject button in LevelSelectScreen.Instance.levelButtons)
                    Assert.IsTrue(button.activeSelf && !button.GetComponent<UIActionButton>().IsInteractive(),
                                  "all active and off after leaving");
            }
        }

        [Test]
        public void ALevelNeverPlayedShowsNeitherBadgeNorBestScore()
        {
            SelectionScene.Build();
            SelectionScene.UseTexts("ScreenLevelBest = Best: %n\n");
            GameData.CurrentMode = 0;
            ProgressStore.BestScores[0][1] = 12;
            AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
            Assert.IsFalse(Image(LevelSelectScreen.LevelObjectName(0, LevelSelectScreen.LevelBadgeSuffix)).enabled);
            Assert.IsFalse(Text(LevelSelectScreen.LevelObjectName(0, LevelSelectScreen.LevelBestSuffix)).enabled);
            Assert.IsTrue(Image(LevelSelectScreen.LevelObjectName(1, LevelSelectScreen.LevelBadgeSuffix)).enabled);
            UITextWidget best = Text(LevelSelectScreen.LevelObjectName(1, LevelSelectScreen.LevelBestSuffix));
            Assert.IsTrue(best.enabled);
            Assert.AreEqual("Best: 12", best.text);
            Assert.AreEqual(GameData.LevelNames[0][1], Text(LevelSelectScreen.LevelObjectName(1, LevelSelectScreen.LevelNameSuffix)).text);
        }

        [Test]
        public void TheUnitsToggleShowsOnlyInTheDistanceModeWithTheStoredSetting()
        {
            SelectionScene.Build();
            GameObject units = GameObject.Find(LevelSelectScreen.UnitsButtonName);
            object[][] cases = {new object[] {8, false}, new object[] {8, true}, new object[] {0, true}, new object[] {9, false}};
            foreach (object[] c in cases)
            {
                GameData.CurrentMode = (int)c[0];
                ProgressStore.SetUseMetricUnits((bool)c[1]);
                AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
                bool distance = GameData.CurrentMode == 8;
                Assert.AreEqual(distance ? LevelSelectScreen.UnitsButtonPosition : ScreenController.HiddenPosition,
                                units.transform.localPosition, "mode " + c[0]);
                Assert.AreEqual(distance, units.GetComponent<UIActionButton>().enabled);
                if (distance)
                    Assert.AreEqual((bool)c[1] ? MenuActionHub.ImageOn : MenuActionHub.ImageOff,
                                    Image(MenuActionHub.UnitsToggleImage).imageName);
                AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            }
        }
    }
}
