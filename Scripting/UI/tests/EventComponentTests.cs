// The components that turn the event camera's messages into actions: the relay's callbacks, the
// messenger, the click activator, the key press relay, the focus links and the forwarder.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class EventComponentTests
    {
        static string Lines()
        {
            return string.Join(" | ", EventLog.Take());
        }

        [Test]
        public void TheRelayCallsWhatIsSetWithItsObjectFirst()
        {
            UIEventRelay relay = UIEventRelay.Attach(new GameObject("Track"));
            Assert.IsTrue(UIEventRelay.Attach(relay.gameObject) == relay, "one relay per object");
            string seen = "";
            relay.gameObject.SendMessage("OnUIPress", true);
            relay.gameObject.SendMessage("OnUIDrag", new Vector2(3f, 4f));
            Assert.AreEqual("", seen, "no callbacks: nothing");
            relay.pressCallback += (go, down) => seen += go.name + " press " + down + ";";
            relay.pressCallback += (go, down) => seen += "second;";
            relay.dragCallback = (go, delta) => seen += go.name + " drag " + delta.x + "," + delta.y + ";";
            relay.keyCallback = (go, key) => seen += " key " + (int)key + ";";
            relay.gameObject.SendMessage("OnUIPress", false);
            relay.gameObject.SendMessage("OnUIDrag", new Vector2(3f, 4f));
            relay.gameObject.SendMessage("OnUIKey", KeyCode.Tab);
            relay.gameObject.SendMessage("OnUIClick", 1);
            Assert.AreEqual("Track press False;second;Track drag 3,4; key 9;", seen);
        }

        [Test]
        public void TheMessengerSendsOnItsTriggerToTheReceiverOrItsWholeActiveHierarchy()
        {
            GameObject sender = new GameObject("Sender");
            UIEventMessenger messenger = sender.AddComponent<UIEventMessenger>();
            GameObject receiver = new GameObject("Receiver");
            receiver.AddComponent<MessengerTarget>();
            for (int i = 0; i < 2; ++i)
                UIUtility.CreateChild(receiver).AddComponent<MessengerTarget>().name = "Child" + i;
            UIUtility.CreateChild(receiver).AddComponent<MessengerTarget>().gameObject.SetActive(false);

            sender.SendMessage("OnUIClick");
            Assert.IsNull(messenger.messageReceiver, "no message name: the receiver stays unset");

            messenger.outgoingMessage = "OnPinged";
            messenger.messageReceiver = receiver;
            messenger.includeChildren = true;
            sender.SendMessage("OnUIClick");
            Assert.AreEqual("Receiver from Sender | Child0 from Sender | Child1 from Sender",
                            string.Join(" | ", MessengerTarget.received.ToArray()));
            MessengerTarget.received.Clear();

            messenger.includeChildren = false;
            messenger.sendTrigger = UIMessageTrigger.Release;
            sender.SendMessage("OnUIPress", true);
            sender.SendMessage("OnUIClick");
            sender.SendMessage("OnUIPress", false);
            Assert.AreEqual(1, MessengerTarget.received.Count);
            messenger.enabled = false;
            sender.SendMessage("OnUIPress", false);
            Assert.AreEqual(1, MessengerTarget.received.Count, "disabled: nothing");
        }

        [Test]
        public void TheClickActivatorActsEvenWhileDisabled()
        {
            GameObject target = new GameObject("Target");
            GameObject button = new GameObject("Button");
            UIClickActivator activator = button.AddComponent<UIClickActivator>();
            activator.activationTarget = target;
            activator.activeState = false;
            activator.enabled = false;
            button.SendMessage("OnUIClick");
            Assert.IsFalse(target.activeSelf);
            activator.activeState = true;
            button.SendMessage("OnUIClick");
            Assert.IsTrue(target.activeSelf);
        }

        [Test]
        public void TheEventSoundPlaysOnItsTriggerWhileEnabled()
        {
            GameObject listener = new GameObject("Main Camera");
            listener.AddComponent<Camera>();
            listener.tag = "MainCamera";
            Assert.IsTrue(EngineHost.CreateSilentAudioClip("click", 64));
            AudioClip clip = null;
            foreach (OrvelEngine.Object found in Resources.FindObjectsOfTypeAll(typeof(AudioClip)))
                if (found.name == "click")
                    clip = (AudioClip)found;
            GameObject button = new GameObject("Button");
            UIEventSound sound = button.AddComponent<UIEventSound>();
            sound.soundClip = clip;
            sound.soundTrigger = UISoundTrigger.PressDown;
            sound.soundPitch = 1.5f;
            sound.enabled = false;
            button.SendMessage("OnUIPress", true);
            Assert.IsNull(listener.GetComponent<AudioSource>(), "disabled: nothing plays");
            sound.enabled = true;
            button.SendMessage("OnUIPress", false);
            button.SendMessage("OnUIClick");
            Assert.IsNull(listener.GetComponent<AudioSource>(), "not its trigger");
            button.SendMessage("OnUIPress", true);
            AudioSource played = listener.GetComponent<AudioSource>();
            Assert.IsNotNull(played);
            Assert.AreEqual(1.5f, played.pitch);
        }

        [Test]
        public void TheKeyPressRelayTapsItsObjectUnlessATextEntryHasTheFocus()
        {
            GameObject button = new GameObject("Button");
            button.AddComponent<EventLog>();
            button.AddComponent<UIKeyPressRelay>().relayKey = KeyCode.Space;
            EngineHost.SetKeyState((int)KeyCode.Space, true);
            EngineHost.SetKeyState((int)KeyCode.Space, false);
            EngineHost.StepFrames(1);
            Assert.AreEqual("Button OnUIPress True | Button OnUIPress False | Button OnUIClick", Lines());

            UICamera.textEntryFocused = true;
            EngineHost.SetKeyState((int)KeyCode.Space, true);
            EngineHost.StepFrames(1);
            EngineHost.SetKeyState((int)KeyCode.Space, false);
            EngineHost.StepFrames(1);
            Assert.AreEqual("", Lines());
        }

        [Test]
        public void FocusLinksMoveTheSelectionByArrowTabAndClick()
        {
            EventScene.MakeCamera("camera", 0);
            GameObject here = EventScene.MakeBox("Here", 100, 100, 10, 40, 40);
            GameObject up = EventScene.MakeBox("Up", 100, 200, 10, 40, 40);
            GameObject right = EventScene.MakeBox("Right", 200, 100, 10, 40, 40);
            UIFocusLinks links = here.AddComponent<UIFocusLinks>();
            links.focusUp = up.transform;
            links.focusAtStart = true;
            EngineHost.StepFrames(1);
            Assert.IsTrue(UICamera.GetSelected() == here, "focus at start");

            foreach (bool shift in new[] { false, true })
            {
                UICamera.SetSelected(here);
                EngineHost.SetKeyState((int)KeyCode.LeftShift, shift);
                here.SendMessage("OnUIKey", KeyCode.Tab);
                Assert.IsTrue(UICamera.GetSelected() == up, "Tab with only the up link, shift " + shift);
            }
            EngineHost.SetKeyState((int)KeyCode.LeftShift, false);
            EngineHost.StepFrames(1);

            links.focusRight = right.transform;
            UICamera.SetSelected(here);
            here.SendMessage("OnUIKey", KeyCode.Tab);
            Assert.IsTrue(UICamera.GetSelected() == right, "right comes first without shift");
            UICamera.SetSelected(here);
            here.SendMessage("OnUIKey", KeyCode.DownArrow);
            Assert.IsTrue(UICamera.GetSelected() == here, "no down link");
            links.enabled = false;
            here.SendMessage("OnUIKey", KeyCode.UpArrow);
            Assert.IsTrue(UICamera.GetSelected() == here, "disabled");
            links.enabled = true;
            links.focusOnClick = right.transform;
            here.SendMessage("OnUIClick");
            Assert.IsTrue(UICamera.GetSelected() == right);
        }

        [Test]
        public void ForwardersPassTheirKindsOnceAndNeverToThemselves()
        {
            GameObject a = new GameObject("A");
            a.AddComponent<EventLog>();
            GameObject b = new GameObject("B");
            b.AddComponent<EventLog>();
            UIEventForwarder toB = a.AddComponent<UIEventForwarder>();
            toB.forwardPress = true;
            a.SendMessage("OnUIPress", true);
            Assert.AreEqual("A OnUIPress True", Lines(), "no target: nothing forwarded");

            toB.forwardTarget = b;
            toB.forwardDrag = true;
            a.SendMessage("OnUIDrag", new Vector2(2.5f, -1f));
            a.SendMessage("OnUIKey", KeyCode.Tab);
            a.SendMessage("OnUIClick");
            Assert.AreEqual("A OnUIDrag (2.5, -1) | B OnUIDrag (2.5, -1) | A OnUIKey 9 | A OnUIClick", Lines());

            toB.forwardTarget = a;
            a.SendMessage("OnUIPress", false);
            Assert.AreEqual("A OnUIPress False", Lines(), "aimed at itself: delivered once");

            toB.forwardTarget = b;
            UIEventForwarder toA = b.AddComponent<UIEventForwarder>();
            toA.forwardTarget = a;
            toA.forwardPress = true;
            a.SendMessage("OnUIPress", true);
            Assert.AreEqual("A OnUIPress True | B OnUIPress True | A OnUIPress True", Lines(),
                            "aimed at each other: each forwards once");
        }
    }
}
