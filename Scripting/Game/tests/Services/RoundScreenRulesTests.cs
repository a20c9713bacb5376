// The results and loading screens' rules that need no scene: the score's count-up, the share
// text and the loading screen's time limit.
using System;
using System.Collections.Generic;
using OrvelTesting;

namespace GameTests
{
    public class RoundScreenRulesTests
    {
        const float Frame = 1f / 60f;

        class Step
        {
            public int frame, count;
            public float interval, pitch;
            public bool passedBest;
        }

        /// Runs the count-up at 60 frames a second from entry until it finishes; returns its steps.
        static List<Step> CountUp(ScoreCountUp countUp, out int finishFrame)
        {
            List<Step> steps = new List<Step>();
            float sinceEntry = 0f;
            for (int frame = 0; frame < 100000; ++frame)
            {
                ScoreCountUp.Outcome outcome = countUp.Advance(Frame, sinceEntry);
                if (outcome == ScoreCountUp.Outcome.Stepped)
                    steps.Add(new Step {frame = frame, count = countUp.countedScore, interval = countUp.stepInterval,
                                        pitch = countUp.TickPitch, passedBest = countUp.CountPassedBest});
                if (outcome == ScoreCountUp.Outcome.Finished)
                {
                    finishFrame = frame;
                    return steps;
                }
                sinceEntry += Frame;
            }
            finishFrame = -1;
            Assert.Fail("the count-up never finished");
            return steps;
        }

        [Test]
        public void AScoreOfZeroFinishesOnTheFirstFrameAfterTheDelay()
        {
            ScoreCountUp countUp = new ScoreCountUp();
            countUp.Reset(0, 7);
            Assert.AreEqual(ScoreCountUp.Outcome.Idle, countUp.Advance(Frame, 0.35f), "not before 0.35 s have passed");
            Assert.AreEqual(ScoreCountUp.Outcome.Finished, countUp.Advance(Frame, 0.36f));
            Assert.AreEqual(ScoreCountUp.Outcome.Idle, countUp.Advance(Frame, 0.4f), "once");
            Assert.IsTrue(countUp.countDone);
            Assert.AreEqual(0, countUp.countedScore);
        }

        [Test]
        public void StepsComeNineTenthsAsFarApartEachTimeDownToFiveMillisecondsAtMostOneAFrame()
        {
            ScoreCountUp countUp = new ScoreCountUp();
            countUp.Reset(60, 10);
            Assert.AreEqual(0.25f, countUp.stepInterval);
            int finish;
            List<Step> steps = CountUp(countUp, out finish);
            Assert.AreEqual(60, steps.Count);
            Assert.AreNear(0.35, steps[0].frame * Frame, Frame, "the first frame more than 0.35 s after entry");
            float interval = 0.25f;
            for (int k = 0; k < steps.Count; ++k)
            {
                interval = Math.Max((float)(interval * 0.9), 0.005f);
                Assert.AreEqual(interval, steps[k].interval, "interval after step " + (k + 1));
                Assert.AreEqual(k + 1, steps[k].count);
            }
            Assert.AreNear(0.225, steps[0].interval, 1e-7);
            Assert.AreNear(0.2025, steps[1].interval, 1e-7);
            Assert.AreEqual(0.005f, steps[59].interval, "the floor");
            Assert.AreEqual(14, steps[1].frame - steps[0].frame, "0.225 s at 60 frames a second");
            Assert.AreEqual(2, steps[25].frame - steps[24].frame);
            for (int k = 26; k < steps.Count; ++k)
                Assert.AreEqual(1, steps[k].frame - steps[k - 1].frame, "a step every frame after the 26th, step " + (k + 1));
            Assert.AreEqual(steps[59].frame + 1, finish, "it finishes in the frame after the last step");
        }

        [Test]
        public void TheTickRisesFromJustAboveThreeTenthsToOneAndTheBestFollowsTheCountPastIt()
        {
            ScoreCountUp countUp = new ScoreCountUp();
            countUp.Reset(8, 5);
            int finish;
            List<Step> steps = CountUp(countUp, out finish);
            Assert.AreEqual((float)(0.3 + 0.7 / 8), steps[0].pitch);
            Assert.IsTrue(steps[0].pitch > 0.3f);
            for (int k = 1; k < steps.Count; ++k)
                Assert.IsTrue(steps[k].pitch > steps[k - 1].pitch, "rising");
            Assert.AreEqual(1.0f, steps[7].pitch, "the last step");
            for (int k = 0; k < steps.Count; ++k)
                Assert.AreEqual(steps[k].count > 5, steps[k].passedBest, "count " + steps[k].count);

            countUp.Reset(3, 0);
            Assert.AreEqual(0, countUp.countedScore);
            Assert.IsFalse(countUp.countDone, "entry starts the count-up over");
            Assert.AreEqual(3, CountUp(countUp, out finish).Count);
        }

        [Test]
        public void TheShareTextCarriesTheScoreAndTheShownModeName()
        {
            Dictionary<string, string> english = new Dictionary<string, string> {
                {ResultShareText.ShareTextKey, "I scored %n points in %m!"}, {GameData.ModeNameKeys[1], "Capital Hunt"}
            };
            Dictionary<string, string> portuguese = new Dictionary<string, string> {
                {ResultShareText.ShareTextKey, "Fiz %n pontos em %m!"}, {GameData.ModeNameKeys[1], "Caça às Capitais"}
            };
            Assert.AreEqual("I scored 1234 points in Capital Hunt!", ResultShareText.For(k => english[k], 1234, 1));
            Assert.AreEqual("Fiz 7 pontos em Caça às Capitais!", ResultShareText.For(k => portuguese[k], 7, 1));
            Assert.AreEqual("Fiz 7 pontos em !", ResultShareText.For(k => portuguese[k], 7, 12), "no mode, no name");
        }

        [Test]
        public void NumbersAreWrittenInDecimalWithoutSeparators()
        {
            System.Globalization.CultureInfo culture = System.Threading.Thread.CurrentThread.CurrentCulture;
            try
            {
                System.Threading.Thread.CurrentThread.CurrentCulture = new System.Globalization.CultureInfo("pt-BR");
                Assert.AreEqual("Best: 12345 / 12345", NumberedText.Fill("Best: %n / %n", 12345));
            }
            finally
            {
                System.Threading.Thread.CurrentThread.CurrentCulture = culture;
            }
            Assert.AreEqual("", NumberedText.Fill(null, 3));
        }

        [Test]
        public void TheMapWaitGivesUpOnlyAfterItsLimit()
        {
            MapWaitLimit limit = new MapWaitLimit();
            limit.Begin(5f);
            Assert.IsFalse(limit.IsOver(5f + MapWaitLimit.LimitSeconds));
            Assert.IsTrue(limit.IsOver(5.1f + MapWaitLimit.LimitSeconds));
            limit.Begin(20f);
            Assert.IsFalse(limit.IsOver(21f), "begun again");
        }
    }
}
