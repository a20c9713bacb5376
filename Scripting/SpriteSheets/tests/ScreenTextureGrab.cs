// Fills a texture from the screen's bottom-left corner once, after its camera's first render,
// then hides what it drew there: the test scenes' way to make an atlas texture with pixels.
using OrvelEngine;

namespace OrvelSpriteSheetsTests
{
    public class ScreenTextureGrab : MonoBehaviour
    {
        public Texture2D target;
        public GameObject drawn;
        public bool done;

        void OnPostRender()
        {
            if (done)
                return;
            target.ReadPixels(new Rect(0f, 0f, target.width, target.height), 0, 0);
            target.Apply();
            drawn.SetActive(false);
            done = true;
        }
    }
}
