// Colour keywords and hexadecimal colours of drawing attributes, and the command letters of
// path data.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class ColorParser
    {
        const int kHexDigits = 6;
        const int kShortHexDigits = 3;
        const double kChannelMaximum = 255.0;

        static Dictionary<string, string> colorTable;
        static Dictionary<string, int> hexDigitTable;

        public static Dictionary<string, string> BuildColorTable()
        {
            if (colorTable == null)
            {
                var table = new Dictionary<string, string>(StringComparer.Ordinal);
                for (int i = 0; i < ColorKeywords.kTable.GetLength(0); ++i)
                    table.Add(ColorKeywords.kTable[i, 0], ColorKeywords.kTable[i, 1]);
                colorTable = table;
            }
            return colorTable;
        }

        // The six hexadecimal digits of a colour keyword; a keyword outside the table raises
        // KeyNotFoundException. The keyword is logged in the verbose log only: a line per lookup
        // would put one in the player's log for every keyword-coloured shape of every drawing.
        public static string GetNamedColorHex(string keyword)
        {
            Dictionary<string, string> table = BuildColorTable();
            if (ShapeLog.verbose)
                ShapeLog.Verbose(ParserTexts.kColorLogPrefix + keyword);
            return table[keyword];
        }

        // An opaque colour from three or six (or more, the rest ignored) hexadecimal digits without
        // the leading '#'; the empty text is black. Other lengths are outside the grammar and raise
        // IndexOutOfRangeException; null raises ArgumentNullException.
        public static Color ParseHexColor(string text)
        {
            if (text == null)
                throw new ArgumentNullException("text");
            if (string.Equals(text, "", StringComparison.Ordinal))
                return new Color(0f, 0f, 0f, 1f);
            if (text.Length == kShortHexDigits)
                text = new string(new[] { text[0], text[0], text[1], text[1], text[2], text[2] });
            if (text.Length < kHexDigits)
                throw new IndexOutOfRangeException("a hexadecimal colour needs 3 or 6 digits: \"" + text + "\"");
            return new Color(Channel(text, 0), Channel(text, 2), Channel(text, 4), 1f);
        }

        // 0-15 for a hexadecimal digit of either case, 0 for any other character.
        public static int HexDigitValue(char c)
        {
            if (hexDigitTable == null)
                hexDigitTable = BuildHexDigitTable();
            int value;
            return hexDigitTable.TryGetValue(c.ToString(), out value) ? value : 0;
        }

        // A letter that is not the exponent mark of a number.
        public static bool IsCommandLetter(char c)
        {
            return char.IsLetter(c) && c != 'e' && c != 'E';
        }

        static float Channel(string text, int first)
        {
            return (float)((16 * HexDigitValue(text[first]) + HexDigitValue(text[first + 1])) / kChannelMaximum);
        }

        static Dictionary<string, int> BuildHexDigitTable()
        {
            var table = new Dictionary<string, int>(StringComparer.Ordinal);
            for (int i = 0; i < 10; ++i)
                table.Add(((char)('0' + i)).ToString(), i);
            for (int i = 0; i < 6; ++i)
            {
                table.Add(((char)('a' + i)).ToString(), 10 + i);
                table.Add(((char)('A' + i)).ToString(), 10 + i);
            }
            return table;
        }
    }
}
