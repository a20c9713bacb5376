// A GUI event (mouse, keyboard, layout, repaint). The engine makes its master event current
// before it runs scripts' GUI code for each dispatched event.
using System;

namespace OrvelEngine
{
    public sealed class Event
    {
#pragma warning disable 649
        // The native event record this object stands for; zero when there is none.
        IntPtr m_Ptr;
#pragma warning restore 649

        static Event s_Current;
        static Event s_MasterEvent;

        /// The event being handled, or null outside event handling.
        public static Event current
        {
            get { return s_Current; }
            set { s_Current = value; }
        }

        /// Whether the object stands for a native record.
        public bool hasNativeRecord
        {
            get { return m_Ptr != IntPtr.Zero; }
        }

        // Called by the engine before each dispatched event.
        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
        }
    }
}
