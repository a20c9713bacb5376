// The results screen on the engine: the count-up with its ticks and the best text following it,
// a round of 0 (lose animation, no emblem or particles, a lose voice), the daily layout, the
// menu backdrop on the way back, and the rating question once an installation.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class ResultsScreenTests
    {
        [System.Runtime.InteropServices.DllImport("__Internal")] static extern int GameEngineTest_VisibleAlertCount();

        static GameObject Build()
        {
            MenuScene.BuildMainMenu();
            SelectionScene.BuildResults();
            return RoundScreensScene.Bootstrap(typeof(MainMenuScreen), null, null, null, typeof(ModesProbe), null, typeof(SelectionProbe),
                                               typeof(LoadingProbe), typeof(RoundProbe), null, typeof(ResultsScreen));
        }

        static ResultsScreen Show(int score, int best)
        {
            ResultsScreen results = ResultsScreen.Instance;
            results.shownScore = score;
            results.shownBest = best;
            AppBootstrap.SetScreen(ScreenIndex.Results);
            return results;
        }

        static UITextWidget Text(string name)
        {
            return GameObject.Find(name).GetComponent<UITextWidget>();
        }

        [Test]
        public void TheScoreCountsUpWithRisingTicksAndTheBestTextFollowsItPastTheBest()
        {
            Build();
            SelectionScene.UseTexts("ResultsBest = Best: %n\nResultsWin = Well done!\n");
            GameData.CurrentMode = 0;
            Show(6, 3);
            UITextWidget score = Text(ResultsScreen.ScoreLabelName), best = Text(ResultsScreen.BestLabelName);
            AudioSource tick = score.GetComponent<AudioSource>();
            Assert.AreEqual("0", score.text);
            Assert.AreEqual("Best: 3", best.text);
            Assert.AreEqual("Well done!", Text(ResultsScreen.VerdictLabelName).text);
            SkeletonAnimator character = GameObject.Find(ResultsScreen.ResultsCharacterName).GetComponent<SkeletonAnimator>();
            Assert.AreEqual(ResultsScreen.WinAnimation, character.AnimationState.GetCurrent(0).AnimationName);
            Assert.AreEqual(0f, character.AnimationState.TimeScale, "holding the first pose");
            Assert.AreEqual(ResultsScreen.EnterSound, MenuFixture.ClipIndex(character.GetComponent<AudioSource>()));
            Assert.AreEqual(Vector3.zero, GameObject.Find(ResultsScreen.EmblemName).transform.localScale);

            EngineHost.StepFrames(21);
            Assert.AreEqual("0", score.text, "not before 0.35 s");
            EngineHost.StepFrames(1);
            Assert.AreEqual("1", score.text);
            Assert.AreEqual(ResultsScreen.TickSound, MenuFixture.ClipIndex(tick));
            Assert.AreEqual((float)(0.3 + 0.7 / 6), tick.pitch);
            float lastPitch = tick.pitch;
            string lastText = "1";
            for (int frame = 0; frame < 200 && score.text != "6"; ++frame)
            {
                EngineHost.StepFrames(1);
                if (score.text == lastText)
                    continue;
                Assert.AreEqual(int.Parse(lastText) + 1, int.Parse(score.text), "one step a frame at most");
                Assert.IsTrue(tick.pitch > lastPitch);
                Assert.AreEqual(int.Parse(score.text) > 3 ? "Best: " + score.text : "Best: 3", best.text);
                lastText = score.text;
                lastPitch = tick.pitch;
            }
            Assert.AreEqual("6", score.text);
            Assert.AreEqual(1f, tick.pitch, "the last tick");
            EngineHost.StepFrames(1);
            Assert.AreEqual(ResultsScreen.CountDoneSound, MenuFixture.ClipIndex(tick), "the count's end");
            RoundScreensScene.StepSeconds(0.3);
            Assert.AreEqual(1f, character.AnimationState.TimeScale, "the verdict plays");
            RoundScreensScene.StepSeconds(0.8);
            int voice = MenuFixture.ClipIndex(character.GetComponent<AudioSource>());
            Assert.IsTrue(voice >= 14 && voice <= 21, "a win voice: " + voice);
            Assert.IsTrue(GameObject.Find(ResultsScreen.CelebrationParticlesName).GetComponent<ParticleSystem>().isPlaying);
        }

        [Test]
        public void ARoundOfZeroShowsTheLoseAnimationNoEmblemAndALoseVoice()
        {
            Build();
            SelectionScene.UseTexts("ResultsLose = Try again!\n");
            for (int run = 0; run < 4; ++run)
            {
                Show(0, 5);
                SkeletonAnimator character = GameObject.Find(ResultsScreen.ResultsCharacterName).GetComponent<SkeletonAnimator>();
                Assert.AreEqual(ResultsScreen.LoseAnimation, character.AnimationState.GetCurrent(0).AnimationName);
                Assert.AreEqual("Try again!", Text(ResultsScreen.VerdictLabelName).text);
                EngineHost.StepFrames(22);
                Assert.IsTrue(ResultsScreen.Instance.countUp.countDone, "done on the first frame after 0.35 s");
                RoundScreensScene.StepSeconds(2.5);
                int voice = MenuFixture.ClipIndex(character.GetComponent<AudioSource>());
                Assert.IsTrue(voice >= 23 && voice <= 26, "a lose voice: " + voice);
                Assert.AreEqual(Vector3.zero, GameObject.Find(ResultsScreen.EmblemName).transform.localScale, "no emblem");
                Assert.IsFalse(GameObject.Find(ResultsScreen.CelebrationParticlesName).GetComponent<ParticleSystem>().isPlaying);
                Assert.AreEqual(0f, GameObject.Find(ResultsScreen.EmblemName).transform.localEulerAngles.z, "it does not turn");
                AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
            }
        }

        [Test]
        public void TheDailyRoundOffersOneCentredButtonWithTheDailyTexts()
        {
            Build();
            SelectionScene.UseTexts("ResultsDailyBest = Solved: %n\nResultsBest = Best: %n\nResultsDailyHeader = Daily\n" +
                                    "ResultsHeader = Round\nResultsDailyNext = Modes\nResultsNext = Levels\n");
            object[][] cases = {
                new object[] {GameData.DailyMode, 8000f, 0f, "Solved: 4", "Daily", "Modes"},
                new object[] {1, -89.6f, 89.6f, "Best: 4", "Round", "Levels"}
            };
            foreach (object[] c in cases)
            {
                GameData.CurrentMode = (int)c[0];
                Show(1, 4);
                Assert.AreEqual((float)c[1], GameObject.Find(ResultsScreen.ResultsButtonAName).transform.localPosition.x);
                Assert.AreEqual((float)c[2], GameObject.Find(ResultsScreen.ResultsButtonBName).transform.localPosition.x);
                Assert.AreEqual(-50f, GameObject.Find(ResultsScreen.ResultsButtonBName).transform.localPosition.y, "only x moves");
                Assert.AreEqual((string)c[3], Text(ResultsScreen.BestLabelName).text);
                Assert.AreEqual((string)c[4], Text(ResultsScreen.ResultsHeaderName).text);
                Assert.AreEqual((string)c[5], Text(ResultsScreen.ResultsLabelBName).text);
                AppBootstrap.SetScreen(ScreenIndex.Loading);
            }
        }

        [Test]
        public void ReplayingKeepsTheMapAndEveryWayBackBringsTheMenuBackdrop()
        {
            Build();
            GameObject backdrop = GameObject.Find(MainMenuScreen.BackdropName);
            object[][] cases = {
                new object[] {ScreenIndex.Loading, false}, new object[] {ScreenIndex.ModeSelect, true},
                new object[] {ScreenIndex.LevelSelect, true}
            };
            foreach (object[] c in cases)
            {
                MainMenuScreen.SetMenuBackdropVisible(false);
                Show(3, 0);
                RoundScreensScene.StepSeconds(2.0);
                AppBootstrap.SetScreen((int)c[0]);
                Assert.AreEqual((bool)c[1], backdrop.activeSelf, "leaving for screen " + c[0]);
                Assert.IsTrue(GameObject.Find(ResultsScreen.ResultsCardName) != null, "the card leaves with its tween");
                RoundScreensScene.StepSeconds(1.0);
                Assert.IsNull(GameObject.Find(ResultsScreen.ResultsCardName), "deactivated once its tween ended");
                Assert.AreEqual(ScreenController.HiddenPosition, GameObject.Find(ResultsScreen.ResultsOverlayName).transform.localPosition);
            }
        }

        [Test]
        public void AQuickReturnToTheResultsKeepsTheCardShown()
        {
            Build();
            Show(3, 0);
            RoundScreensScene.StepSeconds(2.0);
            AppBootstrap.SetScreen(ScreenIndex.LevelSelect);
            EngineHost.StepFrames(2);
            Show(3, 0);
            RoundScreensScene.StepSeconds(2.0);
            Assert.IsNotNull(GameObject.Find(ResultsScreen.ResultsCardName), "the card stays after its entry tween ends");
            Assert.AreEqual(Vector3.zero, GameObject.Find(ResultsScreen.ResultsOverlayName).transform.localPosition);
        }

        [Test]
        public void TheRatingQuestionComesWhenAnInstallationsFirstResultsAreLeftAndNeverAgain()
        {
            Build();
            Assert.IsFalse(ProgressStore.IsRatingPromptShown());
            Show(2, 0);
            Assert.IsFalse(ProgressStore.IsRatingPromptShown(), "not while shown");
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.IsTrue(ProgressStore.IsRatingPromptShown());
            Assert.IsTrue(ResultsScreen.RatingAskedThisRun);
            Assert.AreEqual(1, GameEngineTest_VisibleAlertCount(), "the rating question");
            Show(2, 0);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.AreEqual(1, GameEngineTest_VisibleAlertCount(), "asked once");

            // A later run: the stored flag alone keeps the question away.
            ResultsScreen.RatingAskedThisRun = false;
            EngineHost.ReloadPreferences();
            ProgressStore.StartUp();
            Show(2, 0);
            AppBootstrap.SetScreen(ScreenIndex.ModeSelect);
            Assert.IsFalse(ResultsScreen.RatingAskedThisRun, "never in a second run");
            Assert.AreEqual(1, GameEngineTest_VisibleAlertCount());
        }
    }
}
