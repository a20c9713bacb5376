// Key events made from descriptions: modifier prefixes, key names, single characters, key-code
// names and descriptions that name no key.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class EventKeyDescriptionTests
    {
        [Test]
        public void DescriptionsGiveTheirKeyCharacterAndModifiers()
        {
            // description, key code, character, modifiers
            object[][] cases =
            {
                new object[] { "", 0, 0, EventModifiers.None },
                new object[] { null, 0, 0, EventModifiers.None },
                new object[] { "#a", 97, 0, EventModifiers.Shift },
                new object[] { "a", 97, 97, EventModifiers.None },
                new object[] { "A", 97, 97, EventModifiers.None },
                new object[] { "^x", 120, 0, EventModifiers.Control },
                new object[] { "%x", 120, 0, EventModifiers.Command },
                new object[] { "&x", 120, 0, EventModifiers.Alt },
                new object[] { "#^%&x", 120, 0, EventModifiers.Shift | EventModifiers.Control | EventModifiers.Command | EventModifiers.Alt },
                new object[] { "[4]", 260, '4', EventModifiers.None },
                new object[] { "#equals", 272, '=', EventModifiers.Shift },
                new object[] { "enter", 271, '\n', EventModifiers.None },
                new object[] { "up", 273, 0, EventModifiers.FunctionKey },
                new object[] { "Page Up", 280, 0, EventModifiers.FunctionKey },
                new object[] { "pgdown", 281, 0, EventModifiers.FunctionKey },
                new object[] { "backspace", 8, 0, EventModifiers.FunctionKey },
                new object[] { "f15", 296, 0, EventModifiers.FunctionKey },
                new object[] { "tab", 9, 0, EventModifiers.None },
                new object[] { "escape", 27, 0, EventModifiers.None },
                new object[] { "return", 13, '\n', EventModifiers.None },
                new object[] { "^space", 32, ' ', EventModifiers.Control },
                new object[] { "keypadmultiply", 268, 0, EventModifiers.None },
            };
            foreach (object[] c in cases)
            {
                string description = (string)c[0];
                Event e = Event.FromKeyDescription(description);
                string label = description ?? "null";
                Assert.AreEqual(EventType.KeyDown, e.rawType, label);
                Assert.AreEqual(c[1], e.keyCode, label + " key code");
                Assert.AreEqual(Convert.ToInt32(c[2]), (int)e.character, label + " character");
                Assert.AreEqual(c[3], e.modifiers, label + " modifiers");
            }
        }

        [Test]
        public void ADescriptionNamingNoKeyIsLoggedAndGivesKeyCodeZero()
        {
            string[] unknown = { "$a", "nokey", "27" };
            foreach (string description in unknown)
            {
                using (LogRecorder log = new LogRecorder())
                {
                    Event e = Event.FromKeyDescription(description);
                    Assert.AreEqual(0, e.keyCode, description);
                    Assert.AreEqual(EventModifiers.None, e.modifiers, description + ": the dollar sign is no modifier");
                    Assert.AreEqual(1, log.errorCount, description);
                    Assert.IsTrue(log.lastError.Contains(description), log.lastError);
                }
            }
        }
    }
}
