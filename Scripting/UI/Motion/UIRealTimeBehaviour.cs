// The base of every toolkit component that moves by itself: it measures real time between its
// steps, whatever the game's time scale, and hands it out in whole milliseconds, never more
// than a second at a time. Time under half a millisecond waits for the next step.
using OrvelEngine;

public class UIRealTimeBehaviour : MonoBehaviour
{
    /// The longest step handed out, in seconds; longer stalls are dropped.
    public const float LongestStep = 1f;

    float realTimeNowValue;
    float lastStepTime;
    float stepSecondsValue;
    float carriedSeconds;
    bool stepStarted;

    /// The real time the last step read.
    public float realTimeNow
    {
        get { return realTimeNowValue; }
    }

    /// The length of the last step.
    public float stepSeconds
    {
        get { return stepSecondsValue; }
    }

    /// Restarts the clock: the first step measures only the time since enabling.
    protected virtual void OnEnable()
    {
        stepStarted = true;
        stepSecondsValue = 0f;
        lastStepTime = Time.realtimeSinceStartup;
    }

    /// One step; call it once a frame. The real time since the last step in whole milliseconds.
    protected float AdvanceRealTime()
    {
        realTimeNowValue = Time.realtimeSinceStartup;
        if (!stepStarted)
        {
            stepStarted = true;
            lastStepTime = realTimeNowValue;
            stepSecondsValue = 0f;
            return 0f;
        }
        carriedSeconds += Mathf.Max(0f, realTimeNowValue - lastStepTime);
        stepSecondsValue = Mathf.Round(carriedSeconds * 1000f) * 0.001f;
        carriedSeconds -= stepSecondsValue;
        if (stepSecondsValue > LongestStep)
            stepSecondsValue = LongestStep;
        lastStepTime = realTimeNowValue;
        return stepSecondsValue;
    }
}
