// The selection screens' rules that need no scene: where a mode's level buttons sit, how the
// details text is typed out, which mode picture is shown and how the daily round is marked.
using System.Collections.Generic;
using OrvelTesting;

namespace GameTests
{
    public class SelectionRulesTests
    {
        const int N = LevelSlotLayout.NoSlot;

        [Test]
        public void TheModesLevelsSitTogetherInTheMiddleSlots()
        {
            object[][] cases = {
                new object[] {0, new[] {0, 1, 2, 3, 4, 5}},
                new object[] {2, new[] {1, 2, 3, N, N, N}},
                new object[] {7, new[] {1, 2, 3, N, N, N}},
                new object[] {9, new[] {1, 2, 3, 4, N, N}},
                new object[] {11, new[] {1, 2, 3, 4, N, N}},
                new object[] {6, new[] {0, 1, 2, 3, 4, N}},
                new object[] {GameData.DailyMode, new[] {N, N, N, N, N, N}},
            };
            foreach (object[] c in cases)
            {
                int mode = (int)c[0];
                int[] expected = (int[])c[1], slots = LevelSlotLayout.SlotsOfMode(mode);
                for (int level = 0; level < GameData.LevelCount; ++level)
                    Assert.AreEqual(expected[level], slots[level], "mode " + mode + " level " + level);
            }
            int[] gap = LevelSlotLayout.SlotsOf(new[] {true, false, false, true, false, false});
            Assert.AreEqual("2,-1,-1,3,-1,-1", string.Join(",", System.Array.ConvertAll(gap, s => s.ToString())),
                            "levels keep their order, packed");
            int[] firstSlots = {3, 2, 2, 1, 1, 0, 0};
            for (int count = 0; count <= 6; ++count)
                Assert.AreEqual(firstSlots[count], LevelSlotLayout.FirstSlot(count), "count " + count);
        }

        static List<string> TypeOut(DescriptionTypewriter typewriter, int frames, List<int> clickSteps)
        {
            List<string> shown = new List<string>();
            for (int frame = 0; frame < frames; ++frame)
            {
                string text;
                bool click;
                if (typewriter.Advance(1f / 60f, out text, out click))
                {
                    shown.Add(text);
                    if (click)
                        clickSteps.Add(shown.Count);
                }
            }
            return shown;
        }

        [Test]
        public void AtSixtyFramesASecondTheDescriptionTypesThirtyCharactersASecondWithAClickEverySecondStep()
        {
            string description = new string('x', 100);
            DescriptionTypewriter typewriter = new DescriptionTypewriter();
            typewriter.Begin(description);
            List<int> clicks = new List<int>();
            List<string> shown = TypeOut(typewriter, 60, clicks);
            Assert.AreEqual(30, shown.Count, "one step every second frame");
            Assert.AreEqual("", shown[0], "the first step shows the empty text");
            for (int step = 0; step < shown.Count; ++step)
                Assert.AreEqual(step, shown[step].Length);
            Assert.AreEqual(15, clicks.Count);
            for (int i = 0; i < clicks.Count; ++i)
                Assert.AreEqual(2 * (i + 1), clicks[i], "a click on every second step");

            shown = TypeOut(typewriter, 400, clicks);
            Assert.AreEqual(description, shown[shown.Count - 1], "typing ends on the whole text");
            Assert.AreEqual(101, 30 + shown.Count, "one step per character and the empty one");
            Assert.IsFalse(typewriter.IsTyping);
        }

        [Test]
        public void AnEmptyDescriptionEndsAfterOneStepAndBeginStartsOver()
        {
            DescriptionTypewriter typewriter = new DescriptionTypewriter();
            typewriter.Begin("");
            List<int> clicks = new List<int>();
            List<string> shown = TypeOut(typewriter, 20, clicks);
            Assert.AreEqual(1, shown.Count);
            Assert.AreEqual("", shown[0]);
            Assert.AreEqual(0, clicks.Count);

            typewriter.Begin("ab");
            Assert.AreEqual(3, TypeOut(typewriter, 20, clicks).Count, "typed again from the start");
            typewriter.Begin(null);
            Assert.AreEqual(1, TypeOut(typewriter, 4, clicks).Count, "no text types as the empty one");
        }

        [Test]
        public void OnlyTheTextPicturesHaveLanguageVersionsAndAnUnknownLanguageGetsThePlainOne()
        {
            string text = ModePictureVariant.VariantPictures[0];
            Assert.AreEqual(text + "_English", ModePictureVariant.For(text, "English"));
            Assert.AreEqual(text + "_Portuguese", ModePictureVariant.For(text, "Portuguese"));
            Assert.AreEqual(text, ModePictureVariant.For(text, LanguageHelper.ReplacedLanguageName));
            Assert.AreEqual(text, ModePictureVariant.For(text, "Japanese"));
            foreach (string name in GameData.ModePictureNames)
                Assert.AreEqual(name, ModePictureVariant.For(name, "Portuguese"), "the map pictures show no text");
        }

        [Test]
        public void TheDailyMarkIsOpenWithTheHintBeforeTodaysRoundAndDoneAndTallerAfterIt()
        {
            Assert.AreEqual(0, DailyMarkLook.DailyGroup);
            Assert.AreEqual(DailyMarkLook.DailyOpenImage, DailyMarkLook.ImageName(false));
            Assert.AreEqual(14.0f, DailyMarkLook.ScaleY(false));
            Assert.AreEqual("Daily!", DailyMarkLook.Hint(false, "Daily!"));
            Assert.AreEqual(DailyMarkLook.DailyDoneImage, DailyMarkLook.ImageName(true));
            Assert.AreEqual(17.5f, DailyMarkLook.ScaleY(true));
            Assert.AreEqual("", DailyMarkLook.Hint(true, "Daily!"));
        }
    }
}
