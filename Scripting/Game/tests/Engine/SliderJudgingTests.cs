// The slider questions' judgement within the tolerance, the range without length, the miles
// and the shown distance, and the timed round's shrinking question time.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class SliderJudgingTests
    {
        [Test]
        public void ASliderPositionIsRightWithinFifteenPercentOfTheSlidersLength()
        {
            // position, right
            object[,] cases = {{0.48f, true}, {0.49f, false}, {0.3333f, true}, {0.19f, true}, {0.18f, false}, {0f, false}};
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], SliderJudging.IsRight(100f, 50f, 200f, (float)cases[i, 0]), "at " + cases[i, 0]);
            Assert.AreNear(1f / 3f, SliderJudging.PlaceOf(100f, 50f, 200f), 1e-6);
            Assert.AreNear(125f, SliderJudging.ValueAt(50f, 200f, 0.5f), 1e-5);
        }

        [Test]
        public void ARightValueOfZeroGivesASliderWithoutLengthThatIsJudgedWithoutNaN()
        {
            float min = 0f * 0.4f, max = 0f * 1.7f;
            float place = SliderJudging.PlaceOf(0f, min, max);
            Assert.IsFalse(float.IsNaN(place));
            Assert.AreEqual(SliderJudging.PlaceOnEmptyRange, place, "the middle");
            foreach (float position in new[] {0f, 0.5f, 1f})
                Assert.IsTrue(SliderJudging.IsRight(0f, min, max, position), "every position shows the right value");
        }

        [Test]
        public void KilometresAreShownAsMilesInImperialUnits()
        {
            Assert.AreNear(62.13712, SliderJudging.InShownUnits(100f, false), 1e-4);
            Assert.AreEqual(100f, SliderJudging.InShownUnits(100f, true));
        }

        [Test]
        public void TheDistanceLabelShowsTheValueInTheChosenUnitsText()
        {
            Assert.IsTrue(EngineHost.CreateTextAsset("English", "UnitMiles = {value} mi\nUnitKilometres = {value} km\n", true));
            UIStringTable.Shared.activeLanguage = "English";
            Assert.AreEqual("62 mi", RoundTexts.DistanceText(100f, false));
            Assert.AreEqual("100 km", RoundTexts.DistanceText(100f, true));
            Assert.AreEqual("1,235 km", RoundTexts.DistanceText(1234.6f, true), "whole numbers, grouped");
            Assert.AreEqual("4,321", RoundTexts.ValueText(4321.2f));
        }

        [Test]
        public void EachRightAnswerLeavesOnePercentLessTimeDownToAFloor()
        {
            float time = QuestionPacing.FirstQuestionTime;
            for (int i = 0; i < 10; ++i)
                time = QuestionPacing.AfterRightAnswer(time);
            Assert.AreNear(9.0438, time, 1e-3, "the eleventh question");

            time = QuestionPacing.FirstQuestionTime;
            int shrinks = 0;
            for (int i = 0; i < 1000; ++i)
            {
                float next = QuestionPacing.AfterRightAnswer(time);
                if (next != time)
                    ++shrinks;
                time = next;
            }
            Assert.IsTrue(time < 0.25f && time > 0.2475f, "just under the floor: " + time);
            Assert.AreEqual(368, shrinks, "shrinks stop after 368 right answers");
        }
    }
}
