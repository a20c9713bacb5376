// What scripts build on an event: modifier flags, equality and hashes of key and mouse events,
// the pointer ray, the text form and the current event.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class EventSemanticsTests
    {
        static Event Make(EventType type, int keyCode, EventModifiers modifiers)
        {
            Event e = new Event();
            e.type = type;
            e.keyCode = keyCode;
            e.modifiers = modifiers;
            return e;
        }

        [Test]
        public void KeyAndMouseEventsCompareByTypeModifiersAndKeyOrPosition()
        {
            Event down = Make(EventType.KeyDown, 97, EventModifiers.Shift);
            Event same = Make(EventType.KeyDown, 97, EventModifiers.Shift);
            Assert.IsTrue(down.Equals(same));
            Assert.AreEqual(down.GetHashCode(), same.GetHashCode());
            Assert.IsFalse(down.Equals(Make(EventType.KeyUp, 97, EventModifiers.Shift)), "KeyDown and KeyUp");
            Assert.IsFalse(down.Equals(Make(EventType.KeyDown, 97, EventModifiers.None)), "modifiers");
            Assert.IsFalse(down.Equals(Make(EventType.KeyDown, 98, EventModifiers.Shift)), "key");
            Assert.IsFalse(down.Equals(null));
            Assert.IsFalse(down.Equals("KeyDown"));

            Event press = Make(EventType.MouseDown, 0, EventModifiers.None);
            press.mousePosition = new Vector2(10f, 20f);
            Event other = new Event(press);
            Assert.IsTrue(press.Equals(other));
            Assert.AreEqual(press.GetHashCode(), other.GetHashCode());
            other.mousePosition = new Vector2(10f, 21f);
            Assert.IsFalse(press.Equals(other));

            Event repaint = Make(EventType.Repaint, 0, EventModifiers.None);
            Assert.IsTrue(repaint.Equals(repaint));
            Assert.IsFalse(repaint.Equals(Make(EventType.Repaint, 0, EventModifiers.None)), "only as one object");
        }

        [Test]
        public void ModifierFlagsSetAndClearTheirOwnBitOnly()
        {
            Event e = new Event();
            e.shift = true;
            e.numeric = true;
            Assert.AreEqual(EventModifiers.Shift | EventModifiers.Numeric, e.modifiers);
            Assert.IsTrue(e.shift);
            e.modifiers |= EventModifiers.Control;
            e.shift = false;
            Assert.AreEqual(EventModifiers.Control | EventModifiers.Numeric, e.modifiers);
            e.capsLock = true;
            e.alt = true;
            e.command = true;
            Assert.AreEqual((EventModifiers)(2 | 4 | 8 | 16 | 32), e.modifiers);
            Assert.IsFalse(e.functionKey);
            e.modifiers = EventModifiers.FunctionKey;
            Assert.IsTrue(e.functionKey);
        }

        [Test]
        public void ThePointerRayIsFixedAndTheKindsFollowTheType()
        {
            Event e = new Event();
            e.pointerRay = new Ray(Vector3.zero, Vector3.forward);
            Assert.AreEqual(Vector3.up, e.pointerRay.origin);
            Assert.AreEqual(Vector3.up, e.pointerRay.direction);
            e.type = EventType.KeyUp;
            Assert.IsTrue(e.isKeyEvent);
            Assert.IsFalse(e.isPointerEvent);
            e.type = EventType.MouseDrag;
            Assert.IsTrue(e.isPointerEvent);
            Assert.IsFalse(e.isKeyEvent);
        }

        [Test]
        public void TheTextNamesTypeModifiersAndKey()
        {
            Event key = Event.FromKeyDescription("#a");
            string text = key.ToString();
            Assert.IsTrue(text.Contains("KeyDown") && text.Contains("Shift") && text.Contains("A"), text);
            Event command = new Event();
            command.type = EventType.ExecuteCommand;
            command.commandName = "Copy";
            Assert.IsTrue(command.ToString().Contains("Copy"), command.ToString());
            Assert.AreEqual("Layout", Make(EventType.Layout, 0, EventModifiers.None).ToString());
        }

        [Test]
        public void SettingNoCurrentEventMakesTheMasterEventCurrent()
        {
            Event.current = null;
            Event master = Event.current;
            Assert.IsNotNull(master);
            Event mine = new Event();
            Event.current = mine;
            Assert.AreEqual(mine, Event.current);
            Event.current = null;
            Assert.IsTrue(ReferenceEquals(master, Event.current));
        }
    }
}
