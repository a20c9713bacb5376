// Events over their native records: the 16-bit key code, the command name, copies, popping an
// empty queue, calls without a record, a repeated clean-up and a record owned elsewhere.
using System;
using System.Reflection;
using System.Runtime.Serialization;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class EventTests
    {
        const BindingFlags kPrivate = BindingFlags.Instance | BindingFlags.NonPublic;

        static void Cleanup(Event e)
        {
            typeof(Event).GetMethod("Cleanup", kPrivate).Invoke(e, null);
        }

        static string RaisedBy(Action action)
        {
            try
            {
                action();
                return "nothing";
            }
            catch (NullReferenceException exception)
            {
                return exception.Message;
            }
        }

        [Test]
        public void FieldsKeepWhatTheirRecordHolds()
        {
            Event e = new Event();
            Assert.AreEqual(EventType.Ignore, e.rawType);
            e.keyCode = 70000;
            Assert.AreEqual(4464, e.keyCode);
            Assert.AreEqual("", e.commandName);
            e.commandName = "Copy";
            e.mousePosition = new Vector2(3f, 4f);
            e.button = 2;
            Event copy = new Event(e);
            e.commandName = null;
            e.button = 1;
            Assert.AreEqual("", e.commandName);
            Assert.AreEqual("Copy", copy.commandName);
            Assert.AreEqual(2, copy.button);
            Assert.AreEqual(new Vector2(3f, 4f), copy.mousePosition);
            copy.Use();
            Assert.AreEqual(EventType.Used, copy.rawType);
        }

        [Test]
        public void PopEventOnAnEmptyQueueLeavesTheEventAsItWas()
        {
            Event e = new Event();
            e.type = EventType.KeyDown;
            while (Event.PopEvent(e))
                e.type = EventType.KeyDown;
            Assert.IsFalse(Event.PopEvent(e));
            Assert.AreEqual(EventType.KeyDown, e.rawType);
            Assert.AreEqual("GetRef", RaisedBy(() => Event.PopEvent(null)));
        }

        [Test]
        public void AnEventWithoutRecordRaisesAndCleansUpAsOftenAsAsked()
        {
            Event bare = (Event)FormatterServices.GetUninitializedObject(typeof(Event));
            Assert.AreEqual("GetRef", RaisedBy(() => { int unused = bare.button; }));
            Cleanup(bare);

            Event e = new Event();
            Cleanup(e);
            Cleanup(e);
            Assert.IsFalse(e.hasNativeRecord);
            Assert.AreEqual("GetRef", RaisedBy(() => e.keyCode = 1));
            GC.SuppressFinalize(e);
        }

        [Test]
        public void ARecordOwnedElsewhereOutlivesTheEventStandingForIt()
        {
            Event owner = new Event();
            owner.button = 3;
            IntPtr record = (IntPtr)typeof(Event).GetField("nativeEventPtr", kPrivate).GetValue(owner);
            Event view = (Event)typeof(Event).GetConstructor(kPrivate, null, new[] { typeof(IntPtr) }, null)
                .Invoke(new object[] { record });
            Assert.AreEqual(3, view.button);
            view.button = 4;
            Cleanup(view);
            Cleanup(view);
            Assert.IsFalse(view.hasNativeRecord);
            Assert.AreEqual(4, owner.button);
            owner.commandName = "still mine";
            Assert.AreEqual("still mine", owner.commandName);
        }
    }
}
