// Tweens the volume of the object's audio source, or of the first one below it; a source plays
// only while it can be heard.
using OrvelEngine;

public class UIVolumeTween : UITweener
{
    /// The volume at or below which the source is switched off.
    const float SilentVolume = 0.01f;

    public float startValue;
    public float endValue = 1f;

    AudioSource cachedSource;

    /// The source, looked up on first use; without one the tween logs an error and stops.
    AudioSource Source
    {
        get
        {
            if (cachedSource != null)
                return cachedSource;
            cachedSource = GetComponent<AudioSource>();
            if (cachedSource == null)
                cachedSource = GetComponentInSubtree<AudioSource>();
            if (cachedSource == null)
            {
                Debug.LogError("A volume tween found no audio source on its object or below it.", this);
                enabled = false;
            }
            return cachedSource;
        }
    }

    public float CurrentValue
    {
        get
        {
            AudioSource source = Source;
            return source != null ? source.volume : 0f;
        }
        set
        {
            AudioSource source = Source;
            if (source != null)
                source.volume = value;
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        AudioSource source = Source;
        if (source == null)
            return;
        source.volume = UIMathUtility.BlendUnclamped(startValue, endValue, value);
        source.enabled = source.volume > SilentVolume;
    }

    public static UIVolumeTween BeginOn(GameObject go, float duration, float volume)
    {
        UIVolumeTween tween = BeginOn<UIVolumeTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = volume;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
