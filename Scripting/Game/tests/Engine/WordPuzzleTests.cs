// The daily word puzzle: the answer's lines of slots and its scrambled tray, the scramble of a
// text without another order, the judgement of the typed word, the slots' and tiles' places, and
// tiles tapped into slots and back (only the last placed one goes back).
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class WordPuzzleTests
    {
        static string Lengths(List<string> lines)
        {
            List<string> lengths = new List<string>();
            foreach (string line in lines)
                lengths.Add(line.Length.ToString());
            return string.Join(",", lengths.ToArray());
        }

        static string Sorted(string text)
        {
            char[] letters = text.ToCharArray();
            System.Array.Sort(letters);
            return new string(letters);
        }

        [Test]
        public void TheAnswersPartsArePackedIntoLinesOfThirteenAndTheTrayIntoRowsOfNine()
        {
            // answer, line lengths, tray row lengths
            string[,] cases = {
                {"abc de fghijkl", "12", "9,3"},
                {"abcdef ghi jklmnopqrst", "9,11", "9,9,2"},
                {"abcdefghijklmn xy", "0,14,2", "9,7"},
                {" ab--cd-", "4", "4"},
                {"abcdefghi", "9", "9"},
                {"Rio-de Janeiro", "12", "9,3"},
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                string answer = cases[i, 0];
                LetterTile.BuildPuzzle(answer);
                Assert.AreEqual(cases[i, 1], Lengths(LetterTile.SlotLines), answer + ": lines");
                Assert.AreEqual(cases[i, 2], Lengths(LetterTile.TrayRows), answer + ": tray rows");
                string letters = LetterTile.WithoutSeparators(answer);
                Assert.AreEqual(letters, LetterTile.TargetLetters, answer);
                Assert.AreEqual(letters, string.Concat(LetterTile.SlotLines.ToArray()), answer + ": the slots spell it");
                string tray = string.Concat(LetterTile.TrayRows.ToArray());
                Assert.AreEqual(Sorted(letters), Sorted(tray), answer + ": the tray holds its letters");
                Assert.IsTrue(tray != letters, answer + ": in another order");
            }
        }

        [Test]
        public void ATextWithoutAnotherOrderComesBackAfterOneDraw()
        {
            OrvelEngine.Random.seed = 1234;
            Assert.AreEqual("AA", LetterTile.Scramble("AA"));
            int afterScramble = OrvelEngine.Random.Range(0, 1000000);
            OrvelEngine.Random.seed = 1234;
            OrvelEngine.Random.Range(0, 2);
            OrvelEngine.Random.Range(0, 1);
            Assert.AreEqual(OrvelEngine.Random.Range(0, 1000000), afterScramble, "one shuffle's draws");

            Assert.AreEqual("zzzz", LetterTile.Scramble("zzzz"));
            Assert.AreEqual("", LetterTile.Scramble(""));
            Assert.AreEqual("q", LetterTile.Scramble("q"));
            for (int i = 0; i < 20; ++i)
            {
                Assert.AreEqual("ba", LetterTile.Scramble("ab"));
                Assert.IsTrue(LetterTile.Scramble("aab") != "aab");
            }
        }

        [Test]
        public void TheTypedWordIsJudgedWithoutRegardToCase()
        {
            LetterTile.BuildPuzzle("New York");
            string[,] cases = {{"NewYork", "true"}, {"NEWYORK", "true"}, {"newyork", "true"}, {"NewYor", "false"}, {"NewYorkk", "false"}};
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                LetterTile.TypedLetters = cases[i, 0];
                Assert.AreEqual(cases[i, 1] == "true", LetterTile.IsWordCorrect(), cases[i, 0]);
            }
            LetterTile.TypedLetters = "";
        }

        [Test]
        public void SlotsAndTilesAreCentredInTheirLinesAndRows()
        {
            Assert.AreEqual(new Vector3(-198f, -185f, 0f), WordPuzzleLayout.SlotPosition(0, 0, 12));
            Assert.AreEqual(new Vector3(198f, -185f - 43.2f, 0f), WordPuzzleLayout.SlotPosition(1, 11, 12));
            Assert.AreEqual(new Vector3(45f, -285f - 54f, 0f), WordPuzzleLayout.TrayPosition(1, 2, 3));
            Assert.AreEqual(new Vector3(0f, -285f, 0f), WordPuzzleLayout.TrayPosition(0, 0, 1));
        }

        const int ClipCount = 12;

        static SoundPlayer MakeSoundPlayer(out AudioClip[] clips)
        {
            GameEngineHost.UseTestSettings();
            clips = new AudioClip[ClipCount];
            for (int i = 0; i < ClipCount; ++i)
                clips[i] = GameEngineHost.SilentClip("tile clip " + i);
            GameObject go = new GameObject("Sounds");
            go.SetActive(false);
            SoundPlayer sound = go.AddComponent<SoundPlayer>();
            sound.clips = clips;
            go.SetActive(true);
            return sound;
        }

        static LetterTile MakeTile(string letter, Vector3 home)
        {
            GameObject go = new GameObject(LetterTile.TilePrefix + letter);
            go.AddComponent<BoxCollider>();
            go.AddComponent<UIActionButton>();
            go.AddComponent<AudioSource>();
            UIPositionTween move = go.AddComponent<UIPositionTween>();
            move.durationSeconds = 0.2f;
            move.useRealTime = false;
            move.enabled = false;
            go.transform.localPosition = home;
            LetterTile tile = go.AddComponent<LetterTile>();
            tile.Letter = letter;
            tile.HomePosition = home;
            return tile;
        }

        static bool IsInteractive(LetterTile tile)
        {
            return tile.GetComponent<UIActionButton>().IsInteractive();
        }

        static AudioClip LastClip(LetterTile tile)
        {
            return tile.GetComponent<AudioSource>().clip;
        }

        [Test]
        public void TilesGoToTheNextFreeSlotAndOnlyTheLastPlacedOneGoesBack()
        {
            AudioClip[] clips;
            MakeSoundPlayer(out clips);
            LetterTile.BuildPuzzle("abc");
            LetterTile.TypedLetters = "";
            for (int i = 0; i < 3; ++i)
                new GameObject(LetterTile.SlotPrefix + i).transform.localPosition = new Vector3(100f + i * 36f, 50f, 0f);
            LetterTile a = MakeTile("a", new Vector3(-45f, -285f, 0f));
            LetterTile b = MakeTile("b", new Vector3(0f, -285f, 0f));
            EngineHost.StepFrames(1);

            a.OnTileClicked();
            b.OnTileClicked();
            Assert.AreEqual("ab", LetterTile.TypedLetters, "two quick taps fill consecutive slots");
            Assert.AreEqual(1, a.SlotNumber);
            Assert.AreEqual(2, b.SlotNumber);
            Assert.IsTrue(a.Placed && b.Placed);
            Assert.IsFalse(IsInteractive(a), "not while it moves");
            Assert.AreEqual(clips[LetterTile.PlacedClip], LastClip(a));
            EngineHost.StepFrames(30);
            Assert.AreEqual(new Vector3(100f, 50f, 0f), a.transform.localPosition, "in slot 0");
            Assert.AreEqual(new Vector3(136f, 50f, 0f), b.transform.localPosition, "in slot 1");
            Assert.IsTrue(IsInteractive(a) && IsInteractive(b), "tappable again once arrived");

            a.OnTileClicked();
            Assert.AreEqual(clips[LetterTile.RefusedClip], LastClip(a), "another tile was placed after it");
            Assert.AreEqual("ab", LetterTile.TypedLetters);
            Assert.IsTrue(a.Placed && IsInteractive(a));
            EngineHost.StepFrames(30);
            Assert.AreEqual(new Vector3(100f, 50f, 0f), a.transform.localPosition, "it stays");

            b.OnTileClicked();
            Assert.AreEqual(clips[LetterTile.ReturnedClip], LastClip(b));
            Assert.AreEqual("a", LetterTile.TypedLetters);
            a.OnTileClicked();
            Assert.AreEqual("", LetterTile.TypedLetters, "then the one before it");
            EngineHost.StepFrames(30);
            Assert.IsFalse(a.Placed || b.Placed);
            Assert.AreEqual(new Vector3(-45f, -285f, 0f), a.transform.localPosition, "home");
            Assert.AreEqual(new Vector3(0f, -285f, 0f), b.transform.localPosition, "home");
        }

        [Test]
        public void TheLastLetterLeavesTheTileWaitingForTheJudgement()
        {
            LetterTile.BuildPuzzle("ab");
            LetterTile.TypedLetters = "";
            for (int i = 0; i < 2; ++i)
                new GameObject(LetterTile.SlotPrefix + i);
            LetterTile b = MakeTile("b", Vector3.zero);
            LetterTile a = MakeTile("a", Vector3.one);
            EngineHost.StepFrames(1);
            b.OnTileClicked();
            a.OnTileClicked();
            EngineHost.StepFrames(30);
            Assert.AreEqual("ba", LetterTile.TypedLetters);
            Assert.IsFalse(LetterTile.IsWordCorrect());
            Assert.IsTrue(IsInteractive(b), "an earlier tile is tappable again");
            Assert.IsFalse(IsInteractive(a), "the word is complete: the game controller judges it");
        }

        [Test]
        public void TheChoicePanelStandsLowerForFewAnswersAndHigherForMany()
        {
            int[] counts = {1, 2, 3, 4, 5, 6};
            float[] heights = {-90f, -90f, 0f, 0f, 90f, 90f};
            for (int i = 0; i < counts.Length; ++i)
                Assert.AreEqual(heights[i], GameController.ChoicePanelY(counts[i]), counts[i] + " answers");
        }
    }
}
