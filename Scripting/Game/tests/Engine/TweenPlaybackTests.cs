// Restarting a finished tween: it goes back to its start at once and plays the whole way again,
// and its finish message comes once, at the new end, not at the restart; the shared back button
// replays its own tween so.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class FinishCounter : MonoBehaviour
    {
        public int finishes;

        void OnMoved()
        {
            ++finishes;
        }
    }

    public class TweenPlaybackTests
    {
        [Test]
        public void AFinishedTweenRestartsFromItsBeginningAndFinishesOnceMore()
        {
            GameObject go = new GameObject("mover");
            FinishCounter counter = go.AddComponent<FinishCounter>();
            UIPositionTween move = go.AddComponent<UIPositionTween>();
            move.startValue = Vector3.zero;
            move.endValue = new Vector3(10f, 0f, 0f);
            move.durationSeconds = 0.5f;
            move.useRealTime = false;
            move.finishReceiver = go;
            move.finishMessage = "OnMoved";
            EngineHost.StepFrames(60);
            Assert.AreEqual(new Vector3(10f, 0f, 0f), go.transform.localPosition);
            Assert.AreEqual(1, counter.finishes);
            Assert.IsFalse(move.enabled);

            TweenPlayback.ResetToBeginningAndPlay(move, true);
            Assert.AreEqual(Vector3.zero, go.transform.localPosition, "back at the start");
            Assert.AreEqual(1, counter.finishes, "no finish at the restart");
            Assert.IsTrue(move.enabled);
            EngineHost.StepFrames(15);
            Assert.IsTrue(go.transform.localPosition.x > 0f && go.transform.localPosition.x < 10f, "on its way");
            EngineHost.StepFrames(30);
            Assert.AreEqual(new Vector3(10f, 0f, 0f), go.transform.localPosition);
            Assert.AreEqual(2, counter.finishes);
            Assert.AreEqual(go, move.finishReceiver, "the receiver is kept");
        }

        [Test]
        public void TheSharedBackButtonReplaysItsFinishedTweenFromTheBeginningWithoutAFinish()
        {
            GameObject go = new GameObject("back button");
            FinishCounter counter = go.AddComponent<FinishCounter>();
            UIPositionTween move = go.AddComponent<UIPositionTween>();
            move.endValue = new Vector3(10f, 0f, 0f);
            move.durationSeconds = 0.5f;
            move.useRealTime = false;
            move.finishReceiver = go;
            move.finishMessage = "OnMoved";
            SharedBackButton button = go.AddComponent<SharedBackButton>();
            EngineHost.StepFrames(60);
            Assert.AreEqual(1, counter.finishes);

            button.ReplayTween();
            Assert.AreEqual(Vector3.zero, go.transform.localPosition, "back at the start");
            Assert.AreEqual(1, counter.finishes, "no finish at the replay");
            Assert.IsTrue(move.enabled, "playing");
        }
    }
}
