// Plays the clips of an Animation forwards or backwards on the real-time clock, so interface
// animations run on while the game's time is scaled or paused. It disables the Animation and
// steps and samples its states itself; when every played state has reached the end of its
// direction it switches itself off, reports the finish once by callback and by message, and can
// deactivate the animated branch.
using OrvelEngine;

public class ActiveAnimation : UIRealTimeBehaviour
{
    public AnimationFinishedHandler finishedCallback;
    /// Receives `finishMessage`, with this component as argument, when a play finishes.
    public GameObject finishReceiver;
    public string finishMessage;
    /// The animation this component steps.
    public Animation targetAnimation;
    /// Always Forward or Backward after a play.
    PlayDirection playedDirection;
    /// When not NeverDisable and equal to the finished play's direction, the branch is deactivated.
    public DisableCondition disableOnDirection;
    bool notifyPending;

    /// Some playing state has not yet reached the end of the played direction.
    public bool IsRunning
    {
        get
        {
            if (targetAnimation == null)
                return false;
            foreach (AnimationState state in targetAnimation)
            {
                if (!targetAnimation.IsPlaying(state.name))
                    continue;
                if (playedDirection == PlayDirection.Forward)
                {
                    if (state.time < state.length)
                        return true;
                }
                else if (playedDirection == PlayDirection.Backward)
                {
                    if (state.time > 0f)
                        return true;
                }
                else
                    return true;
            }
            return false;
        }
    }

    /// Puts every state at the start of the played direction: its length backwards, 0 forwards.
    public void RewindClips()
    {
        if (targetAnimation == null)
            return;
        foreach (AnimationState state in targetAnimation)
        {
            if (playedDirection == PlayDirection.Backward)
                state.time = state.length;
            else if (playedDirection == PlayDirection.Forward)
                state.time = 0f;
        }
    }

    void Update()
    {
        float dt = AdvanceRealTime();
        if (dt == 0f)
            return;
        if (targetAnimation == null)
        {
            enabled = false;
            return;
        }

        bool running = false;
        foreach (AnimationState state in targetAnimation)
        {
            if (!targetAnimation.IsPlaying(state.name))
                continue;
            float step = state.speed * dt;
            state.time += step;
            if (step < 0f)
            {
                if (state.time > 0f)
                    running = true;
                else
                    state.time = 0f;
            }
            else if (state.time < state.length)
                running = true;
            else
                state.time = state.length;
        }
        targetAnimation.Sample();
        if (running)
            return;

        enabled = false;
        if (!notifyPending)
            return;
        notifyPending = false;
        if (finishedCallback != null)
            finishedCallback(this);
        if (finishReceiver != null && !string.IsNullOrEmpty(finishMessage))
            finishReceiver.SendMessage(finishMessage, this, UIUtility.DontRequireReceiver);
        if (disableOnDirection != DisableCondition.NeverDisable && (int)disableOnDirection == (int)playedDirection)
            UIUtility.SetBranchActive(gameObject, false);
    }

    /// Starts the clip (the default clip when null) if it is not playing and turns the played
    /// states to the direction; Flip plays the other way than the last play, Forward at first.
    public void PlayClip(string clipName, PlayDirection direction)
    {
        if (targetAnimation == null)
            return;
        enabled = true;
        targetAnimation.enabled = false;
        if (direction == PlayDirection.Flip)
            direction = playedDirection == PlayDirection.Forward ? PlayDirection.Backward : PlayDirection.Forward;

        if (string.IsNullOrEmpty(clipName))
        {
            if (!targetAnimation.isPlaying)
                targetAnimation.Play();
        }
        else if (!targetAnimation.IsPlaying(clipName))
            targetAnimation.Play(clipName);

        float sign = (float)(int)direction;
        foreach (AnimationState state in targetAnimation)
        {
            if (!string.IsNullOrEmpty(clipName) && state.name != clipName)
                continue;
            state.speed = Mathf.Abs(state.speed) * sign;
            if (direction == PlayDirection.Backward && state.time == 0f)
                state.time = state.length;
            else if (direction == PlayDirection.Forward && state.time == state.length)
                state.time = 0f;
        }
        playedDirection = direction;
        notifyPending = true;
        targetAnimation.Sample();
    }

    /// Plays the animation through the player on its object (added when missing). An inactive
    /// object plays only with EnableThenPlay, which activates its branch and builds its panels
    /// first; otherwise the result is null and nothing plays.
    public static ActiveAnimation PlayOn(Animation animation, string clipName, PlayDirection direction,
                                         EnableCondition enable, DisableCondition disable)
    {
        GameObject go = animation.gameObject;
        if (!UIUtility.IsActiveInScene(go))
        {
            if (enable != EnableCondition.EnableThenPlay)
                return null;
            UIUtility.SetBranchActive(go, true);
            UIBatchPanel[] panels = go.GetComponentsInSubtree<UIBatchPanel>();
            for (int i = 0; i < panels.Length; ++i)
                panels[i].RefreshNow();
        }
        ActiveAnimation player = go.GetComponent<ActiveAnimation>();
        if (player == null)
            player = go.AddComponent<ActiveAnimation>();
        player.targetAnimation = animation;
        player.disableOnDirection = disable;
        player.finishReceiver = null;
        player.finishMessage = null;
        player.finishedCallback = null;
        player.PlayClip(clipName, direction);
        return player;
    }

    public static ActiveAnimation PlayOn(Animation animation, string clipName, PlayDirection direction)
    {
        return PlayOn(animation, clipName, direction, EnableCondition.LeaveAsIs, DisableCondition.NeverDisable);
    }

    public static ActiveAnimation PlayOn(Animation animation, PlayDirection direction)
    {
        return PlayOn(animation, null, direction, EnableCondition.LeaveAsIs, DisableCondition.NeverDisable);
    }
}
