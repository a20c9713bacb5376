// Image widgets: entry binding by name, texture rectangles, kinds and their variants, slice
// borders, paddings and the pixel snap; the flipbook that drives them.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ImageWidgetTests
    {
        static UIImageWidget NewImage<T>(UIImageAtlas atlas) where T : UIImageWidget
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            UIImageWidget image = go.AddComponent<T>();
            if (atlas != null)
                image.imageAtlas = atlas;
            return image;
        }

        static void AreRectsNear(Rect expected, Rect actual, string label)
        {
            Assert.AreNear(expected.x, actual.x, 1e-5, label + " x");
            Assert.AreNear(expected.y, actual.y, 1e-5, label + " y");
            Assert.AreNear(expected.width, actual.width, 1e-5, label + " width");
            Assert.AreNear(expected.height, actual.height, 1e-5, label + " height");
        }

        [Test]
        public void AnAtlasWithoutANameShowsItsFirstEntryAndAnUnknownNameKeepsTheLastRectangles()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UIImageWidget image = NewImage<UIImageWidget>(atlas);
            Assert.AreEqual("Panel", image.imageName);
            Assert.IsTrue(image.FindEntry() == atlas.entries[0]);
            AreRectsNear(UIMathUtility.PixelRectToUV(new Rect(0f, 0f, 32f, 32f), 128, 64), image.frameUV, "panel");

            image.imageName = "Bar";
            AreRectsNear(UIMathUtility.PixelRectToUV(new Rect(32f, 0f, 64f, 16f), 128, 64), image.frameUV, "bar");
            image.imageName = "bar";
            Assert.IsFalse(image.HasEntry);
            Assert.AreEqual("bar", image.imageName);
            AreRectsNear(UIMathUtility.PixelRectToUV(new Rect(32f, 0f, 64f, 16f), 128, 64), image.frameUV, "kept");

            image.imageName = "";
            Assert.AreEqual("", image.imageName);
        }

        [Test]
        public void AnotherAtlasLooksTheSameNameUp()
        {
            UIImageAtlas first = TestAtlas.Create(false);
            UIImageAtlas second = TestAtlas.Create(false);
            second.entries.Reverse();
            UIImageWidget image = NewImage<UIImageWidget>(first);
            image.imageName = "Frame1";
            image.imageAtlas = second;
            Assert.AreEqual("Frame1", image.imageName);
            Assert.IsTrue(image.FindEntry() == second.LookupEntry("Frame1"));
        }

        [Test]
        public void AtlasesInTextureCoordinatesGiveTheSameRectangles()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            atlas.entryUnits = UIAtlasUnits.UVUnits;
            UIImageWidget image = NewImage<UINineSliceImageWidget>(atlas);
            AreRectsNear(UIMathUtility.PixelRectToUV(new Rect(8f, 8f, 16f, 16f), 128, 64), image.centreUV, "centre");
            Vector4 border = image.sliceBorder;
            Assert.IsTrue(border.Equals(new Vector4(8f, 8f, 8f, 8f)), border.ToString());
            Assert.IsTrue(image.hasBorder);
        }

        [Test]
        public void UnitsDoNotChangeWithoutATexturedMaterial()
        {
            UIImageAtlas atlas = new GameObject("bare").AddComponent<UIImageAtlas>();
            using (LogRecorder log = new LogRecorder())
            {
                atlas.entryUnits = UIAtlasUnits.UVUnits;
                Assert.AreEqual(1, log.errorCount);
            }
            Assert.AreEqual(UIAtlasUnits.PixelUnits, atlas.entryUnits);
        }

        [Test]
        public void SettersClampAndVariantsKeepTheirKind()
        {
            UIImageWidget image = NewImage<UIImageWidget>(TestAtlas.Create(false));
            image.partialAmount = 1.5f;
            Assert.AreEqual(1f, image.partialAmount);
            image.partialAmount = -2f;
            Assert.AreEqual(0f, image.partialAmount);
            UIImageWidget partial = NewImage<UIPartialImageWidget>(TestAtlas.Create(false));
            partial.imageKind = UIImageKind.Stretched;
            Assert.AreEqual(UIImageKind.Partial, partial.imageKind);
            Assert.AreEqual(UIImageKind.Repeated, NewImage<UIRepeatImageWidget>(null).imageKind);
            Assert.AreEqual(UIImageKind.NineSliced, NewImage<UINineSliceImageWidget>(null).imageKind);
        }

        [Test]
        public void PaddingWidensOnlyStretchedImages()
        {
            UIImageWidget image = NewImage<UIImageWidget>(TestAtlas.Create(false));
            image.imageName = "Padded";
            Assert.IsTrue(image.unitPadding.Equals(new Vector4(0.125f, 0.25f, 0.125f, 0.125f)));
            image.imageKind = UIImageKind.NineSliced;
            Assert.IsTrue(image.unitPadding.Equals(Vector4.zero));
        }

        [Test]
        public void PixelSnapsOfEachKind()
        {
            UIImageWidget sliced = NewImage<UINineSliceImageWidget>(TestAtlas.Create(false));
            sliced.transform.localScale = new Vector3(13.2f, 9f, 5f);
            sliced.transform.localPosition = new Vector3(2.5f, 3.5f, 0.4f);
            sliced.SnapToPixels();
            Assert.IsTrue(sliced.transform.localScale.Equals(new Vector3(14f, 8f, 1f)), sliced.transform.localScale.ToString());
            Assert.IsTrue(sliced.transform.localPosition.Equals(new Vector3(2f, 4f, 0f)));

            UIImageAtlas atlas = TestAtlas.Create(false);
            UIAtlasEntry odd = new UIAtlasEntry();
            odd.entryName = "Odd";
            odd.outerRect = odd.innerRect = new Rect(0f, 40f, 33f, 20f);
            atlas.entries.Add(odd);
            UIImageWidget stretched = NewImage<UIImageWidget>(atlas);
            stretched.imageName = "Odd";
            stretched.pivot = WidgetPivot.Middle;
            var positions = new[] { new { x = 1.9f, snapped = 2.5f }, new { x = 1.3f, snapped = 1.5f },
                                    new { x = -1.3f, snapped = -1.5f } };
            foreach (var c in positions)
            {
                stretched.transform.localPosition = new Vector3(c.x, 7.3f, 0f);
                stretched.SnapToPixels();
                Assert.IsTrue(stretched.transform.localScale.Equals(new Vector3(33f, 20f, 1f)));
                Assert.AreEqual(c.snapped, stretched.transform.localPosition.x, "x from " + c.x);
                Assert.AreEqual(7f, stretched.transform.localPosition.y);
            }
        }

        [Test]
        public void ARepeatedImageWithAnEmptyTileWarnsAndStaysUnderTheCap()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UIAtlasEntry empty = new UIAtlasEntry();
            empty.entryName = "Empty";
            empty.outerRect = new Rect(0f, 0f, 16f, 16f);
            empty.innerRect = new Rect(4f, 4f, 0f, 0f);
            atlas.entries.Add(empty);
            UIImageWidget tiled = NewImage<UIRepeatImageWidget>(atlas);
            tiled.imageName = "Empty";
            tiled.transform.localScale = new Vector3(200f, 100f, 1f);
            using (LogRecorder log = new LogRecorder())
            {
                EngineHost.StepFrames(2);
                Assert.IsTrue(log.warningCount >= 1);
                Assert.IsTrue(log.lastWarning.Contains(UIUtility.HierarchyPath(tiled.gameObject)), log.lastWarning);
            }
            Assert.IsTrue(tiled.geometry.vertices.count <= 4 * UIImageGeometry.MaxRepeatedTiles);
            Assert.IsTrue(tiled.geometry.vertices.count > 0);
            UIMeshBatch drawCall = UIScene.DrawCallOf(tiled.currentPanel, atlas.atlasMaterial);
            Assert.IsNotNull(drawCall);
            Assert.AreEqual(tiled.geometry.vertices.count, drawCall.currentMesh.vertices.Length);
        }

        [Test]
        public void RedirectingAnAtlasRebindsTheWidgetsThatUseIt()
        {
            UIImageAtlas front = TestAtlas.Create(false);
            UIImageAtlas back = TestAtlas.Create(false);
            UIImageWidget image = NewImage<UIImageWidget>(front);
            image.imageName = "Bar";
            Assert.IsTrue(image.FindEntry() == front.LookupEntry("Bar"));
            front.redirectAtlas = back;
            Assert.IsTrue(image.FindEntry() == back.LookupEntry("Bar"));
            Assert.IsTrue(image.material == back.atlasMaterial);
        }

        [Test]
        public void APremultipliedAtlasPremultipliesTheVertexColour()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UIImageWidget image = NewImage<UIImageWidget>(atlas);
            image.color = new Color(1f, 1f, 1f, 0.5f);
            UIArrayList<Vector3> vertices = new UIArrayList<Vector3>();
            UIArrayList<Vector2> uvs = new UIArrayList<Vector2>();
            UIArrayList<Color32> colors = new UIArrayList<Color32>();
            image.FillGeometry(vertices, uvs, colors);
            Assert.AreEqual((byte)255, colors[0].r);
            Assert.IsFalse(atlas.isPremultiplied);

            Material premultiplied = new Material(Shader.Find("UI/Premultiplied Colored"));
            premultiplied.mainTexture = atlas.atlasTexture;
            atlas.atlasMaterial = premultiplied;
            Assert.IsTrue(atlas.isPremultiplied);
            colors.MakeEmpty();
            image.FillGeometry(vertices, uvs, colors);
            Assert.AreEqual((byte)127, colors[0].r);
            Assert.AreEqual((byte)127, colors[0].a);
        }
    }
}
