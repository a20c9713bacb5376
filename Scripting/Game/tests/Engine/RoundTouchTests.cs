// A round in a choice mode played with touches: the shell's touch script taps the answer
// buttons, whose hub actions give the answer, until the third wrong answer ends the round.
using System;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class RoundTouchTests
    {
        const float ScreenWidth = 640f, ScreenHeight = 1136f;
        const int ClipCount = 27;

        /// Button i stands around the screen pixel (320, 200 + 120 i), counted from the bottom.
        static float ButtonRow(int i)
        {
            return 200f + 120f * i;
        }

        static void MakeTouchable(GameController controller)
        {
            GameObject eye = new GameObject("HudCamera");
            Camera camera = eye.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = camera.pixelHeight / 2f;
            eye.AddComponent<UICamera>();
            for (int i = 0; i < GameController.AnswerButtonCount; ++i)
            {
                GameObject button = controller.AnswerButtons[i];
                button.transform.position = new Vector3(0f, ButtonRow(i) - ScreenHeight / 2f, 10f);
                button.GetComponent<BoxCollider>().size = new Vector3(200f, 80f, 1f);
                button.AddComponent<MenuActionHub>().actionName = MenuActionHub.ActionPrefixAnswer + i;
            }
        }

        static void MakeSoundPlayer()
        {
            AudioClip[] clips = new AudioClip[ClipCount];
            for (int i = 0; i < ClipCount; ++i)
                clips[i] = GameEngineHost.SilentClip("round clip " + i);
            new GameObject(SoundPlayer.SoundHolderName).AddComponent<AudioSource>();
            GameObject go = new GameObject("Sounds");
            go.SetActive(false);
            go.AddComponent<SoundPlayer>().clips = clips;
            go.SetActive(true);
        }

        /// Taps answer button i: down in one frame, up in the next.
        static void Tap(int i)
        {
            int x = (int)(ScreenWidth / 2f / 2f), y = (int)((ScreenHeight - ButtonRow(i)) / 2f);
            EngineHost.PlayTouchScript("1 0 began " + x + " " + y + "\n2 0 ended " + x + " " + y + "\n");
            EngineHost.StepFrames(3);
        }

        [Test]
        public void TappedAnswersAreJudgedAndTheThirdWrongOneEndsTheRound()
        {
            GameEngineHost.UseTestSettings();
            MakeSoundPlayer();
            GameController controller = RoundFixture.StartRound(1, 5, RoundFixture.CityContent());
            MakeTouchable(controller);
            int questions = 0;
            bool[] right = {true, false, true, false, false};
            foreach (bool answer in right)
            {
                RoundFixture.StepUntil(() => controller.Step == 3, 60 * 60, "question " + questions);
                int c = ContentProvider.CorrectIndex;
                int score = controller.Score, lives = controller.Lives;
                Tap(answer ? c : (c + 1) % 4);
                Assert.AreEqual(4, controller.Step, "the tap answered question " + questions);
                Assert.AreEqual(answer ? score + 1 : score, controller.Score);
                Assert.AreEqual(answer ? lives : lives - 1, controller.Lives);
                ++questions;
                if (controller.Lives > 0)
                    RoundFixture.StepUntil(() => controller.Step == 1, 60 * 10, "the next question");
            }
            RoundFixture.StepUntil(() => AppBootstrap.GetCurrentScreen() == ScreenIndex.Results, 60 * 10, "the results");
            Assert.AreEqual(2, ProgressStore.GetBestScore(1, 5));
            Assert.AreEqual(1, ProgressStore.GetModePlays(1));
            string completed = Array.Find(RoundFixture.AnalyticsEvents(), line => line.Contains("\"event\":\"LevelCompleted\""));
            Assert.IsNotNull(completed);
            Assert.IsTrue(completed.Contains("\"score\":\"2\""), completed);
        }
    }
}
