// Turns a text widget into a log or chat box: text is added paragraph by paragraph, each one
// wrapped once with the widget's font, only the newest paragraphs are kept, and the widget shows
// the lines that fit the log's height from a scroll position that the wheel moves.
using OrvelEngine;

public class UIScrollingTextLog : MonoBehaviour
{
    public const int DefaultMaxParagraphs = 50;
    const float LinesPerWheelStep = 10f;
    const int UnlimitedVisibleLines = 100000;

    public UITextWidget logText;
    public char[] lineBreakChars = { '\n' };
    UIArrayList<UILogParagraph> paragraphs = new UIArrayList<UILogParagraph>();
    public UILogOrder logOrder = UILogOrder.ReadFromTop;
    public float wrapWidth;
    public float wrapHeight;
    public int maxParagraphs = DefaultMaxParagraphs;
    public bool wheelScrolls = true;
    public float scrollLines;
    bool focused;
    int totalLines;

    public int paragraphCount
    {
        get { return paragraphs.count; }
    }

    public int lineCount
    {
        get { return totalLines; }
    }

    public string ParagraphText(int index)
    {
        return paragraphs[index].paragraphText;
    }

    void Awake()
    {
        if (logText == null)
            logText = GetComponent<UITextWidget>();
        if (logText != null)
            logText.boxWidth = 0;
        Collider box = GetComponent<Collider>();
        if (box == null)
            return;
        Vector3 size = box.bounds.size;
        Vector3 lossy = transform.lossyScale;
        if (wrapHeight <= 0f)
            wrapHeight = size.y / lossy.y;
        if (wrapWidth <= 0f)
            wrapWidth = size.x / lossy.x;
    }

    /// Empties the log and shows nothing. The line count goes with the paragraphs: left as it
    /// was, it would count lines no paragraph holds until the next paragraph with a font recounts.
    public void ClearLog()
    {
        paragraphs.MakeEmpty();
        totalLines = 0;
        RefreshVisibleLines();
    }

    public void AddParagraph(string text)
    {
        AddParagraph(text, true);
    }

    public void AddParagraph(string text, bool refresh)
    {
        UILogParagraph paragraph;
        if (paragraphs.count < maxParagraphs)
        {
            paragraph = new UILogParagraph();
        }
        else
        {
            paragraph = paragraphs[0];
            paragraphs.RemoveAtIndex(0);
            // A reused paragraph never shows the lines of the text it held before: without a font
            // to wrap the new text, it has no lines, and the line count drops by the old ones.
            paragraph.paragraphLines = null;
        }
        paragraph.paragraphText = text;
        paragraphs.Append(paragraph);
        if (logText != null && logText.font != null)
        {
            Vector3 s = logText.transform.localScale;
            paragraph.WrapWith(logText.font, wrapWidth / s.x, wrapHeight / s.y, logText.maxLines, logText.useMarkup,
                               logText.symbolMode, lineBreakChars);
        }
        totalLines = UILogParagraph.CountLines(paragraphs);
        if (refresh)
            RefreshVisibleLines();
    }

    /// Stores the pointer's focus: the wheel scrolls the log while the pointer is over it.
    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        focused = isOver;
    }

    void OnUIScroll(float delta)
    {
        if (!enabled || !focused || !wheelScrolls)
            return;
        if (logOrder == UILogOrder.KeepNewestVisible)
            scrollLines = Mathf.Max(0f, scrollLines + delta * LinesPerWheelStep);
        else
            scrollLines = Mathf.Max(0f, scrollLines - delta * LinesPerWheelStep);
        RefreshVisibleLines();
    }

    public void RefreshVisibleLines()
    {
        if (logText == null || logText.font == null)
            return;
        int visible = wrapHeight > 0f ? Mathf.FloorToInt(wrapHeight / logText.transform.localScale.y) : UnlimitedVisibleLines;
        int skip = UILogParagraph.LinesToSkip(logOrder, totalLines, visible, ref scrollLines);
        logText.text = UILogParagraph.JoinLines(paragraphs, skip, visible);
    }
}
