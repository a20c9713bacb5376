// The results screen's count-up of the score: after a short pause from entry it counts from 0 to
// the round's score, one step at a time with steps 0.9 times as far apart each time (never closer
// than MinimumInterval), a tick whose pitch rises to 1.0 on the last step, and the best text
// following the count once it passes the previous best. It finishes in the first frame after
// the last step (at once for a score of 0).
using System;

public sealed class ScoreCountUp
{
    public const float InitialInterval = 0.25f;
    public const double IntervalFactor = 0.9;
    public const float MinimumInterval = 0.005f;
    /// Game time after entry before counting starts, seconds.
    public const float StartDelay = 0.35f;
    public const double FirstPitch = 0.3;
    public const double PitchRange = 0.7;

    public enum Outcome
    {
        /// Nothing happened this frame (waiting, or done before).
        Idle,
        /// Counting, no step this frame.
        Counting,
        /// A step: the counted score changed.
        Stepped,
        /// The count reached the score this frame.
        Finished
    }

    public int shownScore;
    public int shownBest;
    public int countedScore;
    public float stepInterval = InitialInterval;
    public float stepTimer;
    public bool countDone;

    /// Starts over for a round's score and the previous best.
    public void Reset(int score, int best)
    {
        shownScore = score;
        shownBest = best;
        countedScore = 0;
        stepInterval = InitialInterval;
        stepTimer = 0f;
        countDone = false;
    }

    /// Whether the last step's count is above the previous best: the best text shows the count.
    public bool CountPassedBest
    {
        get { return countedScore > shownBest; }
    }

    /// The pitch of the tick of the step that reached the current count.
    public float TickPitch
    {
        get { return shownScore > 0 ? (float)(FirstPitch + PitchRange * countedScore / (double)shownScore) : 1f; }
    }

    /// One frame: `sinceEntry` is the game time since the screen was entered.
    public Outcome Advance(float frameTime, float sinceEntry)
    {
        if (countDone || sinceEntry <= StartDelay)
            return Outcome.Idle;
        if (countedScore >= shownScore)
        {
            countDone = true;
            return Outcome.Finished;
        }
        bool stepped = false;
        if (stepTimer <= 0f)
        {
            countedScore += 1;
            stepInterval = Math.Max((float)(stepInterval * IntervalFactor), MinimumInterval);
            stepTimer = stepInterval;
            stepped = true;
        }
        stepTimer -= frameTime;
        return stepped ? Outcome.Stepped : Outcome.Counting;
    }
}
