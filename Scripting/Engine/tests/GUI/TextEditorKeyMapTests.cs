// The text editor's key map: key combinations run their operations (with caps lock ignored and the
// event's modifiers left as they were), a bound key reports true when nothing changed, unbound keys
// report false, a later binding of an equal combination wins, a map built while the GUI is disabled
// still matches, and an operation number without an operation only logs.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class TextEditorKeyMapTests
    {
        static string State(TextEditor editor)
        {
            return "'" + editor.content.text.Replace("\n", "\\n") + "' " + editor.cursorIndex + "," + editor.selectIndex;
        }

        // (key description, the text and cursor,select after it) from "one two\nthree" with the
        // cursor after "tw" (6) and nothing selected.
        static readonly string[][] kKeys =
        {
            new[] { "left", "'one two\\nthree' 5,5" },
            new[] { "right", "'one two\\nthree' 7,7" },
            new[] { "#left", "'one two\\nthree' 5,6" },
            new[] { "#right", "'one two\\nthree' 7,6" },
            new[] { "backspace", "'one to\\nthree' 5,5" },
            new[] { "#backspace", "'one to\\nthree' 5,5" },
            new[] { "delete", "'one tw\\nthree' 6,6" },
            new[] { "^left", "'one two\\nthree' 4,4" },
            new[] { "^right", "'one two\\nthree' 7,7" },
            new[] { "^down", "'one two\\nthree' 7,7" },
            new[] { "^up", "'one two\\nthree' 0,0" },
            new[] { "&left", "'one two\\nthree' 4,4" },
            new[] { "&right", "'one two\\nthree' 7,7" },
            new[] { "#&left", "'one two\\nthree' 4,6" },
            new[] { "#&right", "'one two\\nthree' 7,6" },
            new[] { "#&down", "'one two\\nthree' 7,6" },
            new[] { "#&up", "'one two\\nthree' 0,6" },
            new[] { "&backspace", "'one o\\nthree' 4,4" },
            new[] { "&delete", "'one tw\\nthree' 6,6" },
            new[] { "%backspace", "'o\\nthree' 0,0" },
            new[] { "%a", "'one two\\nthree' 0,13" },
            new[] { "home", "'one two\\nthree' 0,0" },
            new[] { "end", "'one two\\nthree' 7,7" },
            new[] { "#home", "'one two\\nthree' 0,6" },
            new[] { "#end", "'one two\\nthree' 7,6" },
        };

        static TextEditor Editor()
        {
            TextEditor editor = TextEditorTests.Editor("one two\nthree", 6, 6);
            editor.multiline = true;
            return editor;
        }

        [Test]
        public void KeyCombinationsRunTheirOperationsAndCapsLockChangesNothing()
        {
            List<string> failures = new List<string>();
            foreach (bool capsLock in new bool[] { false, true })
                foreach (string[] key in kKeys)
                {
                    TextEditor editor = Editor();
                    Event e = Event.FromKeyDescription(key[0]);
                    e.capsLock = capsLock;
                    EventModifiers before = e.modifiers;
                    bool handled = editor.HandleKeyEvent(e);
                    string after = State(editor);
                    if (!handled || after != key[1] || e.modifiers != before)
                        failures.Add(key[0] + (capsLock ? " with caps lock" : "") + ": " + handled + " " + after + " " +
                                     e.modifiers + ", expected " + key[1] + " " + before);
                }
            Assert.AreEqual("", string.Join("\n", failures.ToArray()));
        }

        [Test]
        public void TheClipboardKeysCutCopyAndPasteThroughTheCopyBuffer()
        {
            TextEditor editor = Editor();
            editor.selectIndex = 4;
            GUIUtility.systemCopyBuffer = "";
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("%c")));
            Assert.AreEqual("tw", GUIUtility.systemCopyBuffer);
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("%x")));
            Assert.AreEqual("'one o\\nthree' 4,4", State(editor));
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("%v")));
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("#insert")));
            Assert.AreEqual("'one twtwo\\nthree' 8,8", State(editor));
            editor.selectIndex = 6;
            GUIUtility.systemCopyBuffer = "x";
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("^insert")));
            Assert.AreEqual("tw", GUIUtility.systemCopyBuffer);
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("#delete")));
            Assert.AreEqual("'one two\\nthree' 6,6", State(editor));
        }

        [Test]
        public void ABoundKeyReportsTrueWhenNothingChangedAndRefreshesTheScroll()
        {
            TextEditor editor = TextEditorTests.Editor("abc", 0, 0);
            editor.scrollOffset = new Vector2(77f, 0f);
            Event backspace = Event.FromKeyDescription("backspace");
            Assert.IsTrue(editor.HandleKeyEvent(backspace), "Backspace at 0 is bound");
            Assert.AreEqual("'abc' 0,0", State(editor));
            Assert.AreEqual(0f, editor.scrollOffset.x, "a text narrower than the field is not scrolled");

            editor.scrollOffset = new Vector2(77f, 0f);
            Event unbound = Event.FromKeyDescription("#f5");
            EventModifiers before = unbound.modifiers;
            Assert.IsFalse(editor.HandleKeyEvent(unbound));
            Assert.AreEqual(before, unbound.modifiers);
            Assert.AreEqual(77f, editor.scrollOffset.x, "an unbound key leaves the scroll");
        }

        [Test]
        public void ALaterBindingOfAnEqualCombinationReplacesTheEarlierOne()
        {
            TextEditor.BuildKeyTable();
            int count = TextEditor.keyOperationTable.Count;
            Assert.AreEqual(37, count, "37 bindings of 37 different combinations");
            TextEditor.BindKey("^left", TextEditor.TextEditOp.SelectAll);
            Assert.AreEqual(count, TextEditor.keyOperationTable.Count);
            TextEditor editor = Editor();
            Assert.IsTrue(editor.HandleKeyEvent(Event.FromKeyDescription("^left")));
            Assert.AreEqual("'one two\\nthree' 0,13", State(editor));
            TextEditor.BindKey("^left", TextEditor.TextEditOp.MoveWordLeft);
        }

        [Test]
        public void AMapBuiltWhileTheGUIIsDisabledStillMatches()
        {
            TextEditor.keyOperationTable = null;
            string disabled = null;
            string enabled = null;
            GUICallProbe.Make("disabled", () =>
            {
                if (Event.current.type != EventType.Repaint || disabled != null)
                    return;
                GUI.enabled = false;
                TextEditor first = Editor();
                disabled = first.HandleKeyEvent(Event.FromKeyDescription("left")) + " " + State(first);
                GUI.enabled = true;
                TextEditor second = Editor();
                enabled = second.HandleKeyEvent(Event.FromKeyDescription("right")) + " " + State(second);
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("True 'one two\\nthree' 5,5", disabled);
            Assert.AreEqual("True 'one two\\nthree' 7,7", enabled);
        }

        [Test]
        public void AnOperationNumberWithoutAnOperationOnlyLogs()
        {
            TextEditor editor = Editor();
            using (LogRecorder log = new LogRecorder())
            {
                foreach (int op in new int[] { 8, 9, 24, 25, 46, -1 })
                    Assert.IsFalse(editor.ExecuteOperation((TextEditor.TextEditOp)op), op.ToString());
                Assert.AreEqual(1, log.Count(LogType.Log, "no operation 8"));
                Assert.AreEqual(6, log.Count(LogType.Log, "The text editor has no operation"));
                Assert.AreEqual(0, log.errorCount);
            }
            Assert.AreEqual("'one two\\nthree' 6,6", State(editor));
            Assert.IsFalse(editor.ExecuteOperation(TextEditor.TextEditOp.MoveLeft), "operations other than edits report false");
            Assert.IsTrue(editor.ExecuteOperation(TextEditor.TextEditOp.Backspace));
        }
    }
}
