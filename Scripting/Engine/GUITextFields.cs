// Text fields, password fields and text areas, and keyboard focus by control name. On this device a
// field takes no key events: a press opens the on-screen keyboard, and every repaint copies the
// keyboard's text back into the field. Each field keeps a text editor under its control ID; one
// field at a time owns the keyboard.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static partial class GUI
    {
        public static string TextField(Rect position, string text)
        {
            return TextEntry(position, text, false, -1, activeSkin.textField);
        }

        public static string TextField(Rect position, string text, int maxLength)
        {
            return TextEntry(position, text, false, maxLength, activeSkin.textField);
        }

        public static string TextField(Rect position, string text, GUIStyle style)
        {
            return TextEntry(position, text, false, -1, style);
        }

        /// Unlike the other forms, a multi-line field.
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntry(position, text, true, maxLength, style);
        }

        public static string TextArea(Rect position, string text)
        {
            return TextEntry(position, text, true, -1, activeSkin.textArea);
        }

        public static string TextArea(Rect position, string text, int maxLength)
        {
            return TextEntry(position, text, true, maxLength, activeSkin.textArea);
        }

        public static string TextArea(Rect position, string text, GUIStyle style)
        {
            return TextEntry(position, text, true, -1, style);
        }

        /// Unlike the other forms, a single-line area.
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
        {
            return TextEntry(position, text, false, maxLength, style);
        }

        /// A single-line area showing the content's text and image.
        public static string TextArea(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent scratch = GUIContent.Scratch(content.text, content.image);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, scratch, false, maxLength, style, null, (char)0);
            return scratch.text;
        }

        static string TextEntry(Rect position, string text, bool multiline, int maxLength, GUIStyle style)
        {
            GUIContent scratch = GUIContent.Scratch(text);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, scratch, multiline, maxLength, style, null, (char)0);
            return scratch.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, activeSkin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, activeSkin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        /// The field only ever shows mask characters; the password goes to the keyboard, opened in
        /// secure mode. The result is the password as given until the keyboard finished editing.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength,
                                           GUIStyle style)
        {
            GUIContent scratch = GUIContent.Scratch(MaskedTextForDisplay(password, maskChar));
            bool wasChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, scratch, false, maxLength, style, password, maskChar);
            string result = changed ? scratch.text : password;
            changed = changed || wasChanged;
            return result;
        }

        /// Mask characters as many as the password has while repainting or pressing; the password
        /// itself in other events.
        internal static string MaskedTextForDisplay(string password, char maskChar)
        {
            if (password == null)
                password = string.Empty;
            Event current = Event.current;
            EventType type = current != null ? current.type : EventType.Ignore;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(maskChar, password.Length);
            return password;
        }

        /// Edits the content's text: a press inside the field hands it the keyboard, a repaint takes
        /// the keyboard's text and draws the field. secureText (the real password, or null) opens a
        /// secure keyboard, and the field is drawn with maskChar in its place.
        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secureText, char maskChar)
        {
            CutToLength(content, maxLength);
            GUIUtility.CheckGUICall();
            TextEditor editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            // A password field's editor never copies its text to the copy buffer.
            editor.maskedInput = secureText != null;
            editor.ClampIndices();

            Event current = Event.current;
            if (GUIUtility.keyboardControl == id && current.type != EventType.Layout)
                editor.RefreshScrollIfNeeded();

            switch (current.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(current.mousePosition))
                        break;
                    GUIUtility.hotControl = id;
                    if (activeFieldEditor != -1 && activeFieldEditor != id)
                    {
                        // The keyboard object is dropped, not closed: the new field reopens it.
                        TextEditor previous =
                            GUIControlStateCache.FindStateObject(typeof(TextEditor), activeFieldEditor) as TextEditor;
                        if (previous != null)
                            previous.touchKeyboard = null;
                    }
                    activeFieldEditor = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.touchKeyboard = TouchScreenKeyboard.Open(secureText ?? content.text,
                                                                    TouchScreenKeyboardType.Default, true, multiline,
                                                                    secureText != null);
                    current.Use();
                    break;
                case EventType.Repaint:
                    TouchScreenKeyboard keyboard = editor.touchKeyboard;
                    if (keyboard != null)
                    {
                        content.text = keyboard.text ?? string.Empty;
                        CutToLength(content, maxLength);
                        if (keyboard.done)
                        {
                            editor.touchKeyboard = null;
                            changed = true;
                        }
                    }
                    string kept = content.text;
                    if (secureText != null)
                        content.text = MaskedTextForDisplay(kept, maskChar);
                    style.Draw(position, content, id, false);
                    content.text = kept;
                    break;
            }
        }

        static void CutToLength(GUIContent content, int maxLength)
        {
            string text = content.text;
            if (maxLength >= 0 && text != null && text.Length > maxLength)
                content.text = text.Substring(0, maxLength);
        }

        /// The next control that asks for an ID gets the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNextControlName(string name);

        /// The name of the control with keyboard focus; "" when it has none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetNameOfFocusedControl();

        /// Gives the named control keyboard focus and focuses its window; an unknown name clears the
        /// keyboard focus and the window focus.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusControl(string name);
    }
}
