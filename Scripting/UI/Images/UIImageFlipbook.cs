// Animates an image widget through the atlas entries whose names share a prefix, in name order,
// at a fixed frame rate, once or in a loop.
using System.Collections.Generic;
using OrvelEngine;

public class UIImageFlipbook : MonoBehaviour
{
    [SerializeField] string m_FrameNameStart = "";
    public UIImageWidget targetImage;
    readonly List<string> frameNames = new List<string>();
    [SerializeField] int m_FrameRate = 30;
    [SerializeField] bool m_Loops = true;
    float frameClock;
    int frameIndex;
    bool runningValue = true;

    public int frameCount
    {
        get { return frameNames.Count; }
    }

    public int frameRate
    {
        get { return m_FrameRate; }
        set { m_FrameRate = value; }
    }

    /// The prefix of the frame names; empty takes every entry.
    public string frameNameStart
    {
        get { return m_FrameNameStart; }
        set
        {
            if (string.CompareOrdinal(m_FrameNameStart, value) == 0)
                return;
            m_FrameNameStart = value;
            CollectFrames();
        }
    }

    public bool loops
    {
        get { return m_Loops; }
        set { m_Loops = value; }
    }

    public bool running
    {
        get { return runningValue; }
    }

    void Start()
    {
        CollectFrames();
    }

    void Update()
    {
        if (!runningValue || frameNames.Count <= 1 || !Application.isPlaying || m_FrameRate <= 0)
            return;
        frameClock += Time.deltaTime;
        float period = 1f / m_FrameRate;
        if (!(period < frameClock))
            return;
        frameClock = period > 0f ? frameClock - period : 0f;
        ++frameIndex;
        if (frameIndex >= frameNames.Count)
        {
            frameIndex = 0;
            runningValue = m_Loops;
        }
        if (runningValue)
            ShowFrame();
    }

    void ShowFrame()
    {
        targetImage.imageName = frameNames[frameIndex];
        targetImage.SnapToPixels();
    }

    public void CollectFrames()
    {
        if (targetImage == null)
            targetImage = GetComponent<UIImageWidget>();
        frameNames.Clear();
        if (targetImage != null && targetImage.imageAtlas != null)
        {
            string prefix = m_FrameNameStart;
            foreach (UIAtlasEntry entry in targetImage.imageAtlas.entries)
            {
                if (entry == null)
                    continue;
                if (string.IsNullOrEmpty(prefix) ||
                    (entry.entryName != null && entry.entryName.StartsWith(prefix, System.StringComparison.Ordinal)))
                    frameNames.Add(entry.entryName);
            }
        }
        frameNames.Sort(System.StringComparer.Ordinal);
    }

    /// Runs again from the first frame and shows it at once.
    public void Restart()
    {
        runningValue = true;
        frameIndex = 0;
        if (targetImage != null && frameNames.Count > 0)
            ShowFrame();
    }
}
