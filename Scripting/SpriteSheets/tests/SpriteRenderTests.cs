// A sprite animation drawn headless: the frames of an atlas over a texture of four colour blocks
// (red, green, blue, white; drawn, then read back from the screen), one frame per 1/25 s; the
// saved frame shows the frame the clock has reached.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SpriteRenderTests
    {
        internal const int kBlock = 2;
        const float kSpriteSize = 200f;
        static readonly Color[] kBlockColours = { Color.red, Color.green, Color.blue, Color.white };

        internal static Material SpriteMaterial(Texture texture)
        {
            Shader shader = Shader.Find("Sprites/Default");
            Assert.IsNotNull(shader, "the sprite shader is found by name");
            Material material = new Material(shader);
            material.mainTexture = texture;
            return material;
        }

        // A camera with one unit per screen pixel and world (0, 0) at the bottom-left corner.
        internal static Camera PixelCamera()
        {
            GameObject go = new GameObject("camera");
            Camera camera = go.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = Screen.height * 0.5f;
            go.transform.position = new Vector3(Screen.width * 0.5f, Screen.height * 0.5f, -10f);
            return camera;
        }

        internal static GameObject Quad(string name, Vector3 position, float size, Material material, Color colour)
        {
            Mesh mesh = SpriteScene.NewQuad(name);
            mesh.colors = new Color[] { colour, colour, colour, colour };
            GameObject go = SpriteScene.NewHolder(name, mesh);
            go.GetComponent<Renderer>().sharedMaterial = material;
            go.transform.position = position;
            go.transform.localScale = new Vector3(size, size, 1f);
            return go;
        }

        // The four colour blocks side by side at the screen's bottom-left corner, read into the
        // texture after the first frame's render.
        internal static Texture2D BlockTexture(Camera camera)
        {
            Texture2D texture = new Texture2D(kBlock * kBlockColours.Length, kBlock, TextureFormat.ARGB32, false);
            Material plain = SpriteMaterial(null);
            GameObject blocks = new GameObject("blocks");
            for (int i = 0; i < kBlockColours.Length; i++) {
                GameObject block = Quad("block " + i, new Vector3(kBlock * i, 0f, 0f), kBlock, plain, kBlockColours[i]);
                block.transform.parent = blocks.transform;
                block.SetActive(true);
            }
            ScreenTextureGrab grab = camera.gameObject.AddComponent<ScreenTextureGrab>();
            grab.target = texture;
            grab.drawn = blocks;
            return texture;
        }

        internal static Color32 At(PngImage image, float x, float y)
        {
            return image.ScreenPixel((int)x, (int)y);
        }

        internal static void IsColour(Color expected, Color32 actual, string where)
        {
            Color32 wanted = expected;
            Assert.IsTrue(System.Math.Abs(wanted.r - actual.r) <= 2 && System.Math.Abs(wanted.g - actual.g) <= 2 &&
                          System.Math.Abs(wanted.b - actual.b) <= 2,
                          where + ": expected " + wanted + " but was " + actual);
        }

        [Test]
        public void TheSavedFrameShowsTheFrameTheClockHasReached()
        {
            SpriteScene.LoadTexture();
            Camera camera = PixelCamera();
            Texture2D texture = BlockTexture(camera);
            Vector3 corner = new Vector3(200f, 300f, 0f);
            GameObject holder = Quad("sprite", corner, kSpriteSize, SpriteMaterial(texture), Color.white);
            SheetAnimatedSprite sprite = holder.AddComponent<SheetAnimatedSprite>();
            sprite.atlasName = SpriteScene.StripAtlas;
            sprite.frameNames.AddRange(new string[] { "red", "green", "blue", "white" });
            holder.SetActive(true);

            // The animation starts in the first frame and steps every third frame of 1/60 s:
            // the eighth frame shows the third atlas frame, the blue block.
            EngineHost.StepFrames(7);
            string path = EngineHost.CaptureFrame("sprite-animation.png");
            Assert.IsNotNull(path);
            PngImage image = PngImage.Read(path);
            float middle = kSpriteSize * 0.5f;
            IsColour(Color.blue, At(image, corner.x + middle, corner.y + middle), "the sprite's middle");
            // Off the middle, but not so far out that filtering reaches the neighbouring block.
            IsColour(Color.blue, At(image, corner.x + kSpriteSize * 0.3f, corner.y + kSpriteSize * 0.7f), "up and left");
            IsColour(Color.blue, At(image, corner.x + kSpriteSize * 0.7f, corner.y + kSpriteSize * 0.3f), "down and right");
            Color32 background = At(image, 500f, 900f);
            Assert.IsTrue(background.b < 200 || background.r > 50, "the background is not the sprite's blue");
            IsColour(background, At(image, corner.x - 10f, corner.y + middle), "left of the sprite");

            // Three frames later: the white block.
            EngineHost.StepFrames(2);
            image = PngImage.Read(EngineHost.CaptureFrame("sprite-animation-later.png"));
            IsColour(Color.white, At(image, corner.x + middle, corner.y + middle), "a step later");
        }
    }
}
