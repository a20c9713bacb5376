// A development report of how the labels of buttons and tiles fit them. With the environment
// variable ORVEL_LABEL_REPORT set, every frame logs each shown button label whose text or place
// changed since its last line:
//   label fit BUTTON LABEL text X0 Y0 X1 Y1 frame X0 Y0 X1 Y1 whole|cut "TEXT"
// both boxes in the button's own space (interface units, y up): the text's from the font's
// measured size of what the label prints, the frame from the button's face widget (or its
// collider without one); "cut" when the label prints less than its text. The labels laid out
// beside buttons (children of a button's parent that are no button's) are logged with the frames
// of those buttons, both in the parent's space:
//   label beside PARENT LABEL text X0 Y0 X1 Y1 "TEXT"
//   label button PARENT BUTTON frame X0 Y0 X1 Y1
// Without the variable nothing is measured. Main thread.
using System.Collections.Generic;
using System.Globalization;
using OrvelEngine;

public static class LabelFitReport
{
    public const string SwitchVariable = "ORVEL_LABEL_REPORT";
    public const string LinePrefix = "label fit ";

    static bool? s_Enabled;
    static readonly Dictionary<int, string> s_LastLines = new Dictionary<int, string>();

    public static bool Enabled
    {
        get
        {
            if (!s_Enabled.HasValue)
                s_Enabled = !string.IsNullOrEmpty(System.Environment.GetEnvironmentVariable(SwitchVariable));
            return s_Enabled.Value;
        }
    }

    /// Logs the changed lines of every active button's labels.
    public static void ReportChanges()
    {
        Object[] buttons = Object.FindObjectsOfType(typeof(UIActionButton));
        if (buttons == null)
            return;
        foreach (Object found in buttons)
        {
            UIActionButton button = found as UIActionButton;
            Rect frame;
            if (button == null || !FrameOf(button, out frame))
                continue;
            foreach (UITextWidget label in button.GetComponentsInSubtree<UITextWidget>())
            {
                Rect text;
                if (!label.enabled || label.font == null || !TextBoxIn(button.transform, label, out text))
                    continue;
                string whole = Letters(label.processedText) >= Letters(label.text) ? " whole" : " cut";
                string line = LinePrefix + button.name + " " + label.name + " text " + Box(text) + " frame " +
                              Box(frame) + whole + " \"" + label.text.Replace("\n", "\\n") + "\"";
                LogChanged(label, line);
            }
        }
        ReportBesideButtons(buttons);
    }

    public const string BesidePrefix = "label beside ";
    public const string ButtonPrefix = "label button ";

    static void LogChanged(Object owner, string line)
    {
        string last;
        if (s_LastLines.TryGetValue(owner.GetInstanceID(), out last) && last == line)
            return;
        s_LastLines[owner.GetInstanceID()] = line;
        Debug.Log(line);
    }

    /// Logs the frames of the buttons and the labels that share a parent with one.
    static void ReportBesideButtons(Object[] buttons)
    {
        List<Transform> parents = new List<Transform>();
        foreach (Object found in buttons)
        {
            UIActionButton button = found as UIActionButton;
            Rect frame;
            Transform parent = button != null ? button.transform.parent : null;
            if (parent == null || !FrameOf(button, out frame))
                continue;
            Vector3[] corners = {new Vector3(frame.xMin, frame.yMin, 0f), new Vector3(frame.xMax, frame.yMax, 0f)};
            LogChanged(button, ButtonPrefix + parent.name + " " + button.name + " frame " +
                                   Box(Enclose(button.transform, parent, corners)));
            if (!parents.Contains(parent))
                parents.Add(parent);
        }
        foreach (Transform parent in parents)
        {
            for (int i = 0; i < parent.childCount; ++i)
            {
                Transform child = parent.GetChild(i);
                UITextWidget label = child.GetComponent<UITextWidget>();
                Rect text;
                if (label == null || !label.enabled || !child.gameObject.activeInHierarchy || label.font == null ||
                    child.GetComponent<UIActionButton>() != null || !TextBoxIn(parent, label, out text))
                    continue;
                LogChanged(label, BesidePrefix + parent.name + " " + label.name + " text " + Box(text) + " \"" +
                                      label.text.Replace("\n", "\\n") + "\"");
            }
        }
    }

    /// The characters of a text that wrapping keeps (line breaks and spaces aside).
    static int Letters(string text)
    {
        return text.Replace("\n", "").Replace(" ", "").Length;
    }

    static string Box(Rect r)
    {
        return string.Format(CultureInfo.InvariantCulture, "{0:0.#} {1:0.#} {2:0.#} {3:0.#}", r.xMin, r.yMin, r.xMax, r.yMax);
    }

    /// The box around points of one transform's space, in another's.
    static Rect Enclose(Transform from, Transform into, Vector3[] points)
    {
        float x0 = float.MaxValue, y0 = float.MaxValue, x1 = float.MinValue, y1 = float.MinValue;
        foreach (Vector3 p in points)
        {
            Vector3 q = into.InverseTransformPoint(from != null ? from.TransformPoint(p) : p);
            x0 = Mathf.Min(x0, q.x);
            y0 = Mathf.Min(y0, q.y);
            x1 = Mathf.Max(x1, q.x);
            y1 = Mathf.Max(y1, q.y);
        }
        return new Rect(x0, y0, x1 - x0, y1 - y0);
    }

    static bool FrameOf(UIActionButton button, out Rect frame)
    {
        UIWidget face = button.tintTarget != null ? button.tintTarget.GetComponent<UIWidget>() : null;
        if (face != null)
        {
            frame = Enclose(null, button.transform, UIMathUtility.WidgetWorldCorners(face));
            return true;
        }
        BoxCollider box = button.GetComponent<BoxCollider>();
        if (box == null)
        {
            frame = new Rect();
            return false;
        }
        Vector3 c = box.center, h = box.size * 0.5f;
        frame = new Rect(c.x - h.x, c.y - h.y, 2f * h.x, 2f * h.y);
        return true;
    }

    /// Where the label's printed text lies: the measured size placed in the label's box as its
    /// pivot aligns it. False for an empty text.
    static bool TextBoxIn(Transform space, UITextWidget label, out Rect box)
    {
        box = new Rect();
        string printed = label.processedText;
        if (string.IsNullOrEmpty(printed))
            return false;
        Vector2 size = label.font.MeasureText(printed, label.useMarkup, label.symbolMode);
        Vector2 extent = label.unitExtent;
        Vector2 shift = label.pivotShift;
        float left = shift.x * extent.x, top = shift.y * extent.y;
        int pivot = (int)label.pivot;
        if (pivot == 2 || pivot == 5 || pivot == 8)
            left += extent.x - size.x;
        else if (pivot == 1 || pivot == 4 || pivot == 7)
            left += (extent.x - size.x) * 0.5f;
        box = Enclose(label.widgetTransform, space, new[] {
            new Vector3(left, top, 0f), new Vector3(left + size.x, top - size.y, 0f)
        });
        return true;
    }
}
