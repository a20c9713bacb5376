// Restarting a tween from the beginning of a direction. Playing a tween that stands at its end
// would finish it (and send its finish message) at once, so the finish receivers are held back
// while the direction is set.
using OrvelEngine;

public static class TweenPlayback
{
    /// Puts the tween at the start of the direction and plays it from there; its finish
    /// receiver, message and callback are kept for the new play.
    public static void ResetToBeginningAndPlay(UITweener tween, bool forward)
    {
        if (tween == null)
            return;
        GameObject receiver = tween.finishReceiver;
        string message = tween.finishMessage;
        TweenFinishedHandler callback = tween.finishedCallback;
        tween.finishReceiver = null;
        tween.finishMessage = null;
        tween.finishedCallback = null;
        tween.Play(forward);
        tween.Rewind();
        tween.finishReceiver = receiver;
        tween.finishMessage = message;
        tween.finishedCallback = callback;
        tween.enabled = true;
    }
}
