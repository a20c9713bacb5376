// The image atlas: name lookups, redirect chains (a loop is refused) and unit conversion.
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class AtlasTests
    {
        static UIAtlasEntry Entry(string name, Rect outer)
        {
            UIAtlasEntry entry = new UIAtlasEntry();
            entry.entryName = name;
            entry.outerRect = outer;
            entry.innerRect = outer;
            return entry;
        }

        static UIImageAtlas NewAtlas(string name, params string[] entryNames)
        {
            UIImageAtlas atlas = new GameObject(name).AddComponent<UIImageAtlas>();
            foreach (string entryName in entryNames)
                atlas.entries.Add(Entry(entryName, new Rect(0f, 0f, 1f, 1f)));
            return atlas;
        }

        static void AreRectsNear(Rect expected, Rect actual)
        {
            Assert.AreNear(expected.x, actual.x, 1e-5, "x");
            Assert.AreNear(expected.y, actual.y, 1e-5, "y");
            Assert.AreNear(expected.width, actual.width, 1e-5, "width");
            Assert.AreNear(expected.height, actual.height, 1e-5, "height");
        }

        [Test]
        public void LookupIsExactAndCaseSensitive()
        {
            UIImageAtlas atlas = NewAtlas("atlas", "Button", "", "button", "Button");
            atlas.entries.Insert(1, null);
            Assert.IsTrue(atlas.LookupEntry("Button") == atlas.entries[0]);
            Assert.IsTrue(atlas.LookupEntry("button") == atlas.entries[3]);
            Assert.IsNull(atlas.LookupEntry("BUTTON"));
            Assert.IsNull(atlas.LookupEntry(""));
            Assert.IsNull(atlas.LookupEntry(null));
            Assert.AreEqual("Button,button,Button", string.Join(",", atlas.EntryNames().ToArray()));
            Assert.IsFalse(new UIAtlasEntry().IsPadded);
            UIAtlasEntry padded = new UIAtlasEntry();
            padded.padBottom = 0.1f;
            Assert.IsTrue(padded.IsPadded);
        }

        [Test]
        public void NamesMatchExactlyIgnoringCaseOrByEveryWord()
        {
            UIImageAtlas atlas = NewAtlas("atlas", "button", "ButtonBig", "BigIcon");
            var cases = new[]
            {
                new { match = "Button", expected = "button" },
                new { match = "but big", expected = "ButtonBig" },
                new { match = "big big", expected = "ButtonBig,BigIcon" },
                new { match = "   ", expected = "button,ButtonBig,BigIcon" },
                new { match = "", expected = "button,ButtonBig,BigIcon" },
                new { match = "missing", expected = "" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, string.Join(",", atlas.EntryNamesMatching(c.match).ToArray()), c.match);
        }

        [Test]
        public void ARedirectedAtlasAnswersFromItsTargetAndKeepsItsOwnList()
        {
            UIImageAtlas front = NewAtlas("front", "own");
            UIImageAtlas back = NewAtlas("back", "shared");
            back.pixelScale = 2f;
            front.redirectAtlas = back;
            Assert.IsTrue(front.LookupEntry("shared") == back.entries[0]);
            Assert.IsNull(front.LookupEntry("own"));
            Assert.IsTrue(front.entries == back.entries);
            Assert.AreEqual(2f, front.pixelScale);
            front.pixelScale = 10f;
            Assert.AreEqual(UIImageAtlas.MaxPixelScale, back.pixelScale);
            front.redirectAtlas = null;
            Assert.AreEqual(1f, front.pixelScale);
            Assert.AreEqual("own", front.entries[0].entryName);
            front.pixelScale = 0.01f;
            Assert.AreEqual(UIImageAtlas.MinPixelScale, front.pixelScale);
        }

        [Test]
        public void RedirectsToItselfOrBackAreUndone()
        {
            UIImageAtlas a = NewAtlas("a");
            UIImageAtlas b = NewAtlas("b");
            a.redirectAtlas = a;
            Assert.IsNull(a.redirectAtlas);
            b.redirectAtlas = a;
            a.redirectAtlas = b;
            Assert.IsTrue(a.redirectAtlas == b);
            Assert.IsNull(b.redirectAtlas);
            Assert.IsTrue(a.LeadsTo(b) && a.LeadsTo(a) && !b.LeadsTo(a) && !a.LeadsTo(null));
            Assert.IsTrue(UIImageAtlas.AreLinked(b, a));
            Assert.IsFalse(UIImageAtlas.AreLinked(a, null));
        }

        [Test]
        public void ALongerRedirectLoopIsRefusedWithAnError()
        {
            UIImageAtlas a = NewAtlas("a", "fromA");
            UIImageAtlas b = NewAtlas("b", "fromB");
            UIImageAtlas c = NewAtlas("c", "fromC");
            a.redirectAtlas = b;
            b.redirectAtlas = c;
            using (LogRecorder log = new LogRecorder())
            {
                c.redirectAtlas = a;
                Assert.AreEqual(1, log.errorCount);
                Assert.IsTrue(log.lastError.Contains("lead back"), log.lastError);
            }
            Assert.IsNull(c.redirectAtlas);
            Assert.IsTrue(b.redirectAtlas == c);
            Assert.IsTrue(a.LookupEntry("fromC") == c.entries[0]);
            Assert.IsTrue(c.LookupEntry("fromC") == c.entries[0]);
            Assert.IsTrue(UIImageAtlas.AreLinked(c, a));
            a.RefreshUsers();
        }

        [Test]
        public void ALoopLeftByStoredDataIsReportedOnceAndEveryQueryEnds()
        {
            UIImageAtlas a = NewAtlas("a", "fromA");
            UIImageAtlas b = NewAtlas("b", "fromB");
            UIImageAtlas c = NewAtlas("c", "fromC");
            a.redirectAtlas = b;
            b.redirectAtlas = c;
            typeof(UIImageAtlas).GetField("redirectAtlasValue", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(c, a);
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsTrue(a.LookupEntry("fromA") == a.entries[0]);
                Assert.AreEqual(1f, b.pixelScale);
                Assert.IsTrue(a.LeadsTo(c) && c.LeadsTo(b));
                Assert.IsFalse(a.LeadsTo(NewAtlas("other")));
                a.RefreshUsers();
                Assert.AreEqual(2, log.errorCount);
            }
        }

        [Test]
        public void UnitsSwitchBetweenPixelsAndTextureCoordinates()
        {
            UIImageAtlas atlas = NewAtlas("atlas");
            Material material = UIScene.NewMaterial("sheet");
            material.mainTexture = new Texture2D(256, 128);
            atlas.atlasMaterial = material;
            UIAtlasEntry entry = Entry("panel", new Rect(0f, 0f, 64f, 32f));
            entry.innerRect = new Rect(8f, 8f, 48f, 16f);
            atlas.entries.Add(entry);
            atlas.entryUnits = UIAtlasUnits.UVUnits;
            Assert.AreEqual(UIAtlasUnits.UVUnits, atlas.entryUnits);
            AreRectsNear(new Rect(0f, 0.75f, 0.25f, 0.25f), entry.outerRect);
            AreRectsNear(new Rect(0.03125f, 0.8125f, 0.1875f, 0.125f), entry.innerRect);
            atlas.entryUnits = UIAtlasUnits.PixelUnits;
            AreRectsNear(new Rect(0f, 0f, 64f, 32f), entry.outerRect);
            AreRectsNear(new Rect(8f, 8f, 48f, 16f), entry.innerRect);
        }
    }
}
