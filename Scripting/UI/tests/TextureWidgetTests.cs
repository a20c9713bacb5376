// The texture widget: one material of its own, an assigned material's texture, the pixel size of
// its rectangle.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class TextureWidgetTests
    {
        [Test]
        public void AWidgetWithATextureMakesOneMaterialOfItsOwn()
        {
            Texture2D picture = new Texture2D(256, 128);
            UITextureWidget widget = new GameObject("picture").AddComponent<UITextureWidget>();
            widget.texture = picture;
            Material own = widget.material;
            Assert.IsNotNull(own);
            Assert.IsTrue(widget.HasOwnMaterial);
            Assert.IsTrue(own.mainTexture == picture);
            Assert.IsTrue(widget.material == own);
            Assert.IsFalse(widget.IsPremultiplied);

            Material assigned = UIScene.NewMaterial("assigned");
            Texture2D other = new Texture2D(64, 64);
            assigned.mainTexture = other;
            widget.material = assigned;
            Assert.IsFalse(widget.HasOwnMaterial);
            EngineHost.StepFrames(1);
            Assert.IsTrue(own == null, "the own material is destroyed");
            Assert.IsTrue(widget.texture == other);
        }

        [Test]
        public void ThePixelSnapTakesTheRectanglesPixelSize()
        {
            UITextureWidget widget = new GameObject("picture").AddComponent<UITextureWidget>();
            widget.texture = new Texture2D(256, 128);
            widget.textureRect = new Rect(0f, 0f, 0.5f, 1f);
            widget.SnapToPixels();
            Assert.IsTrue(widget.transform.localScale.Equals(new Vector3(128f, 128f, 1f)));
        }

        [Test]
        public void ItsQuadShowsTheTextureRectangle()
        {
            UITextureWidget widget = new GameObject("picture").AddComponent<UITextureWidget>();
            widget.textureRect = new Rect(0.25f, 0.5f, 0.5f, 0.25f);
            UIArrayList<Vector3> vertices = new UIArrayList<Vector3>();
            UIArrayList<Vector2> uvs = new UIArrayList<Vector2>();
            UIArrayList<Color32> colors = new UIArrayList<Color32>();
            widget.FillGeometry(vertices, uvs, colors);
            Assert.AreEqual(4, vertices.count);
            Assert.IsTrue(uvs[0].Equals(new Vector2(0.75f, 0.75f)) && uvs[2].Equals(new Vector2(0.25f, 0.5f)));
        }
    }
}
