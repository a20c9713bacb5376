// Plays the tweens of one group on a host object when a chosen interface event arrives, and
// deactivates the host once they have all run out in a chosen direction: the usual way a popup
// fades out and disappears.
using OrvelEngine;

public class UIEventTweenPlayer : MonoBehaviour
{
    /// The object whose tweens play; the own object when null.
    public GameObject tweenHost;
    public GameObject finishReceiver;
    public string finishMessage;
    public TweenFinishedHandler onFinished;
    public int groupId;
    public UIPlayTrigger playTrigger = UIPlayTrigger.Click;
    public PlayDirection playDirection = PlayDirection.Forward;
    public bool resetOnPlay;
    public EnableCondition whenDisabled = EnableCondition.LeaveAsIs;
    public DisableCondition disableWhenDone = DisableCondition.NeverDisable;
    /// Takes the tweens of the host's active hierarchy instead of the host alone.
    public bool includeChildren;

    UITweener[] playingTweens;
    bool triggerStarted;
    bool triggerHighlighted;

    void Start()
    {
        triggerStarted = true;
        if (tweenHost == null)
            tweenHost = gameObject;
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
        if (!enabled)
            return;
        if (UITriggerFilter.PlaysOnPress(playTrigger, isDown))
            PlayForTrigger(isDown);
    }

    void OnUISelect(bool selected)
    {
        if (!enabled)
            return;
        if (UITriggerFilter.PlaysOnSelect(playTrigger, selected))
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
        if (!enabled)
            return;
        if (UITriggerFilter.PlaysOnToggle(playTrigger, on))
            PlayForTrigger(true);
    }

    /// Deactivates the host once every played tween of the group has stopped at the end of the
    /// disabling direction; the check runs once per play.
    void Update()
    {
        if (disableWhenDone == DisableCondition.NeverDisable || playingTweens == null)
            return;
        bool properlyFinished = true;
        foreach (UITweener tween in playingTweens)
        {
            if (tween == null || tween.groupId != groupId)
                continue;
            if (tween.enabled)
                return;
            if ((int)tween.Direction != (int)disableWhenDone)
                properlyFinished = false;
        }
        if (properlyFinished)
            UIUtility.SetBranchActive(Host, false);
        playingTweens = null;
    }

    GameObject Host
    {
        get { return tweenHost != null ? tweenHost : gameObject; }
    }

    /// Plays the group's tweens in the positive direction when `forward`, else the other way.
    public void PlayForTrigger(bool forward)
    {
        GameObject host = Host;
        if (!UIUtility.IsActiveInScene(host))
        {
            if (whenDisabled != EnableCondition.EnableThenPlay)
                return;
            UIUtility.SetBranchActive(host, true);
        }
        playingTweens = includeChildren ? host.GetComponentsInSubtree<UITweener>() : host.GetComponents<UITweener>();
        if (playingTweens.Length == 0)
        {
            if (disableWhenDone != DisableCondition.NeverDisable)
                UIUtility.SetBranchActive(host, false);
            return;
        }
        if (playDirection == PlayDirection.Backward)
            forward = !forward;
        bool hostActivated = false;
        foreach (UITweener tween in playingTweens)
        {
            if (tween.groupId != groupId)
                continue;
            if (!hostActivated && !UIUtility.IsActiveInScene(host))
            {
                UIUtility.SetBranchActive(host, true);
                hostActivated = true;
            }
            if (playDirection == PlayDirection.Flip)
                tween.ToggleDirection();
            else
                tween.Play(forward);
            if (resetOnPlay)
                tween.Rewind();
            tween.finishedCallback = onFinished;
            if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            {
                tween.finishReceiver = finishReceiver;
                tween.finishMessage = finishMessage;
            }
        }
    }
}
