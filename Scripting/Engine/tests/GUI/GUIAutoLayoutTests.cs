// The automatic layout's trees measured and placed: collapsed margins, margins a style-less group
// takes as its own, surplus space shared by stretch shares, fixed-width styles, empty groups,
// options that fix or limit a size, word-wrapped text and the scroll group's bars.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIAutoLayoutTests
    {
        internal static GUISkin Skin(string name)
        {
            foreach (OrvelEngine.Object found in Resources.FindObjectsOfTypeAll(typeof(GUISkin)))
                if (found.name == name)
                    return (GUISkin)found;
            Assert.Fail("no skin " + name);
            return null;
        }

        static GUIStyle Margins(int all, bool stretches)
        {
            GUIStyle style = new GUIStyle();
            style.margin.left = style.margin.right = style.margin.top = style.margin.bottom = all;
            style.stretchWidth = stretches;
            style.stretchHeight = false;
            return style;
        }

        // A row of three fixed-size controls (50, 60 and 70 wide, 20 high, margins 4 all round) in a
        // style-less group; the middle one stretches when asked.
        static GUIAutoLayoutGroup ThreeLabels(bool middleStretches, out List<GUIAutoLayoutEntry> labels)
        {
            GUIStyle style = Margins(4, false);
            GUIAutoLayoutGroup row = new GUIAutoLayoutGroup();
            row.isVertical = false;
            labels = new List<GUIAutoLayoutEntry>();
            foreach (float width in new float[] { 50f, 60f, 70f })
            {
                GUIAutoLayoutEntry label = new GUIAutoLayoutEntry(width, width, 20f, 20f, style);
                labels.Add(label);
                row.Add(label);
            }
            if (middleStretches)
                labels[1].stretchWidth = 1;
            return row;
        }

        static string Placed(List<GUIAutoLayoutEntry> entries)
        {
            List<string> parts = new List<string>();
            foreach (GUIAutoLayoutEntry entry in entries)
                parts.Add(entry.rect.x + "+" + entry.rect.width);
            return string.Join(" ", parts.ToArray());
        }

        [Test]
        public void NeighbouringMarginsCollapseAndAStyleLessGroupTakesTheOuterOnes()
        {
            List<GUIAutoLayoutEntry> labels;
            GUIAutoLayoutGroup row = ThreeLabels(false, out labels);
            row.CalcWidth();
            Assert.AreEqual(188f, row.childrenMinWidth, "50 + 4 + 60 + 4 + 70");
            Assert.AreEqual(188f, row.childrenMaxWidth);
            Assert.AreEqual(4, row.groupMargin.left);
            Assert.AreEqual(4, row.groupMargin.right);
            Assert.AreEqual(188f, row.minWidth);
            Assert.AreEqual(188f, row.maxWidth);
            row.CalcHeight();
            Assert.AreEqual(20f, row.minHeight, "heights across a row leave the margins out");
            Assert.AreEqual(4, row.groupMargin.top);
            Assert.AreEqual(4, row.groupMargin.bottom);
        }

        [Test]
        public void SurplusWidthGoesToTheStretchingChildrenOnly()
        {
            List<GUIAutoLayoutEntry> labels;
            GUIAutoLayoutGroup row = ThreeLabels(true, out labels);
            row.CalcWidth();
            row.SetHorizontal(0f, 300f);
            Assert.AreEqual("0+50 54+172 230+70", Placed(labels), "all 112 surplus points to the middle one");

            row = ThreeLabels(false, out labels);
            row.CalcWidth();
            row.SetHorizontal(0f, 300f);
            Assert.AreEqual("0+50 54+60 118+70", Placed(labels), "their own widths, from the left");
        }

        [Test]
        public void TheGroupsStyleFixesOrPadsItsSize()
        {
            GUISkin skin = Skin("LayoutSkin");
            List<GUIAutoLayoutEntry> labels;
            GUIAutoLayoutGroup row = ThreeLabels(true, out labels);
            row.style = skin.GetStyle("fixed80");
            row.CalcWidth();
            Assert.AreEqual("80 80 0", row.minWidth + " " + row.maxWidth + " " + row.stretchWidth,
                            "a fixed-width style whatever the children ask");

            GUIAutoLayoutGroup empty = new GUIAutoLayoutGroup();
            empty.style = skin.GetStyle("padded");
            empty.CalcWidth();
            empty.CalcHeight();
            Assert.AreEqual("12 12 14 14", empty.minWidth + " " + empty.maxWidth + " " + empty.minHeight + " " +
                            empty.maxHeight, "an empty group is its padding");

            // Padding wider than the children's margins moves them in.
            GUIAutoLayoutGroup padded = ThreeLabels(false, out labels);
            padded.style = skin.GetStyle("padded");
            padded.CalcWidth();
            Assert.AreEqual(188f + 5f + 7f, padded.minWidth);
            padded.SetHorizontal(10f, padded.minWidth);
            Assert.AreEqual("15+50 69+60 133+70", Placed(labels));
        }

        // Each case: options applied to an entry of a style that stretches, and the width range and
        // stretch shares it ends with.
        [Test]
        public void OptionsFixAndLimitSizes()
        {
            object[][] cases =
            {
                new object[] { "no options", new GUIAutoLayoutOption[0], "10..30 stretch 1" },
                new object[] { "Width(0)", new[] { GUIAutoLayout.Width(0f) }, "0..0 stretch 0" },
                new object[] { "Width(45)", new[] { GUIAutoLayout.Width(45f) }, "45..45 stretch 0" },
                new object[] { "maxWidth 20", new[] { Option(3, 20f) }, "10..20 stretch 0" },
                new object[] { "maxWidth 5", new[] { Option(3, 5f) }, "5..5 stretch 0" },
                new object[] { "minWidth 50", new[] { Option(2, 50f) }, "50..50 stretch 1" },
                new object[] { "stretchWidth 3", new[] { Option(6, 3) }, "10..30 stretch 3" },
                new object[] { "reserved kind", new[] { Option(9, 1f) }, "10..30 stretch 1" },
            };
            GUIStyle stretching = Margins(0, true);
            foreach (object[] test in cases)
            {
                GUIAutoLayoutEntry entry = new GUIAutoLayoutEntry(10f, 30f, 5f, 5f, stretching, (GUIAutoLayoutOption[])test[1]);
                Assert.AreEqual(test[2], entry.minWidth + ".." + entry.maxWidth + " stretch " + entry.stretchWidth,
                                (string)test[0]);
            }
            Assert.Throws<InvalidCastException>(
                () => new GUIAutoLayoutEntry(10f, 30f, 5f, 5f, stretching, new[] { Option(0, 12) }));
        }

        static GUIAutoLayoutOption Option(int kind, object value)
        {
            return new GUIAutoLayoutOption((GUIAutoLayoutOptionType)kind, value);
        }

        [Test]
        public void LayoutRequestsOutsideAGUICallAndGroupsOfOtherTypesAreRefused()
        {
            Assert.Throws<ArgumentException>(() => GUILayoutUtility.ReserveRect(GUIContent.none, GUIStyle.none));
            Assert.Throws<ArgumentException>(() => GUIAutoLayout.Label("outside"));
            Assert.Throws<ArgumentException>(() => GUILayoutUtility.CreateGroup(typeof(GUIAutoLayoutEntry)));
            Assert.Throws<ArgumentException>(() => GUILayoutUtility.CreateGroup(null));
            Assert.IsTrue(GUILayoutUtility.CreateGroup(typeof(GUIAutoLayoutScrollGroup)) is GUIAutoLayoutScrollGroup);
        }

        [Test]
        public void AnOptionOnOneAxisKeepsAStyleLessGroupFromTakingTheOtherAxisMargins()
        {
            List<GUIAutoLayoutEntry> labels;
            GUIAutoLayoutGroup row = ThreeLabels(false, out labels);
            row.ApplyOptions(new[] { GUIAutoLayout.Width(300f) });
            row.CalcWidth();
            row.CalcHeight();
            Assert.AreEqual("4 4 0 0", row.groupMargin.left + " " + row.groupMargin.right + " " + row.groupMargin.top +
                            " " + row.groupMargin.bottom, "a width option: the top and bottom margins stay");
            Assert.AreEqual(28f, row.minHeight, "and pad the group instead");

            row = ThreeLabels(false, out labels);
            row.ApplyOptions(new[] { GUIAutoLayout.Height(40f) });
            row.CalcWidth();
            row.CalcHeight();
            Assert.AreEqual("0 0 4 4", row.groupMargin.left + " " + row.groupMargin.right + " " + row.groupMargin.top +
                            " " + row.groupMargin.bottom, "a height option: the left and right margins stay");
            Assert.AreEqual(196f, row.minWidth);
        }

        [Test]
        public void AStackedGroupPlacesEachChildAcrossItsWholeWidth()
        {
            GUIStyle stretching = Margins(4, true);
            GUIStyle fixedSize = Margins(6, false);
            GUIAutoLayoutGroup column = new GUIAutoLayoutGroup();
            GUIAutoLayoutEntry wide = new GUIAutoLayoutEntry(20f, 20f, 10f, 10f, stretching);
            GUIAutoLayoutEntry narrow = new GUIAutoLayoutEntry(20f, 40f, 10f, 10f, fixedSize);
            column.Add(wide);
            column.Add(narrow);
            column.CalcWidth();
            Assert.AreEqual(4, column.groupMargin.left, "the smaller of the children's margins");
            column.SetHorizontal(4f, 200f);
            Assert.AreEqual("4+200 6+40", Placed(new List<GUIAutoLayoutEntry> { wide, narrow }),
                            "the stretching child takes the width, the other its largest size");
            column.CalcHeight();
            Assert.AreEqual(26f, column.minHeight, "10 + the larger of 4 and 6 + 10");
            column.SetVertical(0f, 26f);
            Assert.AreEqual("0 16", wide.rect.y + " " + narrow.rect.y);
        }

        [Test]
        public void WrappedTextPlacedNarrowerIsTallerInTheSameLayout()
        {
            float wideHeight = 0f;
            float narrowHeight = 0f;
            float lineHeight = 0f;
            GUICallProbe.Make("wrap", () =>
            {
                GUIStyle label = GUI.skin.label;
                GUIContent text = new GUIContent("This text wraps when it is narrow");
                GUIAutoLayout.BeginVertical(GUIAutoLayout.Width(600f));
                Rect wide = GUILayoutUtility.ReserveRect(text, label);
                GUIAutoLayout.EndVertical();
                GUIAutoLayout.BeginVertical(GUIAutoLayout.Width(120f));
                Rect narrow = GUILayoutUtility.ReserveRect(text, label);
                GUIAutoLayout.EndVertical();
                if (Event.current.type == EventType.Repaint)
                {
                    wideHeight = wide.height;
                    narrowHeight = narrow.height;
                    lineHeight = label.CalcHeight(new GUIContent("A"), 600f);
                }
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(lineHeight, wideHeight, "one line when wide");
            Assert.IsTrue(narrowHeight > 1.5f * lineHeight, "several lines when narrow: " + narrowHeight + " " + lineHeight);
        }

        [Test]
        public void AScrollGroupNarrowerThanItsContentReservesItsBars()
        {
            GUISkin skin = GUIUtility.GetDefaultSkin();
            GUIAutoLayoutScrollGroup view = new GUIAutoLayoutScrollGroup();
            view.horizontalScrollbar = skin.horizontalScrollbar;
            view.verticalScrollbar = skin.verticalScrollbar;
            view.Add(new GUIAutoLayoutEntry(300f, 300f, 500f, 500f, Margins(0, false)));
            view.CalcWidth();
            Assert.AreEqual(32f, view.minWidth, "a scrolling axis asks for little");
            Assert.AreEqual(300f, view.measuredMinWidth);
            view.SetHorizontal(0f, 200f);
            Assert.IsTrue(view.wantsHorizontalBar);
            Assert.AreEqual("200 300", view.rect.width + " " + view.clientWidth, "the content at its own width");
            view.CalcHeight();
            float bar = skin.horizontalScrollbar.fixedHeight + skin.horizontalScrollbar.margin.top;
            Assert.AreEqual(32f, view.minHeight);
            view.SetVertical(0f, 100f);
            Assert.AreEqual("100 500", view.rect.height + " " + view.clientHeight);

            GUIAutoLayoutScrollGroup roomy = new GUIAutoLayoutScrollGroup();
            roomy.horizontalScrollbar = skin.horizontalScrollbar;
            roomy.verticalScrollbar = skin.verticalScrollbar;
            roomy.Add(new GUIAutoLayoutEntry(100f, 100f, 50f, 50f, Margins(0, false)));
            roomy.CalcWidth();
            roomy.SetHorizontal(0f, 200f);
            Assert.IsFalse(roomy.wantsHorizontalBar);
            roomy.CalcHeight();
            roomy.SetVertical(0f, 80f + bar);
            Assert.AreEqual(80f + bar, roomy.clientHeight, "no bar: the whole height");
        }
    }
}
