// A script's own event made current inside a GUI call: it is current only until the call ends,
// so when it is dropped and collected the engine's GUI code never reaches its freed record.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class ScriptEventLifetimeTests
    {
        static WeakReference s_Dropped;

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void MakeACopyCurrent()
        {
            Event copy = new Event(Event.current);
            copy.mousePosition = new Vector2(-5f, -5f);
            Event.current = copy;
            s_Dropped = new WeakReference(copy);
        }

        [Test]
        public void ADroppedCurrentEventIsCurrentOnlyUntilItsCallEnds()
        {
            Event seenAtStart = null;
            bool masterAtStart = true;
            int calls = 0;
            GUICallProbe.Make("swapper", () =>
            {
                ++calls;
                if (seenAtStart == null)
                    seenAtStart = Event.current;
                else if (!ReferenceEquals(seenAtStart, Event.current))
                    masterAtStart = false;
                if (s_Dropped == null)
                    MakeACopyCurrent();
            });
            GUICallProbe.Make("reader", () =>
            {
                if (!ReferenceEquals(seenAtStart, Event.current))
                    masterAtStart = false;
                GUIUtility.GetControlID(FocusType.Passive);
                EventType unused = Event.current.type;
            });
            EngineHost.StepFrames(1);
            for (int i = 0; i < 3; ++i)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
                EngineHost.PlayTouchScript("1 0 began 50 50\n2 0 ended 50 50\n");
                EngineHost.StepFrames(3);
            }
            Assert.IsTrue(calls > 6);
            Assert.IsTrue(masterAtStart, "every later call starts with the master event");
            Assert.IsFalse(ReferenceEquals(s_Dropped.Target, Event.current));
            s_Dropped = null;
        }

        [Test]
        public void AnEventWithoutRecordMadeCurrentLeavesTheGUICodeItsRecord()
        {
            Event bare = (Event)FormatterServices.GetUninitializedObject(typeof(Event));
            GC.SuppressFinalize(bare);
            int id = 0;
            GUICallProbe.Make("bare", () =>
            {
                Event.current = bare;
                id = GUIUtility.GetControlID(FocusType.Passive);
            });
            EngineHost.StepFrames(1);
            Assert.IsTrue(id > 0, "the GUI code still reads the master event's record");
        }
    }
}
