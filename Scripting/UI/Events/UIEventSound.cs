// Plays a clip through the kit's effects volume on a chosen pointer event, while enabled.
using OrvelEngine;

public class UIEventSound : MonoBehaviour
{
    public AudioClip soundClip;
    public UISoundTrigger soundTrigger = UISoundTrigger.Click;
    public float soundVolume = 1f;
    public float soundPitch = 1f;

    void OnUIHover(bool isOver)
    {
        if (enabled && ((isOver && soundTrigger == UISoundTrigger.HoverOver) ||
                        (!isOver && soundTrigger == UISoundTrigger.HoverOut)))
            Play();
    }

    void OnUIPress(bool isDown)
    {
        if (enabled && ((isDown && soundTrigger == UISoundTrigger.PressDown) ||
                        (!isDown && soundTrigger == UISoundTrigger.Release)))
            Play();
    }

    void OnUIClick()
    {
        if (enabled && soundTrigger == UISoundTrigger.Click)
            Play();
    }

    void Play()
    {
        UIUtility.PlayEffect(soundClip, soundVolume, soundPitch);
    }
}
