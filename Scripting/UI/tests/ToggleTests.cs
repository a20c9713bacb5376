// Toggles: exclusive groups and the order of their announcements, states set before start, the
// check-mark animation, and the followers on the toggle's object.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    /// Writes each state message it receives, with the toggle speaking.
    public class ToggleMessageLog : MonoBehaviour
    {
        public readonly List<string> entries = new List<string>();

        void OnToggleStateChanged(bool state)
        {
            entries.Add("message " + UIToggleBox.activeToggle.name + " " + state);
        }
    }

    public class ToggleTests
    {
        static UIToggleBox NewToggle(GameObject group, string name, bool on, List<string> log)
        {
            GameObject go = UIUtility.CreateChild(group);
            go.name = name;
            UIToggleBox toggle = go.AddComponent<UIToggleBox>();
            toggle.startsOn = on;
            toggle.onToggleStateChange += state => log.Add("callback " + UIToggleBox.activeToggle.name + " " + state);
            return toggle;
        }

        [Test]
        public void ClickingAGroupMemberSwitchesTheOnOneOffFirstAndTheOnOneCannotBeClickedOff()
        {
            List<string> log = new List<string>();
            GameObject group = new GameObject("group");
            ToggleMessageLog messages = group.AddComponent<ToggleMessageLog>();
            UIToggleBox[] toggles = { NewToggle(group, "first", true, log), NewToggle(group, "second", false, log),
                                      NewToggle(group, "third", false, log) };
            foreach (UIToggleBox toggle in toggles)
            {
                toggle.exclusiveGroupRoot = group.transform;
                toggle.messageTarget = group;
            }
            EngineHost.StepFrames(1);
            Assert.AreEqual(3, log.Count, "each announces its initial state once");
            log.Clear();
            messages.entries.Clear();

            toggles[1].gameObject.SendMessage("OnUIClick");
            Assert.AreEqual("callback first False,callback second True", string.Join(",", log.ToArray()));
            Assert.AreEqual("message first False,message second True", string.Join(",", messages.entries.ToArray()));
            Assert.IsNull(UIToggleBox.activeToggle);
            Assert.IsFalse(toggles[0].isOn);
            Assert.IsTrue(toggles[1].isOn);

            log.Clear();
            toggles[1].gameObject.SendMessage("OnUIClick");
            toggles[1].isOn = false;
            Assert.AreEqual(0, log.Count, "the on member stays on");
            Assert.IsTrue(toggles[1].isOn);
            toggles[1].groupAllowsNone = true;
            toggles[1].isOn = false;
            Assert.IsFalse(toggles[1].isOn, "unless the group allows none");
        }

        [Test]
        public void AStateSetBeforeStartIsAnnouncedOnceByStartAndTheMarkFollows()
        {
            List<string> log = new List<string>();
            GameObject go = new GameObject("toggle");
            SolidQuadWidget mark = UIUtility.CreateChild(go).AddComponent<SolidQuadWidget>();
            go.SetActive(false);
            UIToggleBox toggle = go.AddComponent<UIToggleBox>();
            toggle.checkMarkWidget = mark;
            toggle.onToggleStateChange += state => log.Add(state.ToString());
            toggle.switchInstantly = true;
            go.SetActive(true);
            Assert.AreEqual(1f, mark.color.a, "awake shows the mark of a toggle starting on");
            toggle.isOn = false;
            Assert.IsFalse(toggle.startsOn, "the initial state follows");
            Assert.AreEqual(0f, mark.color.a);
            Assert.AreEqual(0, log.Count, "nothing announced before start");
            EngineHost.StepFrames(1);
            Assert.AreEqual("False", string.Join(",", log.ToArray()));
            toggle.gameObject.SendMessage("OnUIClick");
            Assert.AreEqual(1f, mark.color.a);
        }

        [Test]
        public void TheCheckMarkAnimationPlaysAtStartForwardsWhenOnAndBackwardsWhenOff()
        {
            GameObject go = new GameObject("toggle");
            Animation animation = TestClips.AddGrow(UIUtility.CreateChild(go), 0.25f, 1f);
            UIToggleBox toggle = go.AddComponent<UIToggleBox>();
            toggle.checkMarkAnimation = animation;
            toggle.isOn = false;
            toggle.isOn = true;
            Assert.IsNull(animation.GetComponent<ActiveAnimation>(), "nothing plays before start");

            EngineHost.StepFrames(1);
            AnimationState state = animation[TestClips.Grow];
            Assert.AreEqual(1f, state.speed, "start plays the initial state");
            EngineHost.StepFrames(20);
            Assert.AreEqual(1f, animation.transform.localScale.x, "grown");
            // clicked state, speed, scale after the play
            object[][] clicks =
            {
                new object[] { false, -1f, 0f },
                new object[] { true, 1f, 1f },
            };
            foreach (object[] c in clicks)
            {
                go.SendMessage("OnUIClick");
                Assert.AreEqual(c[0], toggle.isOn);
                Assert.AreEqual((float)c[1], state.speed);
                EngineHost.StepFrames(20);
                Assert.AreEqual((float)c[2], animation.transform.localScale.x);
            }
            Assert.IsFalse(animation.enabled);
        }

        [Test]
        public void FollowersReactOncePerChangeAndCanInvert()
        {
            GameObject go = new GameObject("toggle");
            UIToggleBox toggle = go.AddComponent<UIToggleBox>();
            toggle.startsOn = false;
            RealTimeProbe controlled = new GameObject("controlled").AddComponent<RealTimeProbe>();
            UIToggleComponentSwitch componentSwitch = go.AddComponent<UIToggleComponentSwitch>();
            componentSwitch.controlledComponent = controlled;
            GameObject shown = new GameObject("shown");
            UIToggleObjectSwitch objectSwitch = go.AddComponent<UIToggleObjectSwitch>();
            objectSwitch.controlledObject = shown;
            objectSwitch.invertState = true;
            int changes = 0;
            EngineHost.StepFrames(1);
            toggle.onToggleStateChange += state => ++changes;

            go.SendMessage("OnUIClick");
            Assert.AreEqual(1, changes);
            Assert.IsTrue(controlled.enabled);
            Assert.IsFalse(shown.activeSelf, "inverted");
            go.SendMessage("OnUIClick");
            Assert.IsFalse(controlled.enabled);
            Assert.IsTrue(shown.activeSelf);
        }
    }
}
