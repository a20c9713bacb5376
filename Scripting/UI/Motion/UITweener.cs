// The base of every tween: progress from 0 to 1 over a duration, after a delay, on the real-time
// or the game clock, with repeat styles, easing and a shaping curve; a tween that plays once
// reports its end by callback and by message, then switches itself off.
using OrvelEngine;

public abstract class UITweener : UIRealTimeBehaviour
{
    const float HalfPi = 1.57079637f;
    const float TwoPi = 6.28318548f;
    /// The rate of a tween without a positive duration: it completes within a millisecond.
    const float InstantStepPerSecond = 1000f;

    public TweenFinishedHandler finishedCallback;
    /// Maps the eased progress to the value applied; null applies the eased progress.
    public AnimationCurve shapeCurve = NewDefaultShapeCurve();
    public GameObject finishReceiver;
    public string finishMessage;
    public TweenEasing easing = TweenEasing.Linear;
    public TweenRepeat repeat = TweenRepeat.Once;
    public bool useRealTime = true;
    public float startDelay;
    public float durationSeconds = 1f;
    /// Squares the curvature of the sine easings.
    public bool steeperEasing;
    /// The group trigger components pick tweens by.
    public int groupId;

    bool hasStarted;
    float startAt;
    /// The duration the rate was computed for; none at first, so a duration of 0 gets its rate too.
    float cachedDuration = float.NaN;
    float stepPerSecond = 1f;
    float progress;

    /// The straight line from (0, 0) to (1, 1).
    public static AnimationCurve NewDefaultShapeCurve()
    {
        return new AnimationCurve(new Keyframe(0f, 0f, 0f, 1f), new Keyframe(1f, 1f, 1f, 0f));
    }

    /// The signed change of progress per second. A new duration gives a new rate played
    /// forwards, so a tween running backwards when its duration changes turns round; Play and
    /// ToggleDirection take the direction they want after asking for the rate.
    public float StepPerSecond()
    {
        if (durationSeconds != cachedDuration)
        {
            cachedDuration = durationSeconds;
            stepPerSecond = Mathf.Abs(durationSeconds > 0f ? 1f / durationSeconds : InstantStepPerSecond);
        }
        return stepPerSecond;
    }

    public float Progress
    {
        get { return progress; }
    }

    public PlayDirection Direction
    {
        get { return stepPerSecond < 0f ? PlayDirection.Backward : PlayDirection.Forward; }
    }

    protected virtual void Start()
    {
        Update();
    }

    public void Update()
    {
        float step = useRealTime ? AdvanceRealTime() : Time.deltaTime;
        float now = useRealTime ? realTimeNow : Time.time;
        if (!hasStarted)
        {
            hasStarted = true;
            startAt = now + startDelay;
        }
        if (now < startAt)
            return;

        progress += StepPerSecond() * step;
        if (repeat == TweenRepeat.Repeat)
        {
            if (progress > 1f)
                progress -= Mathf.Floor(progress);
        }
        else if (repeat == TweenRepeat.Alternate)
        {
            if (progress > 1f)
            {
                progress = 1f - (progress - Mathf.Floor(progress));
                stepPerSecond = -stepPerSecond;
            }
            else if (progress < 0f)
            {
                progress = -progress;
                progress -= Mathf.Floor(progress);
                stepPerSecond = -stepPerSecond;
            }
        }

        if (repeat == TweenRepeat.Once && (progress > 1f || progress < 0f))
        {
            progress = Mathf.Clamp01(progress);
            SampleAt(progress, true);
            if (finishedCallback != null)
                finishedCallback(this);
            if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
                finishReceiver.SendMessage(finishMessage, this, UIUtility.DontRequireReceiver);
            // The callback or the message may have played the tween again.
            if ((progress == 1f && stepPerSecond > 0f) || (progress == 0f && stepPerSecond < 0f))
                enabled = false;
        }
        else
        {
            SampleAt(progress, false);
        }
    }

