// Text fields, text areas and password fields on the engine: a press opens the on-screen keyboard
// (its options read back from the shell's stand-in), repaints copy its text back, done sets
// changed; texts are cut to the maximum length; one field at a time owns the keyboard; controls are
// focused by name; a password field shows only mask characters, hands the real password to a
// secure keyboard and keeps it out of the copy buffer. The last test taps a field, types into the
// keyboard and reads the captured frame.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUITextFieldTests
    {
        static Rect Row(int k)
        {
            return new Rect(40f, 40f + 50f * k, 400f, 40f);
        }

        /// A press in the middle of the row's field, dispatched in the next frame.
        static void Press(int k)
        {
            Rect r = Row(k);
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, r.center.x, r.center.y, 0f, 0f);
            EngineHost.QueueGUIPointerEvent(EventType.MouseUp, r.center.x, r.center.y, 0f, 0f);
            EngineHost.StepFrames(1);
        }

        static TextEditor EditorOf(int id)
        {
            return (TextEditor)GUIUtility.QueryStateObject(typeof(TextEditor), id);
        }

        [Test]
        public void TextsOverTheMaximumLengthAreCutAlsoOnAPlainRepaintAndMinusOneNeverCuts()
        {
            List<string> repainted = new List<string>();
            string typed = "Faro";
            GUICallProbe.Make("lengths", () =>
            {
                string cut = GUI.TextField(Row(0), "abcdef", 3);
                string whole = GUI.TextField(Row(1), "abcdef", -1);
                string plain = GUI.TextField(Row(2), "abcdef");
                string area = GUI.TextArea(Row(3), "abcdef", 2);
                typed = GUI.TextField(Row(4), typed, 5);
                if (Event.current.type == EventType.Repaint)
                    repainted.Add(cut + " " + whole + " " + plain + " " + area + " " + typed);
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("abc abcdef abcdef ab Faro", repainted[repainted.Count - 1]);
            Press(4);
            EngineHost.SetKeyboardText("Lisboa e Porto");
            EngineHost.StepFrames(1);
            Assert.AreEqual("abc abcdef abcdef ab Lisbo", repainted[repainted.Count - 1], "the keyboard's text is cut too");
        }

        [Test]
        public void OutsideAGUICallAFieldRefusesWithTheGUIsArgumentException()
        {
            GUIStyle style = new GUIStyle();
            Assert.Throws<ArgumentException>(() => GUI.TextField(Row(0), "x", style));
            Assert.Throws<ArgumentException>(() => GUI.PasswordField(Row(0), "x", '*', style));
        }

        [Test]
        public void PressingASecondFieldHandsItTheKeyboardAndTheFocus()
        {
            string a = "Faro";
            string b = "Braga";
            GUICallProbe.Make("fields", () =>
            {
                a = GUI.TextField(Row(0), a);
                b = GUI.TextField(Row(1), b);
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(-1, GUI.activeFieldEditor);
            Assert.IsNull(EngineHost.KeyboardShownWith(), "no keyboard before a press");

            Press(0);
            int idA = GUI.activeFieldEditor;
            Assert.IsTrue(idA > 0, "the pressed field owns the keyboard: " + idA);
            Assert.AreEqual(idA, GUIUtility.keyboardControl);
            Assert.AreEqual(idA, GUIUtility.hotControl, "and keeps the pointer after the release");
            Assert.IsNotNull(EditorOf(idA).touchKeyboard);
            Assert.AreEqual("'Faro' type 0 autocorrected single-line", EngineHost.KeyboardShownWith().ToString());

            Press(1);
            int idB = GUI.activeFieldEditor;
            Assert.IsFalse(idA == idB, "the second field's ID");
            Assert.AreEqual(idB, GUIUtility.keyboardControl);
            Assert.IsNull(EditorOf(idA).touchKeyboard, "the first field dropped its keyboard");
            Assert.IsNotNull(EditorOf(idB).touchKeyboard);
            Assert.AreEqual("Braga", EngineHost.KeyboardShownWith().text);
            EngineHost.SetKeyboardText("Coimbra");
            EngineHost.StepFrames(1);
            Assert.AreEqual("Faro", a);
            Assert.AreEqual("Coimbra", b);
        }

        [Test]
        public void KeyboardTextIsCopiedOnEachRepaintAndDoneSetsChangedOnce()
        {
            string city = "Faro";
            List<string> repaints = new List<string>();
            GUICallProbe.Make("field", () =>
            {
                city = GUI.TextField(Row(0), city);
                if (Event.current.type == EventType.Repaint)
                    repaints.Add(city + (GUI.changed ? " changed" : ""));
            });
            EngineHost.StepFrames(1);
            Press(0);
            int id = GUI.activeFieldEditor;
            EngineHost.SetKeyboardText("Por");
            EngineHost.StepFrames(1);
            EngineHost.SetKeyboardText("Porto");
            EngineHost.StepFrames(1);
            EngineHost.PressKeyboardDone();
            EngineHost.StepFrames(1);
            Assert.IsNull(EditorOf(id).touchKeyboard, "done: the field forgets the keyboard");
            EngineHost.SetKeyboardText("Tavira");
            EngineHost.StepFrames(1);
            Assert.AreEqual("Faro|Faro|Por|Porto|Porto changed|Porto", string.Join("|", repaints.ToArray()));
            Assert.AreEqual(id, GUI.activeFieldEditor, "the last pressed field stays the active one");
        }

        // The forms, each in its own row: the keyboard each opens is single- or multi-line.
        [Test]
        public void EachFormOpensTheKeyboardItsTableSays()
        {
            GUIStyle own = new GUIStyle();
            GUIContent content = new GUIContent("content");
            Func<Rect, string>[] forms =
            {
                r => GUI.TextField(r, "t0"),
                r => GUI.TextField(r, "t1", 9),
                r => GUI.TextField(r, "t2", own),
                r => GUI.TextField(r, "t3", 9, own),
                r => GUI.TextArea(r, "a4"),
                r => GUI.TextArea(r, "a5", 9),
                r => GUI.TextArea(r, "a6", own),
                r => GUI.TextArea(r, "a7", 9, own),
                r => GUI.TextArea(r, content, 9, own),
                r => GUI.PasswordField(r, "p9", '*'),
            };
            string[] expected =
            {
                "'t0' type 0 autocorrected single-line", "'t1' type 0 autocorrected single-line",
                "'t2' type 0 autocorrected single-line", "'t3' type 0 autocorrected multi-line",
                "'a4' type 0 autocorrected multi-line", "'a5' type 0 autocorrected multi-line",
                "'a6' type 0 autocorrected multi-line", "'a7' type 0 autocorrected single-line",
                "'content' type 0 autocorrected single-line", "'p9' type 0 autocorrected single-line secure",
            };
            GUICallProbe.Make("forms", () =>
            {
                for (int k = 0; k < forms.Length; ++k)
                    forms[k](Row(k));
            });
            EngineHost.StepFrames(1);
            List<string> failures = new List<string>();
            for (int k = 0; k < forms.Length; ++k)
            {
                Press(k);
                string shown = EngineHost.KeyboardShownWith().ToString();
                if (shown != expected[k])
                    failures.Add("form " + k + ": " + shown);
            }
            Assert.AreEqual("", string.Join("\n", failures.ToArray()));
        }

        [Test]
        public void ControlsAreFocusedByNameAndAnUnknownNameClearsTheFocus()
        {
            string city = "Lisboa";
            Queue<Action> steps = new Queue<Action>();
            List<string> seen = new List<string>();
            int cityID = 0;
            GUICallProbe.Make("named", () =>
            {
                GUI.SetNextControlName("city");
                city = GUI.TextField(Row(0), city);
                GUI.SetNextControlName("code");
                GUI.TextField(Row(1), "1000");
                if (Event.current.type == EventType.Repaint && steps.Count > 0)
                    steps.Dequeue()();
            });
            steps.Enqueue(() =>
            {
                GUI.FocusControl("city");
                cityID = GUIUtility.keyboardControl;
                seen.Add(GUI.GetNameOfFocusedControl());
            });
            steps.Enqueue(() => seen.Add(GUI.GetNameOfFocusedControl()));
            steps.Enqueue(() =>
            {
                GUI.FocusControl("nowhere");
                seen.Add(GUI.GetNameOfFocusedControl() + "/" + GUIUtility.keyboardControl);
            });
            EngineHost.StepFrames(4);
            Assert.AreEqual("city|city|/0", string.Join("|", seen.ToArray()));
            Assert.IsTrue(cityID > 0);
            TextEditor editor = EditorOf(cityID);
            Assert.AreEqual("0,6", editor.cursorIndex + "," + editor.selectIndex,
                            "focused, the single-line field selected its text");
            Assert.IsFalse(editor.hasFocus, "and lost the focus again");
        }

        [Test]
        public void APasswordFieldShowsMasksHandsTheRealTextToASecureKeyboardAndReturnsTheInputUntilDone()
        {
            string password = "secret";
            List<string> repaints = new List<string>();
            string maskedOnPress = null;
            GUICallProbe.Make("password", () =>
            {
                EventType type = Event.current.type;
                password = GUI.PasswordField(Row(0), password, '*');
                if (GUI.activeFieldEditor > 0 && (type == EventType.Repaint || type == EventType.MouseDown))
                {
                    string shown = EditorOf(GUI.activeFieldEditor).content.text;
                    if (type == EventType.MouseDown)
                        maskedOnPress = shown;
                    else
                        repaints.Add(password + " " + shown + (GUI.changed ? " changed" : ""));
                }
            });
            EngineHost.StepFrames(1);
            Press(0);
            Assert.AreEqual("******", maskedOnPress, "the field's editor holds only masks");
            Assert.AreEqual("'secret' type 0 autocorrected single-line secure", EngineHost.KeyboardShownWith().ToString());
            TextEditor editor = EditorOf(GUI.activeFieldEditor);
            Assert.IsTrue(editor.maskedInput);

            EngineHost.SetKeyboardText("hunter22");
            EngineHost.StepFrames(1);
            EngineHost.PressKeyboardDone();
            EngineHost.StepFrames(1);
            EngineHost.StepFrames(1);
            Assert.AreEqual("secret ******|secret ******|hunter22 ******+|hunter22 ********",
                            string.Join("|", repaints.ToArray()).Replace(" changed", "+"),
                            "the input until done; the masks follow the password's length");
        }

        [Test]
        public void APasswordFieldsEditorKeepsThePasswordOutOfTheCopyBuffer()
        {
            GUICallProbe.Make("password", () => GUI.PasswordField(Row(0), "secret", '*'));
            Press(0);
            TextEditor editor = EditorOf(GUI.activeFieldEditor);
            editor.content.text = "secret";
            editor.SelectAll();
            GUIUtility.systemCopyBuffer = "old";
            editor.Copy();
            Assert.IsFalse(editor.Cut());
            Assert.AreEqual("old", GUIUtility.systemCopyBuffer);
            Assert.AreEqual("secret", editor.content.text);
        }

        [Test]
        public void APasswordFieldLeavesChangedAsItWasWhenItChangedNothing()
        {
            string seen = null;
            GUICallProbe.Make("changed", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                GUI.changed = true;
                GUI.PasswordField(Row(0), "abc", '*');
                bool afterTrue = GUI.changed;
                GUI.changed = false;
                GUI.PasswordField(Row(1), "abc", '*');
                seen = afterTrue + " " + GUI.changed;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("True False", seen);
        }

        [Test]
        public void MasksAreShownOnlyWhileRepaintingOrPressing()
        {
            SortedDictionary<string, string> seen = new SortedDictionary<string, string>();
            GUICallProbe.Make("masks", () =>
            {
                seen[Event.current.type.ToString()] = GUI.MaskedTextForDisplay("abcd", '#');
            });
            EngineHost.StepFrames(1);
            Press(7);
            List<string> lines = new List<string>();
            foreach (KeyValuePair<string, string> entry in seen)
                lines.Add(entry.Key + " " + entry.Value);
            Assert.AreEqual("Layout abcd|MouseDown ####|MouseUp abcd|Repaint ####", string.Join("|", lines.ToArray()));
        }

        // A tapped field typed into, a password field given the same text, and three reference fields
        // given their texts directly: "Lisboa", six asterisks and nothing. With the pointer, focus and
        // hot control taken away, each field looks like the reference with the same text.
        [Test]
        public void ATappedFieldShowsTheTypedTextAndAPasswordFieldSixMasks()
        {
            string city = "";
            bool plain = false;
            GUICallProbe.Make("entry", () =>
            {
                if (plain)
                {
                    GUIUtility.hotControl = 0;
                    GUIUtility.keyboardControl = 0;
                }
                city = GUI.TextField(Row(0), city);
                GUI.PasswordField(Row(2), city, '*');
                GUI.TextField(Row(4), "Lisboa");
                GUI.TextField(Row(6), "******");
                GUI.TextField(Row(8), "");
            });
            EngineHost.StepFrames(1);
            // The touch script gives points, two GUI pixels each.
            Vector2 tap = Row(0).center / 2f;
            EngineHost.PlayTouchScript("1 0 began " + tap.x + " " + tap.y + "\n2 0 ended " + tap.x + " " + tap.y + "\n");
            EngineHost.StepFrames(3);
            Assert.AreEqual("''", "'" + EngineHost.KeyboardShownWith().text + "'", "the tap opened the keyboard");
            EngineHost.SetKeyboardText("Lisboa");
            EngineHost.StepFrames(1);
            EngineHost.PressKeyboardDone();
            EngineHost.StepFrames(1);
            Assert.AreEqual("Lisboa", city);

            plain = true;
            EngineHost.QueueGUIMouseMove(600f, 900f);
            PngImage image = PngImage.Read(EngineHost.CaptureFrame("text-fields.png"));
            Assert.AreEqual(0, DifferingPixels(image, 0, 4), "the tapped field shows \"Lisboa\"");
            Assert.AreEqual(0, DifferingPixels(image, 2, 6), "the password field shows six masks");
            Assert.IsTrue(DifferingPixels(image, 4, 6) > 20, "\"Lisboa\" and the masks differ");
            Assert.IsTrue(DifferingPixels(image, 4, 8) > 20, "text is drawn");
            Assert.IsTrue(DifferingPixels(image, 6, 8) > 20, "masks are drawn");
        }

        static int DifferingPixels(PngImage image, int rowA, int rowB)
        {
            Rect a = Row(rowA);
            Rect b = Row(rowB);
            int count = 0;
            for (int y = 0; y < (int)a.height; ++y)
                for (int x = 0; x < (int)a.width; ++x)
                    if (image.Pixel((int)a.x + x, (int)a.y + y).ToString() != image.Pixel((int)b.x + x, (int)b.y + y).ToString())
                        ++count;
            return count;
        }
    }
}
