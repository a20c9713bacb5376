// A GUI event (mouse, keyboard, layout, repaint) over its native event record. The engine makes
// its master event current before it runs scripts' GUI code for each dispatched event.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
#pragma warning disable 649, 414
        // The native event record this object stands for; zero when there is none. Written by the
        // engine, like the flag after it, which says whether the record is this object's own.
        IntPtr m_Ptr;
        int m_OwnsRecord;
#pragma warning restore 649, 414

        static Event s_Current;
        static Event s_MasterEvent;

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }

        /// Stands for a record owned elsewhere, which this object never frees.
        internal Event(IntPtr nativeEvent)
        {
            InitPtr(nativeEvent);
        }

        ~Event()
        {
            Cleanup();
        }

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

        /// The type as stored, whatever the GUI state makes of it.
        public extern EventType rawType
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The type as the GUI code of the current clip sees it.
        public extern EventType type
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Vector2 mousePosition
        {
            get { Vector2 value; Internal_GetMousePosition(out value); return value; }
            set { Internal_SetMousePosition(value); }
        }

        public Vector2 delta
        {
            get { Vector2 value; Internal_GetMouseDelta(out value); return value; }
            set { Internal_SetMouseDelta(value); }
        }

        public extern int button
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int modifiers
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float pressure
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int clickCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern char character
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// "" when there is none.
        public extern string commandName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Kept in 16 bits.
        public extern int keyCode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The type as the GUI state presents it to one control.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern EventType GetTypeForControl(int controlID);

        /// Marks the event used: later GUI code sees type Used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Use();

        /// Moves the oldest queued input event into outEvent; false, outEvent unchanged, when none is queued.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool PopEvent(Event outEvent);

        // Called by the engine before each dispatched event: the master event's record becomes the
        // GUI state's current event, which the engine then fills.
        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
            s_Current = s_MasterEvent;
        }

        void Internal_SetMousePosition(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMousePosition(this, ref value);
        }

        void Internal_SetMouseDelta(Vector2 value)
        {
            INTERNAL_CALL_Internal_SetMouseDelta(this, ref value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitCopy(Event other);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitPtr(IntPtr nativeEvent);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetMousePosition(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetMouseDelta(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetNativeEvent(IntPtr nativeEvent);
    }
}