    protected virtual void OnDisable()
    {
        hasStarted = false;
    }

    /// Applies the value for a progress: clamped, eased, then shaped.
    public void SampleAt(float p, bool finished)
    {
        float t = Mathf.Clamp01(p);
        switch (easing)
        {
        case TweenEasing.SineIn:
            t = 1f - Mathf.Sin(HalfPi * (1f - t));
            if (steeperEasing)
                t = t * t;
            break;
        case TweenEasing.SineOut:
            t = Mathf.Sin(HalfPi * t);
            if (steeperEasing)
                t = 1f - (1f - t) * (1f - t);
            break;
        case TweenEasing.SineInOut:
            t = t - Mathf.Sin(TwoPi * t) / TwoPi;
            if (steeperEasing)
            {
                float u = t * 2f - 1f;
                float sign = u >= 0f ? 1f : -1f;
                u = 1f - Mathf.Abs(u);
                u = 1f - u * u;
                t = sign * u * 0.5f + 0.5f;
            }
            break;
        case TweenEasing.BounceAtEnd:
            t = BounceEase(t);
            break;
        case TweenEasing.BounceAtStart:
            t = 1f - BounceEase(1f - t);
            break;
        }
        if (shapeCurve != null)
            t = shapeCurve.Evaluate(t);
        ApplyValue(t, finished);
    }

    /// A bounce on to 1 in four arcs; the first arc ends slightly above 1.
    public static float BounceEase(float t)
    {
        if (t < 0.363636f)
            return 7.5685f * t * t;
        if (t < 0.727272f)
        {
            float u = t - 0.545454f;
            return 7.5625f * u * u + 0.75f;
        }
        if (t < 0.90909f)
        {
            float u = t - 0.818181f;
            return 7.5625f * u * u + 0.9375f;
        }
        float v = t - 0.9545454f;
        return 7.5625f * v * v + 0.984375f;
    }

    /// Plays forwards or backwards from the current progress, starting at once.
    public void Play(bool forward)
    {
        stepPerSecond = Mathf.Abs(StepPerSecond());
        if (!forward)
            stepPerSecond = -stepPerSecond;
        enabled = true;
        Update();
    }

    /// Back to the start of the current direction, applied at once; the delay applies again.
    public void Rewind()
    {
        hasStarted = false;
        progress = stepPerSecond < 0f ? 1f : 0f;
        SampleAt(progress, false);
    }

    /// Plays the other way than now; a tween at its start plays forwards.
    public void ToggleDirection()
    {
        if (progress > 0f)
            stepPerSecond = -StepPerSecond();
        else
            stepPerSecond = Mathf.Abs(StepPerSecond());
        enabled = true;
    }

    /// Applies an eased value; `finished` is true for the last value of a tween played once.
    protected abstract void ApplyValue(float value, bool finished);

    /// The object's tween of type T, added when missing, set to play once forwards over
    /// `duration` from progress 0 and enabled. Easing, delay, clock and group stay as they were.
    public static T BeginOn<T>(GameObject go, float duration) where T : UITweener
    {
        T tween = go.GetComponent<T>();
        if (tween == null)
            tween = go.AddComponent<T>();
        tween.hasStarted = false;
        tween.durationSeconds = duration;
        tween.progress = 0f;
        tween.stepPerSecond = Mathf.Abs(tween.StepPerSecond());
        tween.repeat = TweenRepeat.Once;
        tween.shapeCurve = NewDefaultShapeCurve();
        tween.finishReceiver = null;
        tween.finishMessage = null;
        tween.finishedCallback = null;
        tween.enabled = true;
        return tween;
    }

    /// The common end of the typed starts: a tween without a positive duration is applied at once.
    protected static void FinishAtOnceWithoutDuration(UITweener tween, float duration)
    {
        if (duration > 0f)
            return;
        tween.SampleAt(1f, true);
        tween.enabled = false;
    }
}
