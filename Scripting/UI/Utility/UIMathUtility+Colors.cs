// Colours packed as 0xRRGGBBAA and hexadecimal and binary text.
using System.Text;
using OrvelEngine;

public static partial class UIMathUtility
{
    /// The float nearest 1/255.
    public const float ByteToUnit = 0.00392156886f;
    /// Put before the digits of bits 23, 15 and 7 by FormatBinary.
    public const string BinaryByteSeparator = " ";

    /// Hexadecimal digits in either case; every other character reads 15.
    public static int HexDigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return 15;
    }

    public static char HexDigitChar(int value)
    {
        if (value > 15)
            return 'F';
        if (value >= 10)
            return (char)(value + 55);
        return (char)(ushort)(48 + value);
    }

    /// The low 24 bits as six upper-case digits.
    public static string FormatHex24(int value)
    {
        return (value & 0xFFFFFF).ToString("X6");
    }

    /// Channels are rounded (ties to even), not clamped.
    public static int PackColor(Color col)
    {
        int r = Mathf.RoundToInt(col.r * 255f);
        int g = Mathf.RoundToInt(col.g * 255f);
        int b = Mathf.RoundToInt(col.b * 255f);
        int a = Mathf.RoundToInt(col.a * 255f);
        return (r << 24) | (g << 16) | (b << 8) | a;
    }

    public static Color UnpackColor(int value)
    {
        return new Color(((value >> 24) & 255) * ByteToUnit, ((value >> 16) & 255) * ByteToUnit,
                         ((value >> 8) & 255) * ByteToUnit, (value & 255) * ByteToUnit);
    }

    public static Color UnpackColorUnsigned(uint value)
    {
        return UnpackColor(unchecked((int)value));
    }

    /// The lowest `bits` digits, most significant first.
    public static string FormatBinary(int value, int bits)
    {
        StringBuilder text = new StringBuilder();
        int i = bits;
        while (i > 0)
        {
            if (i == 8 || i == 16 || i == 24)
                text.Append(BinaryByteSeparator);
            --i;
            text.Append((value & (1 << (i & 31))) != 0 ? '1' : '0');
        }
        return text.ToString();
    }
}
