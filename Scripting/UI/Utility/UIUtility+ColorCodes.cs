// Inline colour codes of the toolkit's texts: [RRGGBB] switches to a colour, [-] returns to the
// one before; the codes are read onto a caller's colour stack or removed, and vertex colours are
// premultiplied.
using System.Collections.Generic;
using OrvelEngine;

public static partial class UIUtility
{
    const int ColorCodeLength = 8;
    const int PopCodeLength = 3;

    public static Color ReadHexColor(string text, int offset)
    {
        return new Color(ReadHexByte(text, offset) * UIMathUtility.ByteToUnit,
                         ReadHexByte(text, offset + 2) * UIMathUtility.ByteToUnit,
                         ReadHexByte(text, offset + 4) * UIMathUtility.ByteToUnit, 1f);
    }

    static int ReadHexByte(string text, int offset)
    {
        return UIMathUtility.HexDigitValue(text[offset]) * 16 + UIMathUtility.HexDigitValue(text[offset + 1]);
    }

    /// RRGGBB in upper case.
    public static string HexColorText(Color col)
    {
        return UIMathUtility.FormatHex24((UIMathUtility.PackColor(col) >> 8) & 0xFFFFFF);
    }

    /// The length of the colour code at text[index] ('['): 8, 3, or 0 when there is none. With a
    /// stack, [RRGGBB] pushes its colour (keeping the alpha in force) and [-] pops one, never the
    /// base colour; without one, any eight-character bracket group counts.
    public static int ReadColorTag(string text, int index, UIArrayList<Color> stack, bool premultiply)
    {
        int n = text.Length;
        if (index + 2 >= n)
            return 0;
        if (text[index + 1] == '-')
        {
            if (text[index + 2] != ']')
                return 0;
            if (stack != null && stack.count > 1)
                stack.RemoveAtIndex(stack.count - 1);
            return PopCodeLength;
        }
        if (index + 7 >= n || text[index + 7] != ']')
            return 0;
        if (stack == null)
            return ColorCodeLength;
        Color col = ReadHexColor(text, index + 1);
        if (HexColorText(col) != text.Substring(index + 1, 6).ToUpperInvariant())
            return 0;
        col.a = stack[stack.count - 1].a;
        if (premultiply && col.a != 1f)
            col = Color.Lerp(transparentBlack, col, col.a);
        stack.Append(col);
        return ColorCodeLength;
    }

    public static string RemoveColorTags(string text)
    {
        if (text == null)
            return null;
        int i = 0;
        while (i < text.Length)
        {
            int length;
            if (text[i] == '[' && (length = ReadColorTag(text, i, null, false)) > 0)
                text = text.Remove(i, length);
            else
                ++i;
        }
        return text;
    }

    public static Color PremultiplyRgb(Color col)
    {
        if (col.a != 1f)
        {
            col.r *= col.a;
            col.g *= col.a;
            col.b *= col.a;
        }
        return col;
    }
}
