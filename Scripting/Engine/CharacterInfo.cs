// The placement of one character of a font: its texture and vertex rectangles and advance.
namespace OrvelEngine
{
    public struct CharacterInfo
    {
        /// The character's code point.
        public int index;
        /// Its rectangle in the font texture, in texture coordinates.
        public Rect uv;
        /// Its rectangle relative to the baseline, in pixels.
        public Rect vert;
        /// How far the next character moves along the line, in pixels.
        public float width;
        /// The font size the character was rendered at (0 the font's own size).
        public int size;
        public int style;
        /// Whether the character lies rotated in the texture.
        public bool flipped;
    }
}
