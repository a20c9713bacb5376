// A diagnostic readout of the frame rate: measured over fixed intervals of game time and drawn in
// a small GUI window, green when good, red when poor, yellow when very poor. The window can be
// dragged anywhere on the screen. It reads the time scale and never changes it.
using System.Collections;
using OrvelEngine;

public class FrameRateOverlay : MonoBehaviour
{
    public const string RateSuffix = " FPS";
    /// Shown until a frame has been counted (the rate is then 0 / 0).
    public const string PlaceholderText = "--";
    public const float GoodRate = 30f;
    public const float PoorRate = 10f;
    public const int MaxDecimals = 10;

    public static readonly Color GoodColor = new Color(0f, 1f, 0f, 1f);
    public static readonly Color PoorColor = new Color(1f, 0f, 0f, 1f);
    public static readonly Color VeryPoorColor = new Color(1f, 0.92156863f, 0.015686275f, 1f);

    // Frame times are floats: 1 / deltaTime of a frame of exactly 1/30 s reads 29.999998, so a
    // rate this close to a threshold counts as on it.
    const float ThresholdTolerance = 1e-5f;

    public string rateText = "";
    public Rect windowRect = new Rect(10f, 10f, 75f, 50f);
    public bool colorByRate = true;
    public bool draggable = true;
    public float updateInterval = 0.5f;
    public int decimals = 1;
    public float timeScaleSum;
    public int framesCounted;
    public Color rateColor = Color.white;

    GUIStyle labelStyle;

    void Start()
    {
        StartCoroutine(MeasureRate());
    }

    void Update()
    {
        CountFrame(Time.timeScale, Time.deltaTime);
    }

    /// One frame of the given time scale and length in game time. A frame without game time (time
    /// scale 0) counts at rate 0 rather than 0 / 0.
    public void CountFrame(float timeScale, float deltaTime)
    {
        timeScaleSum += deltaTime > 0f ? timeScale / deltaTime : 0f;
        framesCounted += 1;
    }

    IEnumerator MeasureRate()
    {
        while (true)
        {
            Measure();
            yield return new WaitForSeconds(updateInterval);
        }
    }

    /// The rate of the frames counted since the last measurement, then a new count.
    public void Measure()
    {
        if (framesCounted == 0)
        {
            rateText = PlaceholderText;
        }
        else
        {
            float rate = timeScaleSum / framesCounted;
            rateText = rate.ToString("f" + Mathf.Clamp(decimals, 0, MaxDecimals));
            rateColor = ColorOfRate(rate);
        }
        timeScaleSum = 0f;
        framesCounted = 0;
    }

    public static Color ColorOfRate(float rate)
    {
        if (rate >= GoodRate * (1f - ThresholdTolerance))
            return GoodColor;
        if (rate > PoorRate * (1f + ThresholdTolerance))
            return PoorColor;
        return VeryPoorColor;
    }

    void OnGUI()
    {
        if (labelStyle == null)
        {
            labelStyle = new GUIStyle(GUI.skin.label);
            labelStyle.normal.textColor = Color.white;
            labelStyle.alignment = TextAnchor.MiddleCenter;
        }
        GUI.color = colorByRate ? rateColor : Color.white;
        windowRect = GUI.Window(0, windowRect, DrawRateWindow, "");
    }

    void DrawRateWindow(int id)
    {
        GUI.Label(new Rect(0f, 0f, windowRect.width, windowRect.height), rateText + RateSuffix, labelStyle);
        if (draggable)
            GUI.DragWindow(new Rect(0f, 0f, Screen.width, Screen.height));
    }
}
