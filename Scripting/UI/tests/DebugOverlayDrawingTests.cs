// The debug overlay on screen: its posted lines drawn from the top left as one automatic-layout
// label a line, read back from captured frames as bands of rows holding glyph pixels.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class DebugOverlayDrawingTests
    {
        // The left part of the screen, where the labels start.
        const int ScannedWidth = 200;

        static void MakeCamera()
        {
            new GameObject("camera").AddComponent<Camera>();
        }

        // A pixel away from the background, which the bottom-right corner shows.
        static bool HasInk(PngImage frame, int row)
        {
            Color32 background = frame.Pixel(frame.width - 1, frame.height - 1);
            for (int x = 0; x < ScannedWidth; ++x)
            {
                Color32 pixel = frame.Pixel(x, row);
                if (System.Math.Abs(pixel.r - background.r) > 40 || System.Math.Abs(pixel.g - background.g) > 40 ||
                    System.Math.Abs(pixel.b - background.b) > 40)
                    return true;
            }
            return false;
        }

        // The runs of rows, from the top, that hold glyph pixels: (first row, row after the last).
        static List<int[]> InkBands(PngImage frame)
        {
            var bands = new List<int[]>();
            int start = -1;
            for (int y = 0; y <= frame.height; ++y)
            {
                bool ink = y < frame.height && HasInk(frame, y);
                if (ink && start < 0)
                    start = y;
                else if (!ink && start >= 0)
                {
                    bands.Add(new[] { start, y });
                    start = -1;
                }
            }
            return bands;
        }

        static bool SameRows(PngImage a, PngImage b, int[] band)
        {
            for (int y = band[0]; y < band[1]; ++y)
                for (int x = 0; x < ScannedWidth; ++x)
                    if (!a.Pixel(x, y).Equals(b.Pixel(x, y)))
                        return false;
            return true;
        }

        [Test]
        public void ThreePostedLinesAreThreeLabelsFromTheTopLeftAndNothingBelow()
        {
            MakeCamera();
            // Capitals only: each line's ink is one unbroken run of rows.
            UIDebugOverlay.PostLine("FIRST LINE");
            UIDebugOverlay.PostLine("SECOND LINE");
            UIDebugOverlay.PostLine("THIRD LINE");
            PngImage frame = PixelScreen.Capture("overlay-three.png");

            List<int[]> bands = InkBands(frame);
            Assert.AreEqual(3, bands.Count, "bands of glyph rows");
            Assert.IsTrue(bands[0][0] < 40, "the first line is at the top, row " + bands[0][0]);
            Assert.IsTrue(bands[2][1] < frame.height / 4, "nothing is drawn below the third line");
            // Equal lines: the labels follow one another at one pitch.
            Assert.AreEqual(bands[1][0] - bands[0][0], bands[2][0] - bands[1][0], "line pitch");
        }

        [Test]
        public void After25PostsThe21KeptLinesAreDrawnStartingWithPost5()
        {
            MakeCamera();
            for (int i = 1; i <= 25; ++i)
                UIDebugOverlay.PostLine("POST " + i);
            PngImage all = PixelScreen.Capture("overlay-kept.png");
            List<int[]> bands = InkBands(all);
            Assert.AreEqual(21, bands.Count, "bands of glyph rows");

            // The top line alone, drawn again: the same pixels as the first of the 21.
            UIDebugOverlay.postedLines.Clear();
            UIDebugOverlay.PostLine("POST 5");
            PngImage first = PixelScreen.Capture("overlay-first.png");
            Assert.AreEqual(1, InkBands(first).Count);
            Assert.IsTrue(SameRows(all, first, bands[0]), "the first kept line reads POST 5");
            UIDebugOverlay.postedLines.Clear();
            UIDebugOverlay.PostLine("POST 6");
            PngImage other = PixelScreen.Capture("overlay-other.png");
            Assert.IsFalse(SameRows(all, other, bands[0]), "another text draws other pixels");
        }
    }
}
