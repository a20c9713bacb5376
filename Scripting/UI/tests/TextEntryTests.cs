// The text entry: the on-screen keyboard path of this device (limits, submit on deselection,
// a cancel that reverts and submits nothing), typed input on other platforms (Return, line
// breaks, filters), the stored entry and the password entry that is never stored.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    /// An entry on a platform without an on-screen keyboard: typed input reaches it.
    public class TypedTextEntry : UITextEntry
    {
        protected override bool UsesOnScreenKeyboard()
        {
            return false;
        }
    }

    /// Logs the submits and text changes of the entry on its object.
    public class SubmitProbe : MonoBehaviour
    {
        public static readonly System.Collections.Generic.List<string> lines =
            new System.Collections.Generic.List<string>();

        void OnUISubmit(string text)
        {
            lines.Add("submit " + text + (UITextEntry.submittingEntry != null ? " during" : " outside"));
        }
    }

    public class TextEntryTests
    {
        const string Placeholder = "hello";
        static readonly Color PlaceholderGrey = new Color(0.5f, 0.5f, 0.5f, 1f);

        static T MakeEntry<T>(string name, bool multiLine) where T : UITextEntry
        {
            GameObject go = EventScene.MakeBox(name, 100, 100, 10, 200, 40);
            GameObject child = UIUtility.CreateChild(go);
            UITextWidget label = child.AddComponent<UITextWidget>();
            label.font = HandMadeFont.Create();
            label.text = Placeholder;
            label.color = PlaceholderGrey;
            label.boxWidth = 200;
            label.multiLine = multiLine;
            label.pivot = WidgetPivot.MiddleLeft;
            go.AddComponent<SubmitProbe>();
            T entry = go.AddComponent<T>();
            entry.activeColor = Color.red;
            SubmitProbe.lines.Clear();
            EventLog.Take();
            return entry;
        }

        static string Submits()
        {
            string joined = string.Join(" | ", SubmitProbe.lines.ToArray());
            SubmitProbe.lines.Clear();
            return joined;
        }

        [Test]
        public void KeyboardTypingIsCutToTheLimitAndDeselectionSubmitsOnceOnTheNextFrame()
        {
            EventScene.MakeCamera("camera", 0);
            UITextEntry entry = MakeEntry<UITextEntry>("Entry", false);
            entry.maxLength = 5;
            int callbacks = 0;
            bool callbackDuring = false;
            entry.submitCallback = delegate(string text)
            {
                ++callbacks;
                callbackDuring = UITextEntry.submittingEntry == entry;
            };
            UICamera.SetSelected(entry.gameObject);
            Assert.AreEqual(UITextEntry.DefaultCaretText, entry.textWidget.text, "only the caret");
            Assert.AreEqual(Color.red, entry.textWidget.color);
            Assert.IsNotNull(entry.keyboard);

            EngineHost.SetKeyboardText("abcdefg");
            EngineHost.StepFrames(1);
            Assert.AreEqual("abcde", entry.enteredText);
            Assert.AreEqual("abcde", entry.keyboard.text, "the keyboard shows the cut text");
            Assert.AreEqual("", Submits());

            GameObject other = EventScene.MakeBox("Other", 400, 400, 10, 40, 40);
            UICamera.SetSelected(other);
            Assert.AreEqual("", Submits(), "nothing before the next frame");
            EngineHost.StepFrames(2);
            Assert.AreEqual("submit abcde during", Submits());
            Assert.AreEqual(1, callbacks);
            Assert.IsTrue(callbackDuring);
            Assert.IsNull(UITextEntry.submittingEntry);
            Assert.IsNull(entry.keyboard);
            Assert.AreEqual("abcde", entry.textWidget.text);
        }

        [Test]
        public void ACancelledKeyboardRevertsAndSubmitsNothing()
        {
            EventScene.MakeCamera("camera", 0);
            UITextEntry entry = MakeEntry<UITextEntry>("Entry", false);
            int callbacks = 0;
            entry.submitCallback = delegate(string text) { ++callbacks; };
            UICamera.SetSelected(entry.gameObject);
            EngineHost.SetKeyboardText("typed");
            EngineHost.StepFrames(1);
            Assert.AreEqual("typed", entry.enteredText);

            EngineHost.CancelKeyboard();
            EngineHost.StepFrames(2);
            Assert.AreEqual("", Submits());
            Assert.AreEqual(0, callbacks);
            Assert.AreEqual("", entry.enteredText, "the text from before the keyboard opened");
            Assert.IsNull(entry.keyboard);
            Assert.IsFalse(entry.isSelected);
            Assert.AreEqual(Placeholder, entry.textWidget.text);
            Assert.AreEqual(PlaceholderGrey, entry.textWidget.color);
        }

        [Test]
        public void DeselectingAnEmptyPasswordEntryShowsThePlaceholderUnmasked()
        {
            EventScene.MakeCamera("camera", 0);
            UITextEntry entry = MakeEntry<TypedTextEntry>("Entry", false);
            entry.passwordEntry = true;
            UICamera.SetSelected(entry.gameObject);
            Assert.IsTrue(entry.textWidget.masked);
            entry.AppendInput("ab");
            Assert.AreEqual("**" + UITextEntry.DefaultCaretText, entry.textWidget.text);
            entry.AppendInput("\b\b");
            UICamera.SetSelected(null);
            Assert.IsFalse(entry.textWidget.masked);
            Assert.AreEqual(Placeholder, entry.textWidget.text);
            Assert.AreEqual(PlaceholderGrey, entry.textWidget.color);
        }

        [Test]
        public void ReturnSubmitsASingleLineAndControlReturnBreaksAMultiLine()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            try
            {
                UITextEntry single = MakeEntry<TypedTextEntry>("Single", false);
                UICamera.SetSelected(single.gameObject);
                // Typed input arrives while the camera processes its frame.
                UICamera.processingCamera = camera;
                single.gameObject.SendMessage("OnUIInput", "ab\rcd");
                Assert.AreEqual("submit ab during", Submits());
                Assert.AreEqual("ab", single.enteredText, "the input after Return is dropped");
                Assert.IsFalse(single.isSelected);

                UITextEntry multi = MakeEntry<TypedTextEntry>("Multi", true);
                UICamera.SetSelected(multi.gameObject);
                EngineHost.SetKeyState(306, true);
                EngineHost.StepFrames(1);
                UICamera.processingCamera = camera;
                multi.AppendInput("a\rb");
                EngineHost.SetKeyState(306, false);
                Assert.AreEqual("a" + UITextEntry.LineBreakText + "b", multi.enteredText);
                Assert.AreEqual("", Submits());
            }
            finally
            {
                UICamera.processingCamera = null;
            }
        }

        [Test]
        public void TheKeyboardPlatformIgnoresTypedInput()
        {
            EventScene.MakeCamera("camera", 0);
            UITextEntry entry = MakeEntry<UITextEntry>("Entry", false);
            UICamera.SetSelected(entry.gameObject);
            entry.gameObject.SendMessage("OnUIInput", "xy");
            Assert.AreEqual("", entry.enteredText);
        }

        [Test]
        public void FiltersChangeOrRefuseTypedCharacters()
        {
            EventScene.MakeCamera("camera", 0);
            // filter, typed, entered
            object[,] cases =
            {
                { UIEntryFilterKind.DecimalNumber, "1.5.2", "1.52" },
                { UIEntryFilterKind.DecimalNumber, "-1-", "-1" },
                { UIEntryFilterKind.WholeNumber, "-12-3.", "-123" },
                { UIEntryFilterKind.PersonName, "john o'neil", "John O'neil" },
                { UIEntryFilterKind.PersonName, "JOHN", "John" },
                { UIEntryFilterKind.PersonName, "a  b''c'd", "A B'cd" },
                { UIEntryFilterKind.LowercaseHandle, "AB1_ x", "ab1x" },
                { UIEntryFilterKind.LettersAndDigits, "a-B 3", "aB3" },
                { UIEntryFilterKind.NoCheck, "a-B 3", "a-B 3" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                UITextEntry entry = MakeEntry<TypedTextEntry>("Entry " + i, false);
                UIEntryFilter filter = entry.gameObject.AddComponent<UIEntryFilter>();
                filter.filterKind = (UIEntryFilterKind)cases[i, 0];
                EngineHost.StepFrames(1);
                UICamera.SetSelected(entry.gameObject);
                entry.AppendInput((string)cases[i, 1]);
                Assert.AreEqual((string)cases[i, 2], entry.enteredText, cases[i, 0] + " " + cases[i, 1]);
            }
            UIEntryFilter disabled = new GameObject("Disabled").AddComponent<UIEntryFilter>();
            disabled.filterKind = UIEntryFilterKind.WholeNumber;
            disabled.enabled = false;
            Assert.AreEqual('x', disabled.FilterChar("", 'x'), "a disabled filter accepts everything");
        }

        [Test]
        public void TheEndOfALongSingleLineStaysVisible()
        {
            EventScene.MakeCamera("camera", 0);
            UITextEntry entry = MakeEntry<TypedTextEntry>("Entry", false);
            UITextWidget label = entry.GetComponentInSubtree<UITextWidget>();
            label.boxWidth = 50;
            label.transform.localScale = new Vector3(HandMadeFont.LineSize, HandMadeFont.LineSize, 1f);
            UICamera.SetSelected(entry.gameObject);
            float restX = entry.restX;
            entry.AppendInput("hello world");
            Assert.AreEqual(WidgetPivot.MiddleRight, entry.textWidget.pivot);
            Assert.AreEqual(restX + 50f, entry.textWidget.transform.localPosition.x);
            Assert.IsTrue(entry.textWidget.text.EndsWith("d" + UITextEntry.DefaultCaretText), entry.textWidget.text);
            entry.AppendInput("\b\b\b\b\b\b\b\b\b");
            Assert.AreEqual(WidgetPivot.MiddleLeft, entry.textWidget.pivot);
            Assert.AreEqual(restX, entry.textWidget.transform.localPosition.x);
        }

        [Test]
        public void AStoredEntryRestoresAndWritesItsTextButAPasswordIsNeverStored()
        {
            EventScene.MakeCamera("camera", 0);
            PlayerPrefs.SetString("entry.name", "stored");
            UIStoredTextEntry stored = MakeEntry<UIStoredTextEntry>("Stored", false);
            stored.storageKey = "entry.name";
            EngineHost.StepFrames(1);
            Assert.AreEqual("stored", stored.enteredText);
            stored.enteredText = "changed";
            Assert.AreEqual("changed", PlayerPrefs.GetString("entry.name", ""));

            PlayerPrefs.DeleteKey("entry.secret");
            UIStoredTextEntry secret = MakeEntry<UIStoredTextEntry>("Secret", false);
            secret.passwordEntry = true;
            secret.storageKey = "entry.secret";
            EngineHost.StepFrames(1);
            secret.enteredText = "hunter2";
            UICamera.SetSelected(secret.gameObject);
            EngineHost.SetKeyboardText("hunter3");
            EngineHost.StepFrames(1);
            UICamera.SetSelected(null);
            EngineHost.StepFrames(2);
            Assert.AreEqual("submit hunter3 during", Submits());
            Assert.IsFalse(PlayerPrefs.HasKey("entry.secret"), "the password is not in the store");
        }
    }
}
