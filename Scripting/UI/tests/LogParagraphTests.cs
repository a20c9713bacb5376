// The text log's paragraphs: wrapping once into lines, and which lines show for an order and a
// scroll position.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class LogParagraphTests
    {
        static readonly char[] LineFeed = { '\n' };

        /// Three paragraphs of ten lines each: "1" to "30".
        static UIArrayList<UILogParagraph> ThirtyLines()
        {
            UIArrayList<UILogParagraph> paragraphs = new UIArrayList<UILogParagraph>();
            for (int p = 0; p < 3; ++p)
            {
                UILogParagraph paragraph = new UILogParagraph();
                paragraph.paragraphLines = new string[10];
                for (int i = 0; i < 10; ++i)
                    paragraph.paragraphLines[i] = (p * 10 + i + 1).ToString();
                paragraphs.Append(paragraph);
            }
            return paragraphs;
        }

        [Test]
        public void ShownLinesFollowTheOrderAndTheCutScrollPosition()
        {
            UIArrayList<UILogParagraph> paragraphs = ThirtyLines();
            Assert.AreEqual(30, UILogParagraph.CountLines(paragraphs));
            // order, visible, scroll before -> first shown, last shown, scroll after
            object[,] cases = {
                { UILogOrder.ReadFromTop, 10, 25f, "21", "30", 20f },
                { UILogOrder.ReadFromTop, 10, 0f, "1", "10", 0f },
                { UILogOrder.ReadFromTop, 10, 2.5f, "3", "12", 2.5f },
                { UILogOrder.KeepNewestVisible, 10, 0f, "21", "30", 0f },
                { UILogOrder.KeepNewestVisible, 10, 10f, "11", "20", 10f },
                { UILogOrder.ReadFromTop, 100000, 0f, "1", "30", 0f },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                float scroll = (float)cases[i, 2];
                int skip = UILogParagraph.LinesToSkip((UILogOrder)cases[i, 0], 30, (int)cases[i, 1], ref scroll);
                string[] shown = UILogParagraph.JoinLines(paragraphs, skip, (int)cases[i, 1]).Split('\n');
                string row = "case " + i;
                Assert.AreEqual(cases[i, 3], shown[0], row + " first");
                Assert.AreEqual(cases[i, 4], shown[shown.Length - 1], row + " last");
                Assert.AreEqual(cases[i, 5], scroll, row + " scroll");
            }
        }

        [Test]
        public void AParagraphIsWrappedOnceWithTheFont()
        {
            UITextFont font = HandMadeFont.Create();
            UILogParagraph paragraph = new UILogParagraph();
            paragraph.paragraphText = "hello world\n\nhello";
            paragraph.WrapWith(font, 6.5f, 0f, 0, false, UISymbolMode.Off, LineFeed);
            Assert.AreEqual(4, paragraph.LineCount);
            Assert.AreEqual("world", paragraph.paragraphLines[1]);
            Assert.AreEqual("", paragraph.paragraphLines[2], "empty pieces are kept");
        }
    }
}
