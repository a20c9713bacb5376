// Events as the GUI state presents them inside a GUI call: a disabled GUI hides input, and key
// events still compare equal by what they store.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class EventFilterTests
    {
        [Test]
        public void ADisabledGUIHidesKeysButEqualKeyEventsStillMatch()
        {
            EventType typeWhileDisabled = EventType.Used;
            bool equalWhileDisabled = false;
            bool sameHashWhileDisabled = false;
            EventType repaintWhileDisabled = EventType.Used;
            GUICallProbe.Make("disabled", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                Event a = Event.FromKeyDescription("#up");
                Event b = Event.FromKeyDescription("#up");
                GUI.enabled = false;
                typeWhileDisabled = a.type;
                equalWhileDisabled = a.Equals(b);
                sameHashWhileDisabled = a.GetHashCode() == b.GetHashCode();
                repaintWhileDisabled = Event.current.type;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(EventType.Ignore, typeWhileDisabled);
            Assert.AreEqual(EventType.Repaint, repaintWhileDisabled);
            Assert.IsTrue(equalWhileDisabled, "equality reads the stored type");
            Assert.IsTrue(sameHashWhileDisabled);
        }
    }
}
