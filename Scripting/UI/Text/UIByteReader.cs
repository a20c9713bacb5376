// Reads text resources byte by byte: lines of UTF-8 text, and whole resources of "key = value"
// lines into a map. Lines starting with "//" are comments; "\n" inside a value stands for a line
// break; a key given twice keeps its later value.
using System.Collections.Generic;
using System.Text;
using OrvelEngine;

public class UIByteReader
{
    public const string CommentMarker = "//";
    public const string LineBreakEscape = "\\n";
    public const string LineBreak = "\n";
    const byte FirstPrintableByte = 32;
    const byte LineFeed = 10;
    const byte CarriageReturn = 13;

    byte[] data;
    int cursor;

    /// Reads the array itself, not a copy.
    public UIByteReader(byte[] bytes)
    {
        data = bytes;
    }

    public UIByteReader(TextAsset asset)
    {
        data = asset.bytes;
    }

    public bool HasMore
    {
        get { return data != null && cursor < data.Length; }
    }

    public static string DecodeUtf8(byte[] bytes, int start, int length)
    {
        return Encoding.UTF8.GetString(bytes, start, length);
    }

    /// The next line that is not empty, control bytes before it skipped; null at the end.
    public string NextLine()
    {
        if (data == null)
            return null;
        int length = data.Length;
        while (cursor < length && data[cursor] < FirstPrintableByte)
            ++cursor;
        if (cursor >= length)
        {
            cursor = length;
            return null;
        }
        int end = cursor;
        while (end < length && data[end] != LineFeed && data[end] != CarriageReturn)
            ++end;
        string line = DecodeUtf8(data, cursor, end - cursor);
        cursor = end + 1;
        return line;
    }

    /// Every "key = value" line; comments and lines without both sides are skipped.
    public Dictionary<string, string> ReadKeyValues()
    {
        Dictionary<string, string> values = new Dictionary<string, string>();
        while (HasMore)
        {
            string line = NextLine();
            if (line == null)
                break;
            if (line.StartsWith(CommentMarker, System.StringComparison.Ordinal))
                continue;
            string[] parts = line.Split(new char[] { '=' }, 2, System.StringSplitOptions.RemoveEmptyEntries);
            if (parts.Length != 2)
                continue;
            string key = parts[0].Trim();
            string value = parts[1].Trim().Replace(LineBreakEscape, LineBreak);
            values[key] = value;
        }
        return values;
    }
}
