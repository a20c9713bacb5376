// One paragraph of a scrolling text log: the text as added and its lines, wrapped once with the
// log's font and box; and the joining of the lines that show.
using System.Text;
using OrvelEngine;

public class UILogParagraph
{
    /// Put between two shown lines; makes the text widget start a new line.
    public const string LineSeparator = "\n";

    public string paragraphText;
    public string[] paragraphLines;

    /// Wraps paragraphText with the font into the box and splits the result at the break
    /// characters (empty pieces kept).
    public void WrapWith(UITextFont font, float width, float height, int maxLines, bool useMarkup,
                         UISymbolMode symbolMode, char[] lineBreakChars)
    {
        string wrapped;
        font.BreakIntoLines(paragraphText, out wrapped, width, height, maxLines, useMarkup, symbolMode);
        paragraphLines = wrapped.Split(lineBreakChars);
    }

    public int LineCount
    {
        get { return paragraphLines != null ? paragraphLines.Length : 0; }
    }

    public static int CountLines(UIArrayList<UILogParagraph> paragraphs)
    {
        int total = 0;
        for (int i = 0; i < paragraphs.count; ++i)
            total += paragraphs[i].LineCount;
        return total;
    }

    /// The lines after the first skip ones, oldest paragraph first, at most visible of them.
    public static string JoinLines(UIArrayList<UILogParagraph> paragraphs, int skip, int visible)
    {
        StringBuilder text = new StringBuilder();
        int shown = 0;
        for (int p = 0; p < paragraphs.count && shown < visible; ++p)
        {
            string[] lines = paragraphs[p].paragraphLines;
            if (lines == null)
                continue;
            for (int i = 0; i < lines.Length && shown < visible; ++i)
            {
                if (skip > 0)
                {
                    --skip;
                    continue;
                }
                if (text.Length > 0)
                    text.Append(LineSeparator);
                text.Append(lines[i]);
                ++shown;
            }
        }
        return text.ToString();
    }

    /// The number of leading lines to pass over for the order: the scroll position, cut so that
    /// a full page shows, counted from the end when the newest lines are kept visible. The cut
    /// position is written back.
    public static int LinesToSkip(UILogOrder order, int totalLines, int visible, ref float scrollLines)
    {
        int skip = Mathf.RoundToInt(scrollLines);
        if (visible + skip > totalLines)
        {
            skip = System.Math.Max(0, totalLines - visible);
            scrollLines = skip;
        }
        if (order == UILogOrder.KeepNewestVisible)
            skip = System.Math.Max(0, totalLines - visible - skip);
        return skip;
    }
}
