// Plays an Animation through the animation player when a chosen interface event arrives:
// forwards for the positive side of the event, backwards for the other.
using OrvelEngine;

public class UIEventAnimationPlayer : MonoBehaviour
{
    /// The animation played; when null at play time the first one on or below this object is
    /// taken and kept.
    public Animation animationTarget;
    /// Null lets the animation player choose the clip.
    public string clipName;
    public GameObject finishReceiver;
    public string finishMessage;
    /// Handed to the animation player as its finish callback.
    public AnimationFinishedHandler onFinished;
    public UIPlayTrigger playTrigger = UIPlayTrigger.Click;
    /// The direction of the positive side of the event.
    public PlayDirection playDirection = PlayDirection.Forward;
    /// Restarts the clips from their start (their end when played backwards).
    public bool resetOnPlay;
    /// Clears the event camera's selection when it is this object.
    public bool clearSelection;
    public EnableCondition whenDisabled = EnableCondition.LeaveAsIs;
    public DisableCondition disableWhenDone = DisableCondition.NeverDisable;

    bool triggerStarted;
    bool triggerHighlighted;

    void Start()
    {
        triggerStarted = true;
    }

    /// Re-applies hover from the event camera when the object was highlighted.
    void OnEnable()
    {
        if (triggerStarted && triggerHighlighted)
            OnUIHover(UICamera.IsHovered(gameObject));
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (UITriggerFilter.PlaysOnHover(playTrigger, isOver))
            PlayForTrigger(isOver);
        triggerHighlighted = isOver;
    }

    void OnUIPress(bool isDown)
    {
        if (enabled && UITriggerFilter.PlaysOnPress(playTrigger, isDown))
            PlayForTrigger(isDown);
    }

    void OnUISelect(bool selected)
    {
        if (enabled && UITriggerFilter.PlaysOnSelect(playTrigger, selected))
            PlayForTrigger(selected);
    }

    void OnUIClick()
    {
        if (enabled && playTrigger == UIPlayTrigger.Click)
            PlayForTrigger(true);
    }

    void OnUIDoubleClick()
    {
        if (enabled && playTrigger == UIPlayTrigger.DoubleClick)
            PlayForTrigger(true);
    }

    /// Both states play the positive direction.
    void OnToggleStateChanged(bool on)
    {
        if (enabled && UITriggerFilter.PlaysOnToggle(playTrigger, on))
            PlayForTrigger(true);
    }

    /// Plays `playDirection` when `forward`, else the opposite one.
    public void PlayForTrigger(bool forward)
    {
        if (animationTarget == null)
            animationTarget = GetComponentInSubtree<Animation>();
        if (animationTarget == null)
            return;
        if (clearSelection && UICamera.GetSelected() == gameObject)
            UICamera.SetSelected(null);
        PlayDirection direction = forward ? playDirection : (PlayDirection)(-(int)playDirection);
        ActiveAnimation player = ActiveAnimation.PlayOn(animationTarget, clipName, direction, whenDisabled,
                                                        disableWhenDone);
        if (player == null)
            return;
        if (resetOnPlay)
            player.RewindClips();
        player.finishedCallback = onFinished;
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
        {
            player.finishReceiver = finishReceiver;
            player.finishMessage = finishMessage;
        }
        else
            player.finishReceiver = null;
    }
}
