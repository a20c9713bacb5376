// The event tween player: directions for each event, the host hidden only after a finish in the
// disabling direction, and inactive or empty hosts.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class TweenPlayerTests
    {
        static ProbeTween IdleTween(GameObject host, float duration, int group)
        {
            ProbeTween tween = host.AddComponent<ProbeTween>();
            tween.durationSeconds = duration;
            tween.groupId = group;
            tween.enabled = false;
            return tween;
        }

        static UIEventTweenPlayer NewPlayer(GameObject host, UIPlayTrigger trigger)
        {
            UIEventTweenPlayer player = new GameObject("trigger").AddComponent<UIEventTweenPlayer>();
            player.tweenHost = host;
            player.playTrigger = trigger;
            return player;
        }

        [Test]
        public void PressPlaysForwardsAndReleaseBackwardsOrTheOtherWayRound()
        {
            GameObject host = new GameObject("popup");
            ProbeTween tween = IdleTween(host, 1f, 0);
            ProbeTween other = IdleTween(host, 1f, 2);
            UIEventTweenPlayer player = NewPlayer(host, UIPlayTrigger.Press);
            // play direction, pressed, direction of the tween
            object[][] cases =
            {
                new object[] { PlayDirection.Forward, true, PlayDirection.Forward },
                new object[] { PlayDirection.Forward, false, PlayDirection.Backward },
                new object[] { PlayDirection.Backward, true, PlayDirection.Backward },
                new object[] { PlayDirection.Backward, false, PlayDirection.Forward },
            };
            foreach (object[] c in cases)
            {
                player.playDirection = (PlayDirection)c[0];
                player.gameObject.SendMessage("OnUIPress", (bool)c[1]);
                Assert.AreEqual(c[2], tween.Direction, c[0] + " pressed " + c[1]);
                Assert.IsTrue(tween.enabled);
            }
            Assert.IsFalse(other.enabled, "another group stays put");

            player.playTrigger = UIPlayTrigger.Toggle;
            player.playDirection = PlayDirection.Forward;
            player.gameObject.SendMessage("OnToggleStateChanged", false);
            Assert.AreEqual(PlayDirection.Forward, tween.Direction, "both toggle states play forwards");
        }

        [Test]
        public void APopupIsHiddenOnlyWhenItsTweensFinishForwards()
        {
            GameObject host = new GameObject("popup");
            ProbeTween shortTween = IdleTween(host, 0.25f, 0);
            ProbeTween longTween = IdleTween(host, 0.5f, 0);
            UIEventTweenPlayer player = NewPlayer(host, UIPlayTrigger.Press);
            player.disableWhenDone = DisableCondition.DisableAfterForward;

            player.gameObject.SendMessage("OnUIPress", false);
            EngineHost.StepFrames(10);
            Assert.IsFalse(shortTween.enabled || longTween.enabled, "both ran out backwards");
            Assert.IsTrue(host.activeSelf, "a backward finish keeps the popup");

            player.gameObject.SendMessage("OnUIPress", true);
            EngineHost.StepFrames(20);
            Assert.IsFalse(shortTween.enabled);
            Assert.IsTrue(host.activeSelf, "one tween of the group still runs");
            EngineHost.StepFrames(20);
            Assert.IsFalse(longTween.enabled);
            Assert.IsFalse(host.activeSelf, "hidden after the forward finish");
            Assert.AreEqual(1f, longTween.Progress);
        }

        [Test]
        public void InactiveAndEmptyHosts()
        {
            GameObject host = new GameObject("popup");
            ProbeTween tween = IdleTween(host, 1f, 0);
            host.SetActive(false);
            UIEventTweenPlayer player = NewPlayer(host, UIPlayTrigger.Click);
            player.gameObject.SendMessage("OnUIClick");
            Assert.IsFalse(host.activeSelf, "left as it is");
            player.whenDisabled = EnableCondition.EnableThenPlay;
            player.gameObject.SendMessage("OnUIClick");
            Assert.IsTrue(host.activeSelf);
            Assert.IsTrue(tween.enabled, "activated and played");

            GameObject empty = new GameObject("empty");
            UIEventTweenPlayer emptyPlayer = NewPlayer(empty, UIPlayTrigger.Click);
            emptyPlayer.disableWhenDone = DisableCondition.DisableAfterBackward;
            emptyPlayer.gameObject.SendMessage("OnUIClick");
            Assert.IsFalse(empty.activeSelf, "nothing to play hides the host at once");
        }
    }
}
