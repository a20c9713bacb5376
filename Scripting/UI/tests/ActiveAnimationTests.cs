// The animation player: real-time playing in both directions while the game is paused, Flip and
// the speed's sign, the step of 0 after enabling, the finish reported once and the branch
// deactivated after it, and playing on inactive objects.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ActiveAnimationTests
    {
        [Test]
        public void BackwardOnANeverPlayedClipRunsFromItsEndToZeroInRealTimeWhileTheGameIsPaused()
        {
            Time.timeScale = 0f;
            GameObject go = new GameObject("slider");
            Animation animation = TestClips.AddSlide(go, 1f);
            MessageProbe receiver = new GameObject("receiver").AddComponent<MessageProbe>();
            ActiveAnimation player = ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Backward);
            int callbacks = 0;
            ActiveAnimation reported = null;
            player.finishedCallback = p =>
            {
                ++callbacks;
                reported = p;
            };
            player.finishReceiver = receiver.gameObject;
            player.finishMessage = "OnPingWith";
            AnimationState state = animation[TestClips.Slide];
            Assert.AreEqual(1f, state.time, "a clip never played starts at its end");
            Assert.AreEqual(-1f, state.speed);
            Assert.AreEqual(1f, go.transform.localPosition.x, "sampled at once");
            Assert.IsFalse(animation.enabled, "the player steps the animation");
            Assert.IsTrue(player.enabled && player.IsRunning);

            EngineHost.StepFrames(30);
            Assert.AreNear(0.5, state.time, 2e-3, "half a second of real time on a stopped game clock");
            Assert.AreNear(state.time, go.transform.localPosition.x, 1e-4);
            Assert.AreEqual(0, callbacks);
            EngineHost.StepFrames(31);
            Assert.AreEqual(0f, state.time);
            Assert.AreEqual(0f, go.transform.localPosition.x);
            Assert.IsFalse(player.enabled);
            Assert.IsFalse(player.IsRunning);
            Assert.AreEqual(1, callbacks);
            Assert.IsTrue(reported == player);
            Assert.AreEqual(1, receiver.pings);
            Assert.IsTrue(receiver.lastArgument == (object)player, "the message carries the player");

            player.enabled = true;
            EngineHost.StepFrames(5);
            Assert.AreEqual(1, callbacks, "one report per play");
            Assert.AreEqual(1, receiver.pings);
            Assert.IsFalse(animation.enabled, "the animation stays disabled after the play");
            Time.timeScale = 1f;
        }

        [Test]
        public void FlipAlternatesStartingForwardsAndTheSpeedKeepsItsSize()
        {
            GameObject go = new GameObject("flipper");
            Animation animation = TestClips.AddSlide(go, 1f);
            AnimationState state = animation[TestClips.Slide];
            state.speed = 2f;
            ActiveAnimation player = ActiveAnimation.PlayOn(animation, PlayDirection.Flip);
            Assert.AreEqual(2f, state.speed, "the first flip plays forwards");
            player.finishReceiver = new GameObject("deaf");
            player.finishMessage = "OnNobodyListens";
            using (LogRecorder log = new LogRecorder())
            {
                EngineHost.StepFrames(31);
                Assert.AreEqual(0, log.errorCount, "the finish message needs no receiver");
            }
            Assert.AreEqual(1f, state.time, "at speed 2 a second of clip takes half a second");
            Assert.IsFalse(player.enabled);

            ActiveAnimation.PlayOn(animation, PlayDirection.Flip);
            Assert.AreEqual(-2f, state.speed, "the second flip plays backwards at the same speed");
            Assert.AreEqual(1f, state.time);
            EngineHost.StepFrames(15);
            Assert.AreNear(0.5, state.time, 2e-3);
            Assert.IsTrue(player.IsRunning);

            ActiveAnimation.PlayOn(animation, PlayDirection.Flip);
            Assert.AreEqual(2f, state.speed, "and the third forwards again, from where it is");
            Assert.AreNear(0.5, state.time, 2e-3);
        }

        [Test]
        public void AStepOfZeroAfterEnablingAdvancesNothingAndDoesNotFinish()
        {
            GameObject go = new GameObject("slider");
            Animation animation = TestClips.AddSlide(go, 1f);
            ActiveAnimation player = ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Forward);
            int callbacks = 0;
            player.finishedCallback = p => ++callbacks;
            // The next frame's clock reads the time the player was enabled at.
            EngineHost.SetRealtime(Time.realtimeSinceStartup - 1.0 / 60.0);
            EngineHost.StepFrames(1);
            AnimationState state = animation[TestClips.Slide];
            Assert.AreEqual(0f, state.time);
            Assert.IsTrue(player.enabled);
            Assert.AreEqual(0, callbacks);
            EngineHost.StepFrames(1);
            Assert.IsTrue(state.time > 0f, "the next frame moves it");
        }

        [Test]
        public void TheBranchIsDeactivatedOnlyAfterAFinishInTheChosenDirection()
        {
            // direction, condition, active after the finish
            object[][] cases =
            {
                new object[] { PlayDirection.Forward, DisableCondition.DisableAfterBackward, true },
                new object[] { PlayDirection.Backward, DisableCondition.DisableAfterBackward, false },
                new object[] { PlayDirection.Forward, DisableCondition.DisableAfterForward, false },
                new object[] { PlayDirection.Backward, DisableCondition.NeverDisable, true },
            };
            foreach (object[] c in cases)
            {
                GameObject go = UIUtility.CreateChild(new GameObject("menu"));
                Animation animation = TestClips.AddSlide(go, 0.25f);
                ActiveAnimation.PlayOn(animation, null, (PlayDirection)c[0], EnableCondition.LeaveAsIs,
                                       (DisableCondition)c[1]);
                EngineHost.StepFrames(5);
                Assert.IsTrue(go.activeSelf, "not before the finish");
                EngineHost.StepFrames(15);
                Assert.AreEqual(c[2], go.activeSelf, c[0] + " with " + c[1]);
            }
        }

        [Test]
        public void AnInactiveObjectPlaysOnlyWhenEnabledFirstWithItsPanelsBuiltAndRewindsByDirection()
        {
            GameObject popup = new GameObject("popup");
            popup.SetActive(false);
            Animation animation = TestClips.AddSlide(popup, 1f);
            UIBatchPanel panel = UIUtility.CreateChild(popup).AddComponent<UIBatchPanel>();
            Material material = UIScene.NewMaterial("popup");
            UIScene.Quad(panel, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);

            Assert.IsNull(ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Forward,
                                                 EnableCondition.LeaveAsIs, DisableCondition.NeverDisable));
            Assert.IsFalse(popup.activeSelf);
            Assert.IsNull(popup.GetComponent<ActiveAnimation>(), "nothing plays");
            Assert.IsFalse(animation.isPlaying);

            ActiveAnimation player = ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Forward,
                                                            EnableCondition.EnableThenPlay,
                                                            DisableCondition.NeverDisable);
            Assert.IsTrue(player != null && popup.activeInHierarchy);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, material);
            Assert.IsTrue(drawCall != null && drawCall.currentMesh.vertexCount == 4,
                          "the panel was built before the first frame");
            Assert.IsTrue(animation.IsPlaying(TestClips.Slide));

            AnimationState state = animation[TestClips.Slide];
            EngineHost.StepFrames(20);
            player.RewindClips();
            Assert.AreEqual(0f, state.time, "forwards rewinds to the start");
            EngineHost.StepFrames(20);
            ActiveAnimation.PlayOn(animation, TestClips.Slide, PlayDirection.Backward).RewindClips();
            Assert.AreEqual(1f, state.time, "backwards to the end");
        }

        [Test]
        public void APlayerWithoutAnAnimationIsNotRunningAndSwitchesItselfOff()
        {
            ActiveAnimation player = new GameObject("idle").AddComponent<ActiveAnimation>();
            Assert.IsFalse(player.IsRunning);
            player.PlayClip(TestClips.Slide, PlayDirection.Forward);
            player.RewindClips();
            EngineHost.StepFrames(2);
            Assert.IsFalse(player.enabled);
        }
    }
}
