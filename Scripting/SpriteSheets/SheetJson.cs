// Decodes atlas description text: objects become dictionaries (ordinal keys), lists growable
// lists, numbers 64-bit integers or (with a '.' or an exponent) 64-bit floats, null nothing.
// Unterminated objects and lists decode to nothing; text that cannot be read at all (a colon in
// a list, a cut or non-hexadecimal '\u' escape, nesting past the limit) raises SheetJsonException.
namespace OrvelSpriteSheets
{
    public static class SheetJson
    {
        /// How deep objects and lists may nest; deeper text is refused instead of recursing on.
        public const int MaximumNesting = 128;

        public static object Decode(string text)
        {
            if (text == null)
                return null;
            SheetJsonParser parser = new SheetJsonParser(text);
            try {
                return parser.ParseValue();
            } finally {
                parser.Dispose();
            }
        }
    }
}
