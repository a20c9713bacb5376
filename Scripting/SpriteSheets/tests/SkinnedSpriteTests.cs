// Sprites on skinned meshes: the frame written into the skinned renderer's own copy (bones and
// bind poses kept), the renderer's script face, and a headless screenshot of a skinned sprite
// drawn where its bone carries it.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SkinnedSpriteTests
    {
        // The unit quad with every vertex on bone 0, whose bind pose is the identity.
        static Mesh NewSkinnedQuad(string name)
        {
            Mesh mesh = SpriteScene.NewQuad(name);
            BoneWeight weight = new BoneWeight();
            weight.boneIndex0 = 0;
            weight.weight0 = 1f;
            mesh.boneWeights = new BoneWeight[] { weight, weight, weight, weight };
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity };
            return mesh;
        }

        // An inactive object drawing the mesh with a skinned renderer moved by the bone.
        static GameObject NewSkinnedHolder(string name, Mesh mesh, Transform bone)
        {
            GameObject go = new GameObject(name);
            go.SetActive(false);
            SkinnedMeshRenderer renderer = go.AddComponent<SkinnedMeshRenderer>();
            renderer.sharedMesh = mesh;
            renderer.bones = new Transform[] { bone };
            return go;
        }

        [Test]
        public void AFrameIsWrittenIntoTheSkinnedRenderersOwnCopy()
        {
            SpriteScene.LoadTexture();
            Mesh template = NewSkinnedQuad("skinned tile");
            GameObject go = NewSkinnedHolder("skinned sprite", template, new GameObject("bone").transform);
            GameSkinnedSprite sprite = go.AddComponent<GameSkinnedSprite>();
            sprite.atlasName = SpriteScene.TestAtlas;
            sprite.frameName = "part";
            SpriteScene.Wake(sprite);

            Mesh copy = go.GetComponent<SkinnedMeshRenderer>().sharedMesh;
            Assert.IsTrue(copy != template, "a copy of its own");
            Assert.AreEqual("skinned tile_cpy", copy.name);
            Assert.AreEqual("(0.25,0.5) (0.5,0.5) (0.25,0.625) (0.5,0.625)", SpriteScene.Uvs(copy));
            Assert.AreEqual("(0,0) (1,0) (0,1) (1,1)", SpriteScene.Uvs(template), "the template never changes");
            Assert.AreEqual(4, copy.boneWeights.Length, "the copy keeps the bone weights");
            Assert.AreEqual(1, copy.bindposes.Length, "and the bind poses");
            Assert.IsTrue(sprite.GetTemplateMesh() == template);
        }

        [Test]
        public void TheSkinnedRendererKeepsWhatScriptsGiveIt()
        {
            Mesh mesh = NewSkinnedQuad("quad");
            Transform bone = new GameObject("bone").transform;
            GameObject go = NewSkinnedHolder("holder", mesh, bone);
            SkinnedMeshRenderer renderer = go.GetComponent<SkinnedMeshRenderer>();
            Assert.IsTrue(renderer.sharedMesh == mesh);
            Assert.AreEqual(1, renderer.bones.Length);
            Assert.IsTrue(renderer.bones[0] == bone);
            renderer.bones = null;
            Assert.AreEqual(0, renderer.bones.Length, "a null array sets no bones");
            Assert.IsNull(renderer.rootBone);
            renderer.rootBone = bone;
            Assert.IsTrue(renderer.rootBone == bone);
            renderer.quality = 2;
            Assert.AreEqual(2, renderer.quality);
            renderer.updateWhenOffscreen = true;
            Assert.IsTrue(renderer.updateWhenOffscreen);
            renderer.updateWhenOffscreen = false;
            renderer.localBounds = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 2f, 2f));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), renderer.localBounds.center);
            Assert.AreEqual(0f, renderer.GetBlendShapeWeight(0), "the mesh has no blend shapes");
            Assert.Throws<System.NullReferenceException>(() => renderer.BakeMesh(null));

            renderer.bones = new Transform[] { bone };
            bone.position = new Vector3(3f, 4f, 0f);
            Mesh baked = new Mesh();
            renderer.BakeMesh(baked);
            Assert.AreEqual(new Vector3(4f, 5f, 0f), baked.vertices[3], "the pose follows the bone");
            Assert.AreEqual(0, baked.boneWeights.Length);
        }

        [Test]
        public void TheSavedFrameShowsTheSkinnedSpriteWhereItsBoneIs()
        {
            SpriteScene.LoadTexture();
            Camera camera = SpriteRenderTests.PixelCamera();
            Texture2D texture = SpriteRenderTests.BlockTexture(camera);
            GameObject bone = new GameObject("bone");
            bone.transform.position = new Vector3(300f, 500f, 0f);
            bone.transform.localScale = new Vector3(200f, 200f, 1f);
            GameObject go = NewSkinnedHolder("skinned sprite", NewSkinnedQuad("skinned quad"), bone.transform);
            SkinnedMeshRenderer renderer = go.GetComponent<SkinnedMeshRenderer>();
            renderer.sharedMaterial = SpriteRenderTests.SpriteMaterial(texture);
            renderer.updateWhenOffscreen = true;
            GameSkinnedSprite sprite = go.AddComponent<GameSkinnedSprite>();
            sprite.atlasName = SpriteScene.StripAtlas;
            sprite.frameName = "blue";
            go.SetActive(true);

            EngineHost.StepFrames(2);
            PngImage image = PngImage.Read(EngineHost.CaptureFrame("skinned-sprite.png"));
            SpriteRenderTests.IsColour(Color.blue, SpriteRenderTests.At(image, 400f, 600f), "the sprite's middle");
            SpriteRenderTests.IsColour(Color.blue, SpriteRenderTests.At(image, 360f, 640f), "up and left");
            Color32 background = SpriteRenderTests.At(image, 600f, 1000f);
            SpriteRenderTests.IsColour(background, SpriteRenderTests.At(image, 280f, 600f), "left of the sprite");

            // The bone moves and the sprite with it; its bounds follow the bones.
            bone.transform.position = new Vector3(100f, 150f, 0f);
            image = PngImage.Read(EngineHost.CaptureFrame("skinned-sprite-moved.png"));
            SpriteRenderTests.IsColour(Color.blue, SpriteRenderTests.At(image, 200f, 250f), "the moved sprite's middle");
            SpriteRenderTests.IsColour(background, SpriteRenderTests.At(image, 400f, 600f), "where it was");
        }
    }
}
