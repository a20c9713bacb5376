// The text widget: setters that mark it, masking, the effect copies, shrinking to the box, the
// dynamic font's texture rebuilds, and the text log built on it.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    /// Counts its invalidations.
    public class CountingTextWidget : UITextWidget
    {
        public int invalidations;

        public override void Invalidate()
        {
            ++invalidations;
            base.Invalidate();
        }
    }

    public class TextWidgetTests
    {
        static UITextWidget Label(UITextFont font, string text)
        {
            UITextWidget label = new GameObject("Label").AddComponent<UITextWidget>();
            label.font = font;
            label.text = text;
            return label;
        }

        /// Processes the widget so that the next change shows in textChanged.
        internal static void Settle(UITextWidget label)
        {
            string processed = label.processedText;
            Assert.IsFalse(label.textChanged, "processed: " + processed);
        }

        [Test]
        public void TextSettersMarkOnlyOnChange()
        {
            UITextWidget label = Label(HandMadeFont.Create(), "hello");
            Settle(label);
            label.text = "hello";
            Assert.IsFalse(label.textChanged, "the same text rebuilds nothing");
            label.text = null;
            Assert.AreEqual("", label.text);
            Assert.IsTrue(label.textChanged);
            Settle(label);
            label.effectColor = Color.red;
            Assert.IsFalse(label.textChanged, "the effect colour of a plain text");
            label.effect = UITextEffect.Shadowed;
            Settle(label);
            label.effectColor = Color.green;
            Assert.IsTrue(label.textChanged, "the effect colour of a shadowed text");
            label.maxLines = -5;
            Assert.AreEqual(0, label.maxLines);
        }

        [Test]
        public void MaskingTurnsMarkupAndLinesOffAndIsTurnedOffByThem()
        {
            UITextWidget label = Label(HandMadeFont.Create(), "abc");
            label.masked = true;
            Assert.AreEqual(1, label.maxLines);
            Assert.IsFalse(label.useMarkup);
            label.showLastChar = true;
            Assert.AreEqual(UITextWidget.PasswordMaskText + UITextWidget.PasswordMaskText + "c", label.processedText);
            label.showLastChar = false;
            Assert.AreEqual("***", label.processedText);

            label.useMarkup = true;
            Assert.IsFalse(label.masked, "markup unmasks");
            label.masked = true;
            label.maxLines = 3;
            Assert.IsFalse(label.masked, "more lines unmask");
            Assert.AreEqual("abc", label.processedText);
        }

        [Test]
        public void ShadowAndOutlineFillTheGeometryWithTheTextLast()
        {
            // effect -> vertices of a ten-character text
            object[,] cases = { { UITextEffect.Plain, 40 }, { UITextEffect.Shadowed, 80 }, { UITextEffect.Outlined, 200 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                UITextWidget label = Label(HandMadeFont.Create(), "helloworld");
                label.effect = (UITextEffect)cases[i, 0];
                label.effectColor = Color.red;
                PrintedQuads quads = new PrintedQuads();
                label.FillGeometry(quads.vertices, quads.texCoords, quads.colors);
                Assert.AreEqual(cases[i, 1], quads.vertices.count, cases[i, 0].ToString());
                Assert.AreEqual(new Color32(255, 255, 255, 255), quads.colors[quads.colors.count - 1], "the text on top");
                if (i > 0)
                    Assert.AreEqual(new Color32(255, 0, 0, 255), quads.colors[0], "the effect first");
            }
        }

        [Test]
        public void ThePivotsColumnAlignsTheLines()
        {
            // pivot -> x of the second line's first vertex ("h" under "hello", widths 50 and 10)
            object[,] cases = {
                { WidgetPivot.TopLeft, 0.9f },
                { WidgetPivot.Middle, 2.9f },
                { WidgetPivot.BottomRight, 4.9f },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                UITextWidget label = Label(HandMadeFont.Create(), "hello\nh");
                label.pivot = (WidgetPivot)cases[i, 0];
                PrintedQuads quads = new PrintedQuads();
                label.FillGeometry(quads.vertices, quads.texCoords, quads.colors);
                Assert.AreNear((float)cases[i, 1], quads.vertices[20].x, 1e-5, cases[i, 0].ToString());
            }
        }

        [Test]
        public void AutoShrinkStepsTheScaleDownUntilTheLinesFit()
        {
            UITextWidget label = Label(HandMadeFont.Create(), "hello hello hello");
            label.boxWidth = 130;
            label.maxLines = 2;
            label.transform.localScale = new Vector3(20f, 20f, 1f);
            label.autoShrink = true;
            // At scale s a line holds floor(1300 / s) font pixels; two words (105) need s <= 12.
            Assert.AreEqual("hello hello\nhello", label.processedText);
            Assert.AreEqual(12f, label.transform.localScale.x);
        }

        [Test]
        public void ATextureRebuildInvalidatesEachEnabledWidgetOfTheFontOnce()
        {
            Font engineFont = DynamicTextFontTests.BuiltInDynamicFont();
            UITextFont font = new GameObject("Dynamic").AddComponent<UITextFont>();
            font.dynamicFont = engineFont;
            CountingTextWidget[] labels = new CountingTextWidget[3];
            for (int i = 0; i < labels.Length; ++i)
            {
                labels[i] = new GameObject("Label " + i).AddComponent<CountingTextWidget>();
                labels[i].font = font;
                labels[i].text = "abc";
            }
            labels[2].enabled = false;
            foreach (CountingTextWidget label in labels)
                label.invalidations = 0;
            engineFont.textureRebuildCallback();
            Assert.AreEqual(1, labels[0].invalidations);
            Assert.AreEqual(1, labels[1].invalidations);
            Assert.AreEqual(0, labels[2].invalidations, "a disabled widget is not listening");

            labels[0].font = null;
            labels[0].invalidations = 0;
            engineFont.textureRebuildCallback();
            Assert.AreEqual(0, labels[0].invalidations, "a widget that left the font");
        }

        [Test]
        public void AFontChangeRebuildsTheWidgetsOfRelatedFonts()
        {
            UITextFont font = HandMadeFont.Create();
            UITextFont other = HandMadeFont.Create("Other");
            UITextWidget mine = Label(font, "hello");
            UITextWidget theirs = Label(other, "hello");
            Settle(mine);
            Settle(theirs);
            font.charSpacing = 2;
            Assert.IsTrue(mine.textChanged);
            Assert.IsFalse(theirs.textChanged);
        }

        [Test]
        public void AFontWithoutGlyphsLogsOnEveryRebuild()
        {
            UITextWidget label = Label(new GameObject("Empty").AddComponent<UITextFont>(), "hello");
            using (LogRecorder errors = new LogRecorder())
            {
                for (int i = 0; i < 2; ++i)
                {
                    PrintedQuads quads = new PrintedQuads();
                    label.FillGeometry(quads.vertices, quads.texCoords, quads.colors);
                    Assert.AreEqual(0, quads.vertices.count);
                }
                Assert.AreEqual(2, errors.Count(LogType.Error, UITextFont.MissingGlyphsMessage));
            }
        }

        [Test]
        public void TheLogKeepsTheNewestParagraphsAndDropsTheLinesOfAReusedOne()
        {
            GameObject go = new GameObject("Log");
            UITextWidget label = go.AddComponent<UITextWidget>();
            label.font = HandMadeFont.Create();
            UIScrollingTextLog log = go.AddComponent<UIScrollingTextLog>();
            for (int i = 1; i <= 51; ++i)
                log.AddParagraph(i.ToString());
            Assert.AreEqual(UIScrollingTextLog.DefaultMaxParagraphs, log.paragraphCount);
            Assert.AreEqual("2", log.ParagraphText(0), "the first paragraph is gone");

            log.maxParagraphs = 2;
            log.ClearLog();
            Assert.AreEqual(0, log.lineCount, "clearing recounts");
            log.AddParagraph("hello world");
            log.AddParagraph("hello");
            Assert.AreEqual("hello world\nhello", label.text, "every line shows without a height");
            label.font = null;
            log.AddParagraph("new");
            Assert.AreEqual(1, log.lineCount, "the reused paragraph keeps none of its old lines");
        }
    }
}
