// The modifier bits of an event: the held modifier keys, and two bits that describe the key itself.
using System;

namespace OrvelEngine
{
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        /// A key of the numeric keypad.
        Numeric = 16,
        CapsLock = 32,
        /// A key that produces no character: arrows, paging keys, function keys.
        FunctionKey = 64,
    }
}
