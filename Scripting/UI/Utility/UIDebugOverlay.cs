// Diagnostic lines any code can post: in play mode the newest lines are kept by one overlay
// object that survives scene loads and draws them from the top left, one automatic-layout label
// a line; outside play mode they go to the engine's log. Also outlines a box with debug lines.
using System.Collections.Generic;
using OrvelEngine;
using Object = OrvelEngine.Object;

public class UIDebugOverlay : MonoBehaviour
{
    /// The lines kept: the newest ones, oldest first.
    public const int KeptLines = 21;
    public const string OverlayObjectName = "_UIDebugOverlay";

    /// The posted lines, oldest first.
    public static readonly List<string> postedLines = new List<string>();
    static UIDebugOverlay overlayInstance;

    public static void PostLine(string text)
    {
        if (!Application.isPlaying)
        {
            Debug.Log(text);
            return;
        }
        if (postedLines.Count >= KeptLines)
            postedLines.RemoveAt(0);
        postedLines.Add(text);
        if (overlayInstance == null)
        {
            GameObject go = new GameObject(OverlayObjectName);
            overlayInstance = go.AddComponent<UIDebugOverlay>();
            Object.DontDestroyOnLoad(go);
        }
    }

    void OnGUI()
    {
        int count = postedLines.Count;
        for (int i = 0; i < count; ++i)
            GUIAutoLayout.Label(postedLines[i]);
    }

    /// The box's rectangle at the depth of its centre, in red.
    public static void OutlineBounds(Bounds b)
    {
        Vector3 min = b.center - b.extents;
        Vector3 max = b.center + b.extents;
        float z = b.center.z;
        Color red = Color.red;
        Debug.DrawLine(new Vector3(min.x, min.y, z), new Vector3(max.x, min.y, z), red);
        Debug.DrawLine(new Vector3(min.x, min.y, z), new Vector3(min.x, max.y, z), red);
        Debug.DrawLine(new Vector3(max.x, min.y, z), new Vector3(max.x, max.y, z), red);
        Debug.DrawLine(new Vector3(min.x, max.y, z), new Vector3(max.x, max.y, z), red);
    }
}
