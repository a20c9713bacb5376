// The event animation player: the direction each event plays, the animation found below and
// kept, the selection cleared only when it is this object, rewinding, and the finish handed on.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class EventAnimationPlayerTests
    {
        /// A button whose child "shown" holds a one-second slide.
        static UIEventAnimationPlayer NewPlayer(UIPlayTrigger trigger, out Animation animation)
        {
            GameObject button = new GameObject("button");
            GameObject shown = UIUtility.CreateChild(button);
            shown.name = "shown";
            animation = TestClips.AddSlide(shown, 1f);
            UIEventAnimationPlayer player = button.AddComponent<UIEventAnimationPlayer>();
            player.playTrigger = trigger;
            return player;
        }

        [Test]
        public void PressPlaysForwardsAndReleaseBackwardsAndBothToggleStatesForwards()
        {
            Animation animation;
            UIEventAnimationPlayer player = NewPlayer(UIPlayTrigger.Press, out animation);
            AnimationState state = animation[TestClips.Slide];
            // trigger, play direction, message, argument, speed of the state
            object[][] cases =
            {
                new object[] { UIPlayTrigger.Press, PlayDirection.Forward, "OnUIPress", true, 1f },
                new object[] { UIPlayTrigger.Press, PlayDirection.Forward, "OnUIPress", false, -1f },
                new object[] { UIPlayTrigger.Press, PlayDirection.Backward, "OnUIPress", true, -1f },
                new object[] { UIPlayTrigger.Press, PlayDirection.Backward, "OnUIPress", false, 1f },
                new object[] { UIPlayTrigger.Toggle, PlayDirection.Forward, "OnToggleStateChanged", false, 1f },
                new object[] { UIPlayTrigger.HoverOut, PlayDirection.Forward, "OnUIHover", false, -1f },
            };
            foreach (object[] c in cases)
            {
                state.speed = -(float)c[4];
                player.playTrigger = (UIPlayTrigger)c[0];
                player.playDirection = (PlayDirection)c[1];
                player.SendMessage((string)c[2], (bool)c[3]);
                Assert.AreEqual((float)c[4], state.speed, c[0] + " " + c[1] + " " + c[2] + " " + c[3]);
            }
            Assert.IsTrue(player.animationTarget == animation, "the animation below was taken");

            state.speed = 1f;
            player.playTrigger = UIPlayTrigger.PressDown;
            player.SendMessage("OnUIPress", false);
            Assert.AreEqual(1f, state.speed, "a release does not play a press-down trigger");

            Animation own = TestClips.AddSlide(player.gameObject, 1f);
            player.playTrigger = UIPlayTrigger.Click;
            player.gameObject.SendMessage("OnUIClick");
            Assert.IsTrue(player.animationTarget == animation, "and kept");
            Assert.IsFalse(own.isPlaying);
        }

        [Test]
        public void TheSelectionIsClearedOnlyWhenItIsThisObject()
        {
            Animation animation;
            UIEventAnimationPlayer player = NewPlayer(UIPlayTrigger.Click, out animation);
            GameObject other = new GameObject("other");
            // clearSelection, selected object, selected after the click
            object[][] cases =
            {
                new object[] { true, other, other },
                new object[] { true, player.gameObject, null },
                new object[] { false, player.gameObject, player.gameObject },
            };
            foreach (object[] c in cases)
            {
                player.clearSelection = (bool)c[0];
                UICamera.SetSelected((GameObject)c[1]);
                player.gameObject.SendMessage("OnUIClick");
                Assert.IsTrue(UICamera.GetSelected() == (GameObject)c[2], c[0] + " " + c[1]);
            }
            UICamera.SetSelected(null);
        }

        [Test]
        public void ResetOnPlayRewindsByDirection()
        {
            // play direction, reset on play, time after the click
            object[][] cases =
            {
                new object[] { PlayDirection.Forward, false, 0.5f },
                new object[] { PlayDirection.Forward, true, 0f },
                new object[] { PlayDirection.Backward, false, 0.5f },
                new object[] { PlayDirection.Backward, true, 1f },
            };
            foreach (object[] c in cases)
            {
                Animation animation;
                UIEventAnimationPlayer player = NewPlayer(UIPlayTrigger.Click, out animation);
                AnimationState state = animation[TestClips.Slide];
                state.time = 0.5f;
                player.playDirection = (PlayDirection)c[0];
                player.resetOnPlay = (bool)c[1];
                player.gameObject.SendMessage("OnUIClick");
                Assert.AreEqual((float)c[2], state.time, c[0] + " reset " + c[1]);
            }
        }

        [Test]
        public void TheFinishReceiverIsHandedOnOnlyWithAMessageAndTheCallbackAlways()
        {
            Animation animation;
            UIEventAnimationPlayer player = NewPlayer(UIPlayTrigger.Click, out animation);
            MessageProbe receiver = new GameObject("receiver").AddComponent<MessageProbe>();
            int callbacks = 0;
            player.onFinished = p => ++callbacks;
            player.finishReceiver = receiver.gameObject;
            player.finishMessage = "";
            player.gameObject.SendMessage("OnUIClick");
            ActiveAnimation animationPlayer = animation.GetComponent<ActiveAnimation>();
            Assert.IsNull(animationPlayer.finishReceiver, "no receiver without a message");

            player.finishMessage = "OnPingWith";
            player.gameObject.SendMessage("OnUIClick");
            Assert.IsTrue(animationPlayer.finishReceiver == receiver.gameObject);
            Assert.AreEqual("OnPingWith", animationPlayer.finishMessage);
            EngineHost.StepFrames(70);
            Assert.AreEqual(1, callbacks);
            Assert.AreEqual(1, receiver.pings);

            player.whenDisabled = EnableCondition.LeaveAsIs;
            animation.gameObject.SetActive(false);
            player.gameObject.SendMessage("OnUIClick");
            Assert.IsFalse(animation.gameObject.activeSelf, "an inactive animation is left as it is");
            player.whenDisabled = EnableCondition.EnableThenPlay;
            player.gameObject.SendMessage("OnUIClick");
            Assert.IsTrue(animation.gameObject.activeSelf);
            Assert.IsTrue(animationPlayer.enabled);
        }
    }
}
