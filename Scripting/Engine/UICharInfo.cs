// Where one character of generated text starts and how wide it is.
namespace OrvelEngine
{
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }
}
