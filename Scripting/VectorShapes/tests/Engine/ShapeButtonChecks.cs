// The shape button over a box collider with a scripted pointer: hover and click sequences, a
// requested click, a missing collider and a missing camera; its action records, each action
// running once per click.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeButtonChecks : EngineChecks
    {
        const string kNoCamera = "there is no main camera to aim the pointer from";

        ScriptedPointer m_Pointer;
        Vector3 m_Over;
        Vector3 m_Away;

        /// A main camera looking at a 2 x 2 box collider at the origin carrying a counting button,
        /// and the scripted pointer installed.
        CountingButton MakeButton(string name)
        {
            Camera camera = MakeMainCamera(5f);
            camera.transform.position = new Vector3(0f, 0f, -10f);
            GameObject box = Make(name);
            box.AddComponent<BoxCollider>().size = new Vector3(2f, 2f, 1f);
            var button = box.AddComponent<CountingButton>();
            m_Over = camera.WorldToScreenPoint(Vector3.zero);
            m_Away = camera.WorldToScreenPoint(new Vector3(4f, 4f, 0f));
            m_Pointer = new ScriptedPointer { at = m_Away };
            InteractionHelpers.SetPointer(m_Pointer);
            return button;
        }

        static void Restore()
        {
            InteractionHelpers.SetPointer(null);
        }


        static void Expect(CountingButton button, int clicks, int enters, int exits, string when)
        {
            Assert.AreEqual(clicks, button.clicks, "clicks " + when);
            Assert.AreEqual(enters, button.enters, "hover enters " + when);
            Assert.AreEqual(exits, button.exits, "hover exits " + when);
        }

        [EngineCheck]
        public IEnumerator APressInTheFrameThePointerEntersClicksOnlyAndLeavingExitsOnce()
        {
            CountingButton button = MakeButton("Sequence");
            try
            {
                m_Pointer.Point(m_Away, false);
                yield return null;
                Expect(button, 0, 0, 0, "with the pointer away");
                m_Pointer.Point(m_Over, true);
                yield return null;
                Expect(button, 1, 0, 0, "after a press in the entering frame");
                Assert.IsFalse(button.hovering, "a click does not change the hover state");
                m_Pointer.Point(m_Over, false);
                yield return null;
                Expect(button, 1, 1, 0, "the next frame without a press");
                m_Pointer.Point(m_Over, false);
                yield return null;
                Expect(button, 1, 1, 0, "staying over");
                m_Pointer.Point(m_Away, false);
                yield return null;
                Expect(button, 1, 1, 1, "after leaving");
                m_Pointer.Point(m_Away, false);
                yield return null;
                m_Pointer.Point(m_Away, true);
                yield return null;
                Expect(button, 1, 1, 1, "staying away, even pressed");
            }
            finally
            {
                Restore();
            }
        }

        [EngineCheck]
        public IEnumerator ARequestedClickRunsWithThePointerAwayAndLeavesTheHoverState()
        {
            CountingButton button = MakeButton("Requested");
            try
            {
                m_Pointer.Point(m_Over, false);
                yield return null;
                Assert.IsTrue(button.hovering, "hovering");
                button.GetActions().clickRequested = true;
                m_Pointer.Point(m_Away, false);
                yield return null;
                Expect(button, 1, 1, 0, "in the frame of the request");
                Assert.IsTrue(button.hovering, "the hover state is not touched in that frame");
                Assert.IsFalse(button.GetActions().clickRequested, "the request is consumed");
                m_Pointer.Point(m_Away, false);
                yield return null;
                Expect(button, 1, 1, 1, "the next frame sees the pointer gone");
            }
            finally
            {
                Restore();
            }
        }

        [EngineCheck]
        public IEnumerator AButtonWithoutAColliderCountsAsHovered()
        {
            MakeButton("Bare");
            var bare = Make("NoCollider").AddComponent<CountingButton>();
            try
            {
                Assert.IsFalse(InteractionHelpers.PointerMisses(null), "no collider is never missed");
                m_Pointer.Point(m_Away, false);
                yield return null;
                Expect(bare, 0, 1, 0, "the first frame");
                m_Pointer.Point(m_Away, true);
                yield return null;
                Expect(bare, 1, 1, 0, "a press anywhere clicks it");
            }
            finally
            {
                Restore();
            }
        }

        [EngineCheck]
        public IEnumerator WithoutAMainCameraThePointerMissesAndThatIsLoggedOnce()
        {
            ListenToLog();
            GameObject box = Make("Camera-less");
            box.AddComponent<BoxCollider>();
            var button = box.AddComponent<CountingButton>();
            m_Pointer = new ScriptedPointer();
            InteractionHelpers.SetPointer(m_Pointer);
            try
            {
                for (int frame = 0; frame < 3; ++frame)
                {
                    m_Pointer.Point(Vector3.zero, frame == 1);
                    yield return null;
                }
                Expect(button, 0, 0, 0, "without a camera");
                Assert.AreEqual(1, CountLogged(kNoCamera), "logged once");
            }
            finally
            {
                Restore();
            }
        }

        [EngineCheck]
        public void NewButtonActionsHaveTheirOwnPartsAndTheDefaultOwnerFillsOnlyEmptyOnes()
        {
            var record = new ButtonActions();
            var lists = new List<object> {
                record.switchOff, record.switchOn, record.spawn, record.destroy, record.messaged,
                record.clickTweens, record.hoverEnterTweens, record.hoverExitTweens,
            };
            for (int i = 0; i < lists.Count; ++i)
            {
                Assert.IsNotNull(lists[i], "list " + i);
                Assert.AreEqual(0, ((ICollection)lists[i]).Count, "list " + i + " is empty");
                for (int j = 0; j < i; ++j)
                    Assert.IsFalse(ReferenceEquals(lists[i], lists[j]), "lists " + j + " and " + i + " are distinct");
            }
            Assert.IsFalse(ReferenceEquals(record.click, record.hoverEnter) || ReferenceEquals(record.hoverEnter, record.hoverExit) ||
                           ReferenceEquals(record.click, record.hoverExit), "three distinct feedback records");
            Assert.IsFalse(record.unloadAssets || record.clickRequested, "both flags clear");
            Assert.AreEqual("", record.click.tweenId, "an empty tween id");

            GameObject own = Make("Own");
            GameObject other = Make("Other");
            record.hoverEnter.owner = other;
            record.SetDefaultOwner(own);
            Assert.IsTrue(record.click.owner == own, "the click record gets the object");
            Assert.IsTrue(record.hoverEnter.owner == other, "a set owner stays");
            Assert.IsTrue(record.hoverExit.owner == own, "the hover-exit record gets the object");
        }

        static int CountNamed(string name)
        {
            int count = 0;
            foreach (GameObject found in Object.FindObjectsOfType(typeof(GameObject)))
            {
                if (found.name == name)
                    ++count;
            }
            return count;
        }

        [EngineCheck]
        public IEnumerator OneClickRunsEachActionOnce()
        {
            foreach (bool stateChange in new[] { true, false })
            {
                CountingButton button = MakeButton("Actions" + stateChange);
                button.transform.position = new Vector3(0.5f, 0.25f, 0f);
                button.applyStateChange = stateChange;
                GameObject prefab = Make("Prefab" + stateChange);
                GameObject shown = Make("Shown");
                shown.SetActive(false);
                GameObject hidden = Make("Hidden");
                GameObject doomed = Make("Doomed");
                var listener = Make("Listener").AddComponent<ClickListener>();
                ButtonActions record = button.GetActions();
                record.spawn.Add(prefab);
                record.switchOn.Add(shown);
                record.switchOff.Add(hidden);
                record.destroy.Add(doomed);
                record.messaged.Add(listener);
                record.clickRequested = true;
                yield return null;
                yield return null;
                try
                {
                    Assert.AreEqual(1, button.clicks, "one click");
                    Assert.AreEqual(1, CountNamed("Prefab" + stateChange + "(Clone)"), "one clone of the prefab");
                    foreach (GameObject clone in Object.FindObjectsOfType(typeof(GameObject)))
                    {
                        if (clone.name == "Prefab" + stateChange + "(Clone)")
                        {
                            Near(button.transform.position, clone.transform.position, 1e-5f, "the clone at the button");
                            Object.Destroy(clone);
                        }
                    }
                    Assert.IsTrue(shown.activeSelf, "the switch-on list is on");
                    Assert.IsFalse(hidden.activeSelf, "the switch-off list is off");
                    Assert.AreEqual(1, listener.heard, "one click message");
                    Assert.IsTrue(listener.from == button.gameObject, "with the button's object");
                    Assert.AreEqual(stateChange, doomed == null, "the destroy list goes with the state change only");
                }
                finally
                {
                    Restore();
                }
                CleanUp();
                yield return null;
            }
        }
    }
}
