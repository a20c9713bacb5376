// The key names a key description may use (Event.FromKeyDescription): 49 names, each for one of
// 49 entries that give the event's character, key code and function-key bit. Some entries have two
// names ("equals" and "[=]", the page keys with and without a space).
using System;
using System.Collections.Generic;

namespace OrvelEngine
{
    internal static class EventKeyNames
    {
        /// Name of each entry, by entry number.
        static readonly string[] kNames =
        {
            "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
            "[.]", "[/]", "[-]", "[+]", "equals", "[=]", "enter",
            "up", "down", "left", "right", "insert", "home", "end",
            "pgdown", "page up", "pgup", "page down",
            "backspace", "delete", "tab",
            "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
            "escape", "return", "space",
        };

        const int kFirstFunctionKeyEntry = 31;
        const int kLastFunctionKeyEntry = 45;

        /// Each name mapped to its entry number.
        internal static Dictionary<string, int> BuildTable()
        {
            Dictionary<string, int> table = new Dictionary<string, int>(kNames.Length);
            for (int i = 0; i < kNames.Length; ++i)
                table[kNames[i]] = i;
            return table;
        }

        /// Gives the event the character, key code and function-key bit of the entry.
        internal static void Apply(Event e, int entry)
        {
            if (entry <= 9)
            {
                Set(e, (char)('0' + entry), (int)KeyCode.Keypad0 + entry);
                return;
            }
            if (entry >= kFirstFunctionKeyEntry && entry <= kLastFunctionKeyEntry)
            {
                Set(e, (char)0, (int)KeyCode.F1 + entry - kFirstFunctionKeyEntry);
                e.modifiers |= EventModifiers.FunctionKey;
                return;
            }
            switch (entry)
            {
                case 10: Set(e, '.', (int)KeyCode.KeypadPeriod); break;
                case 11: Set(e, '/', (int)KeyCode.KeypadDivide); break;
                case 12: Set(e, '-', (int)KeyCode.KeypadMinus); break;
                case 13: Set(e, '+', (int)KeyCode.KeypadPlus); break;
                case 14:
                case 15: Set(e, '=', (int)KeyCode.KeypadEquals); break;
                case 16: Set(e, '\n', (int)KeyCode.KeypadEnter); break;
                case 17: SetFunctionKey(e, KeyCode.UpArrow); break;
                case 18: SetFunctionKey(e, KeyCode.DownArrow); break;
                case 19: SetFunctionKey(e, KeyCode.LeftArrow); break;
                case 20: SetFunctionKey(e, KeyCode.RightArrow); break;
                case 21: SetFunctionKey(e, KeyCode.Insert); break;
                case 22: SetFunctionKey(e, KeyCode.Home); break;
                case 23: SetFunctionKey(e, KeyCode.End); break;
                case 24:
                case 27: SetFunctionKey(e, KeyCode.PageDown); break;
                case 25:
                case 26: SetFunctionKey(e, KeyCode.PageUp); break;
                case 28: SetFunctionKey(e, KeyCode.Backspace); break;
                case 29: SetFunctionKey(e, KeyCode.Delete); break;
                case 30: e.keyCode = (int)KeyCode.Tab; break;
                case 46: e.keyCode = (int)KeyCode.Escape; break;
                case 47:
                    Set(e, '\n', (int)KeyCode.Return);
                    e.modifiers &= ~EventModifiers.FunctionKey;
                    break;
                case 48:
                    Set(e, ' ', (int)KeyCode.Space);
                    e.modifiers &= ~EventModifiers.FunctionKey;
                    break;
            }
        }

        static void Set(Event e, char character, int keyCode)
        {
            e.character = character;
            e.keyCode = keyCode;
        }

        static void SetFunctionKey(Event e, KeyCode keyCode)
        {
            e.keyCode = (int)keyCode;
            e.modifiers |= EventModifiers.FunctionKey;
        }

        /// The key code whose enumeration name is the text, ignoring case; numbers are no names.
        internal static bool TryParseKeyCode(string name, out int keyCode)
        {
            foreach (string candidate in Enum.GetNames(typeof(KeyCode)))
            {
                if (string.Equals(candidate, name, StringComparison.OrdinalIgnoreCase))
                {
                    keyCode = (int)Enum.Parse(typeof(KeyCode), candidate);
                    return true;
                }
            }
            keyCode = 0;
            return false;
        }
    }
}
