// Every input of a text generation except the text. Two settings are equal when their colours
// agree in 8 bits, their extents and pivots are approximately equal and the rest is the same.
namespace OrvelEngine
{
    public struct TextGenerationSettings
    {
        public Color color;
        /// 0 the font's own size; only dynamic fonts honour other sizes.
        public int fontSize;
        /// Only dynamic fonts honour a style other than normal.
        public FontStyle fontStyle;
        public bool richText;
        /// 0-8 row by row: the column (value mod 3) aligns the lines left, centre or right, the row
        /// places them top, middle or bottom.
        public int anchor;
        /// 0 bounded, 1 unbounded; 2, 3 and 4 fit the size and need a dynamic font.
        public int fitMode;
        public Vector2 extents;
        public Vector2 pivot;
        public Font font;

        public bool Equals(TextGenerationSettings other)
        {
            return CompareColors(color, other.color) && fontSize == other.fontSize && fontStyle == other.fontStyle &&
                   richText == other.richText && anchor == other.anchor && fitMode == other.fitMode &&
                   CompareVector2(extents, other.extents) && CompareVector2(pivot, other.pivot) && font == other.font;
        }

        static bool CompareColors(Color left, Color right)
        {
            Color32 a = left;
            Color32 b = right;
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }

        static bool CompareVector2(Vector2 a, Vector2 b)
        {
            return Mathf.Approximately(a.x, b.x) && Mathf.Approximately(a.y, b.y);
        }
    }
}
