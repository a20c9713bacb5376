// The round's small widget operations: finding HUD objects and their components by name, alpha
// and colour changes through the objects' tweens, particle bursts and sounds. A missing object
// or component is skipped.
using OrvelEngine;

public partial class GameController
{
    /// The scene object of the name; null for no name.
    static GameObject Named(string name)
    {
        return string.IsNullOrEmpty(name) ? null : GameObject.Find(name);
    }

    static T ComponentOf<T>(GameObject target) where T : Component
    {
        return target != null ? target.GetComponent<T>() : null;
    }

    static T ComponentOf<T>(string name) where T : Component
    {
        return ComponentOf<T>(Named(name));
    }

    static GameObject AnswerWidget(int index, string suffix)
    {
        return GameObject.Find(GameSceneNames.AnswerWidget(index, suffix));
    }

    /// The alpha of the object's alpha tween target (its widget or panel) at once.
    static void SetAlpha(GameObject target, float alpha)
    {
        UIAlphaTween fade = ComponentOf<UIAlphaTween>(target);
        if (fade != null)
        {
            fade.CurrentValue = alpha;
            return;
        }
        UIWidget widget = ComponentOf<UIWidget>(target);
        if (widget != null)
            widget.alpha = alpha;
    }

    static void SetChildrenAlpha(GameObject parent, float alpha)
    {
        if (parent == null)
            return;
        foreach (Transform child in parent.transform)
            SetAlpha(child.gameObject, alpha);
    }

    /// Fades the object in (its alpha tween forwards) or out (backwards).
    static void Fade(GameObject target, bool fadeIn)
    {
        Play<UIAlphaTween>(target, fadeIn);
    }

    static void Fade(string name, bool fadeIn)
    {
        Fade(GameObject.Find(name), fadeIn);
    }

    static void FadeChildren(GameObject parent, bool fadeIn)
    {
        if (parent == null)
            return;
        foreach (Transform child in parent.transform)
            Fade(child.gameObject, fadeIn);
    }

    /// The colour tween's target takes the colour at once.
    static void SetTweenColour(GameObject target, Color colour)
    {
        UIColorTween tint = ComponentOf<UIColorTween>(target);
        if (tint != null)
            tint.CurrentValue = colour;
    }

    /// The colour tween plays from `from` to `to` from its beginning.
    static void TweenColour(GameObject target, Color from, Color to)
    {
        UIColorTween tint = ComponentOf<UIColorTween>(target);
        if (tint == null)
            return;
        tint.startValue = from;
        tint.endValue = to;
        TweenPlayback.ResetToBeginningAndPlay(tint, true);
    }

    /// The label's colour goes from what it shows now to clear white.
    static void TweenColourToClear(GameObject target)
    {
        UIColorTween tint = ComponentOf<UIColorTween>(target);
        if (tint != null)
            TweenColour(target, tint.CurrentValue, ClearWhite);
    }

    static void SetText(GameObject target, string text)
    {
        UITextWidget label = ComponentOf<UITextWidget>(target);
        if (label != null)
            label.text = text;
    }

    static void SetSprite(GameObject target, string sprite)
    {
        UIImageWidget image = ComponentOf<UIImageWidget>(target);
        if (image != null)
            image.imageName = sprite;
    }

    static void SetWidgetEnabled(GameObject target, bool enabled)
    {
        UIWidget widget = ComponentOf<UIWidget>(target);
        if (widget != null)
            widget.enabled = enabled;
    }

    static void SetInteractive(GameObject target, bool interactive)
    {
        UIActionButton button = ComponentOf<UIActionButton>(target);
        if (button != null)
            button.SetInteractive(interactive);
    }

    static void PlayBurst(GameObject target)
    {
        ParticleSystem burst = ComponentOf<ParticleSystem>(target);
        if (burst != null)
            burst.Play();
    }

    static void StopBurst(GameObject target)
    {
        ParticleSystem burst = ComponentOf<ParticleSystem>(target);
        if (burst != null)
            burst.Stop();
    }

    /// Plays a clip of the sound player on the object's audio source.
    static void PlayClip(int clip, GameObject sourceObject, float volume)
    {
        if (SoundPlayer.Instance != null)
            SoundPlayer.Instance.PlaySound(clip, ComponentOf<AudioSource>(sourceObject), 1f, volume);
    }

    static UIValueSlider Slider
    {
        get { return ComponentOf<UIValueSlider>(GameSceneNames.Slider); }
    }

    static void SetSliderEnabled(bool enabled)
    {
        UIValueSlider slider = Slider;
        if (slider != null)
            slider.enabled = enabled;
    }

    /// The slider track's width: its local scale x.
    static float SliderTrackWidth()
    {
        GameObject track = GameObject.Find(GameSceneNames.SliderTrack);
        return track != null ? track.transform.localScale.x : 0f;
    }
}
