// A GUI event (mouse, keyboard, layout, repaint, command) over its native event record, with the
// members built on it: modifier flags, equality and hashing of key and mouse events, a text form,
// and key events made from short descriptions such as menu shortcuts. The engine makes its master
// event current before it runs scripts' GUI code for each dispatched event.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
#pragma warning disable 649, 414
        // The native event record this object stands for; zero when there is none. Written by the
        // engine, like the flag after it, which says whether the record is this object's own: only
        // a record made for the object is ever freed by it.
        IntPtr nativeEventPtr;
        int ownsNativeEvent;
#pragma warning restore 649, 414

        static Event currentEventSlot;
        static Event masterEventInstance;
        static Dictionary<string, int> keyNameTable;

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

        /// The event being handled. Setting null makes the master event current again; another
        /// event stays current for the native GUI code until the running GUI call ends.
        public static Event current
        {
            get { return currentEventSlot; }
            set
            {
                if (value == null)
                {
                    Internal_MakeMasterEventCurrent();
                    return;
                }
                currentEventSlot = value;
                Internal_SetNativeEvent(value.nativeEventPtr);
            }
        }

        /// Whether the object stands for a native record.
        public bool hasNativeRecord
        {
            get { return nativeEventPtr != IntPtr.Zero; }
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

        public extern EventModifiers modifiers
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

        /// Always origin (0, 1, 0) and direction (0, 1, 0); setting it does nothing.
        public Ray pointerRay
        {
            get { return new Ray(Vector3.up, Vector3.up); }
            set { }
        }

        public bool shift
        {
            get { return HasModifier(EventModifiers.Shift); }
            set { SetModifier(EventModifiers.Shift, value); }
        }

        public bool control
        {
            get { return HasModifier(EventModifiers.Control); }
            set { SetModifier(EventModifiers.Control, value); }
        }

        public bool alt
        {
            get { return HasModifier(EventModifiers.Alt); }
            set { SetModifier(EventModifiers.Alt, value); }
        }

        public bool command
        {
            get { return HasModifier(EventModifiers.Command); }
            set { SetModifier(EventModifiers.Command, value); }
        }

        public bool capsLock
        {
            get { return HasModifier(EventModifiers.CapsLock); }
            set { SetModifier(EventModifiers.CapsLock, value); }
        }

        /// A key of the numeric keypad.
        public bool numeric
        {
            get { return HasModifier(EventModifiers.Numeric); }
            set { SetModifier(EventModifiers.Numeric, value); }
        }

        /// A key that produces no character: arrows, paging keys, function keys.
        public bool functionKey
        {
            get { return HasModifier(EventModifiers.FunctionKey); }
        }

        public bool isKeyEvent
        {
            get { return IsKeyType(type); }
        }

        public bool isPointerEvent
        {
            get { return IsPointerType(type); }
        }

        bool HasModifier(EventModifiers bit)
        {
            return (modifiers & bit) != 0;
        }

        void SetModifier(EventModifiers bit, bool on)
        {
            modifiers = on ? modifiers | bit : modifiers & ~bit;
        }

        static bool IsKeyType(EventType t)
        {
            return t == EventType.KeyDown || t == EventType.KeyUp;
        }

        static bool IsPointerType(EventType t)
        {
            return t >= EventType.MouseDown && t <= EventType.MouseDrag;
        }

        /// A KeyDown event from a description: leading "#" (shift), "^" (control), "&" (alt) and
        /// "%" (command), then a key name ("up", "f1", "[0]", ...), a single character or the name
        /// of a key code. A description that names no key is logged and gives key code 0.
        public static Event FromKeyDescription(string key)
        {
            Event e = new Event();
            e.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return e;
            int at = 0;
            EventModifiers modifiers = EventModifiers.None;
            for (; at < key.Length; ++at)
            {
                EventModifiers modifier = ModifierOfPrefix(key[at]);
                if (modifier == EventModifiers.None)
                    break;
                modifiers |= modifier;
            }
            e.modifiers = modifiers;
            string rest = key.Substring(at).ToLowerInvariant();
            int entry;
            if (KeyNames().TryGetValue(rest, out entry))
            {
                EventKeyNames.Apply(e, entry);
                return e;
            }
            if (rest.Length == 1)
            {
                e.character = rest[0];
                e.keyCode = rest[0];
                if (modifiers != EventModifiers.None)
                    e.character = (char)0;
                return e;
            }
            int code;
            if (EventKeyNames.TryParseKeyCode(rest, out code))
                e.keyCode = code;
            else
                Debug.LogError("Unable to find key name that matches '" + rest + "'");
            return e;
        }

        static EventModifiers ModifierOfPrefix(char c)
        {
            switch (c)
            {
                case '#': return EventModifiers.Shift;
                case '^': return EventModifiers.Control;
                case '&': return EventModifiers.Alt;
                case '%': return EventModifiers.Command;
                default: return EventModifiers.None;
            }
        }

        static Dictionary<string, int> KeyNames()
        {
            if (keyNameTable == null)
                keyNameTable = EventKeyNames.BuildTable();
            return keyNameTable;
        }

        // Equality and the hash read the stored type: an event compared while the GUI is disabled
        // (when every key event reads Ignore) must still find its equal.
        public override int GetHashCode()
        {
            int hash = 1;
            EventType t = rawType;
            if (IsKeyType(t))
                hash = keyCode;
            else if (IsPointerType(t))
                hash = mousePosition.GetHashCode();
            return hash * 37 | (int)modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            EventType t = rawType;
            if (t != other.rawType || modifiers != other.modifiers)
                return false;
            if (IsKeyType(t))
                return keyCode == other.keyCode;
            if (IsPointerType(t))
                return mousePosition == other.mousePosition;
            return false;
        }

        public override string ToString()
        {
            EventType t = type;
            if (IsKeyType(t))
            {
                if (character == 0)
                    return StringFormatHelper.Format("Event:{0}   Modifiers:{1}   KeyCode:{2}", t, modifiers,
                                                     (KeyCode)keyCode);
                return StringFormatHelper.Format("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}", t,
                                                 (int)character, modifiers, (KeyCode)keyCode);
            }
            if (IsPointerType(t))
                return StringFormatHelper.Format("Event:{0}   Position:{1} Modifiers:{2}", t, mousePosition, modifiers);
            if (t == EventType.ExecuteCommand || t == EventType.ValidateCommand)
                return StringFormatHelper.Format("Event:{0}  \"{1}\"", t, commandName);
            return t.ToString();
        }

        // Called by the engine before each dispatched event, and when a GUI call ends: the master
        // event's record becomes the GUI state's current event again.
        internal static void Internal_MakeMasterEventCurrent()
        {
            if (masterEventInstance == null)
                masterEventInstance = new Event();
            currentEventSlot = masterEventInstance;
            Internal_SetNativeEvent(masterEventInstance.nativeEventPtr);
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
