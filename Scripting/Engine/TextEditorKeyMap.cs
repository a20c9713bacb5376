// The text editor's key handling: the editing operations by number, and one key map, built on
// first use and shared by every editor, from key combinations to operations. Key combinations
// compare by their stored type, so a map built while the GUI is disabled still matches.
using System;
using System.Collections.Generic;

namespace OrvelEngine
{
    public partial class TextEditor
    {
        /// 8, 9, 24 and 25 run nothing.
        public enum TextEditOp
        {
            MoveLeft = 0,
            MoveRight = 1,
            MoveUp = 2,
            MoveDown = 3,
            MoveLineStart = 4,
            MoveLineEnd = 5,
            MoveTextStart = 6,
            MoveTextEnd = 7,
            MoveVisualLineStart = 10,
            MoveVisualLineEnd = 11,
            MoveWordLeft = 12,
            MoveWordRight = 13,
            MoveParagraphForward = 14,
            MoveParagraphBackward = 15,
            MoveToStartOfNextWord = 16,
            MoveToEndOfPreviousWord = 17,
            SelectLeft = 18,
            SelectRight = 19,
            SelectUp = 20,
            SelectDown = 21,
            SelectTextStart = 22,
            SelectTextEnd = 23,
            ExtendSelectionToVisualLineStart = 26,
            ExtendSelectionToVisualLineEnd = 27,
            SelectVisualLineStart = 28,
            SelectVisualLineEnd = 29,
            SelectWordLeft = 30,
            SelectWordRight = 31,
            SelectToEndOfPreviousWord = 32,
            SelectToStartOfNextWord = 33,
            SelectParagraphBackward = 34,
            SelectParagraphForward = 35,
            Delete = 36,
            Backspace = 37,
            DeleteWordBack = 38,
            DeleteWordForward = 39,
            DeleteToLineStart = 40,
            Cut = 41,
            Copy = 42,
            Paste = 43,
            SelectAll = 44,
            SelectNone = 45,
        }

        /// Key combinations to operations; null until the first key event is handled.
        internal static Dictionary<Event, TextEditOp> keyOperationTable;

        /// True when the map binds the key event (its operation has then run and the scroll offset
        /// is refreshed). Caps lock is ignored; the event's modifiers are left as they were.
        public bool HandleKeyEvent(Event e)
        {
            BuildKeyTable();
            EventModifiers kept = e.modifiers;
            e.modifiers = kept & ~EventModifiers.CapsLock;
            TextEditOp op;
            bool bound = keyOperationTable.TryGetValue(e, out op);
            if (bound)
                ExecuteOperation(op);
            e.modifiers = kept;
            if (!bound)
                return false;
            UpdateScrollOffset();
            return true;
        }

        /// Runs the operation; the result of the deleting, cutting and pasting operations, false for
        /// the rest. A number without an operation is logged.
        public bool ExecuteOperation(TextEditOp operation)
        {
            switch (operation)
            {
                case TextEditOp.MoveLeft: MoveLeft(); break;
                case TextEditOp.MoveRight: MoveRight(); break;
                case TextEditOp.MoveUp: MoveUp(); break;
                case TextEditOp.MoveDown: MoveDown(); break;
                case TextEditOp.MoveLineStart: MoveLineStart(); break;
                case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
                case TextEditOp.MoveTextStart: MoveTextStart(); break;
                case TextEditOp.MoveTextEnd: MoveTextEnd(); break;
                case TextEditOp.MoveVisualLineStart: MoveVisualLineStart(); break;
                case TextEditOp.MoveVisualLineEnd: MoveVisualLineEnd(); break;
                case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
                case TextEditOp.MoveWordRight: MoveWordRight(); break;
                case TextEditOp.MoveParagraphForward: MoveParagraphForward(); break;
                case TextEditOp.MoveParagraphBackward: MoveParagraphBackward(); break;
                case TextEditOp.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
                case TextEditOp.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
                case TextEditOp.SelectLeft: SelectLeft(); break;
                case TextEditOp.SelectRight: SelectRight(); break;
                case TextEditOp.SelectUp: SelectUp(); break;
                case TextEditOp.SelectDown: SelectDown(); break;
                case TextEditOp.SelectTextStart: SelectTextStart(); break;
                case TextEditOp.SelectTextEnd: SelectTextEnd(); break;
                case TextEditOp.ExtendSelectionToVisualLineStart: ExtendSelectionToVisualLineStart(); break;
                case TextEditOp.ExtendSelectionToVisualLineEnd: ExtendSelectionToVisualLineEnd(); break;
                case TextEditOp.SelectVisualLineStart: SelectVisualLineStart(); break;
                case TextEditOp.SelectVisualLineEnd: SelectVisualLineEnd(); break;
                case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
                case TextEditOp.SelectWordRight: SelectWordRight(); break;
                case TextEditOp.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
                case TextEditOp.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
                case TextEditOp.SelectParagraphBackward: SelectParagraphBackward(); break;
                case TextEditOp.SelectParagraphForward: SelectParagraphForward(); break;
                case TextEditOp.Delete: return Delete();
                case TextEditOp.Backspace: return Backspace();
                case TextEditOp.DeleteWordBack: return DeleteWordBack();
                case TextEditOp.DeleteWordForward: return DeleteWordForward();
                case TextEditOp.DeleteToLineStart: return DeleteToLineStart();
                case TextEditOp.Cut: return Cut();
                case TextEditOp.Copy: Copy(); break;
                case TextEditOp.Paste: return Paste();
                case TextEditOp.SelectAll: SelectAll(); break;
                case TextEditOp.SelectNone:
                    selectIndex = cursorIndex;
                    dropPosition = -1;
                    break;
                default:
                    Debug.Log("The text editor has no operation " + (int)operation);
                    break;
            }
            return false;
        }

        /// Binds the key description (Event.FromKeyDescription) to the operation; a later binding of
        /// an equal combination replaces the earlier one.
        internal static void BindKey(string key, TextEditOp op)
        {
            keyOperationTable[Event.FromKeyDescription(key)] = op;
        }

        // "#" shift, "^" control, "&" alt, "%" command. Plain arrows move, shifted ones select;
        // control steps words (left, right) and paragraphs (up, down), alt steps to word boundaries
        // and paragraphs; command edits the clipboard, and shift-delete, control-insert and
        // shift-insert cut, copy and paste too.
        internal static void BuildKeyTable()
        {
            if (keyOperationTable != null)
                return;
            keyOperationTable = new Dictionary<Event, TextEditOp>();
            BindKey("left", TextEditOp.MoveLeft);
            BindKey("right", TextEditOp.MoveRight);
            BindKey("up", TextEditOp.MoveUp);
            BindKey("down", TextEditOp.MoveDown);
            BindKey("#left", TextEditOp.SelectLeft);
            BindKey("#right", TextEditOp.SelectRight);
            BindKey("#up", TextEditOp.SelectUp);
            BindKey("#down", TextEditOp.SelectDown);
            BindKey("delete", TextEditOp.Delete);
            BindKey("backspace", TextEditOp.Backspace);
            BindKey("#backspace", TextEditOp.Backspace);
            BindKey("home", TextEditOp.MoveVisualLineStart);
            BindKey("end", TextEditOp.MoveVisualLineEnd);
            BindKey("^left", TextEditOp.MoveWordLeft);
            BindKey("^right", TextEditOp.MoveWordRight);
            BindKey("^up", TextEditOp.MoveParagraphBackward);
            BindKey("^down", TextEditOp.MoveParagraphForward);
            BindKey("&left", TextEditOp.MoveToEndOfPreviousWord);
            BindKey("&right", TextEditOp.MoveToStartOfNextWord);
            BindKey("&up", TextEditOp.MoveParagraphBackward);
            BindKey("&down", TextEditOp.MoveParagraphForward);
            BindKey("#&left", TextEditOp.SelectToEndOfPreviousWord);
            BindKey("#&right", TextEditOp.SelectToStartOfNextWord);
            BindKey("#&up", TextEditOp.SelectParagraphBackward);
            BindKey("#&down", TextEditOp.SelectParagraphForward);
            BindKey("#home", TextEditOp.SelectVisualLineStart);
            BindKey("#end", TextEditOp.SelectVisualLineEnd);
            BindKey("&delete", TextEditOp.DeleteWordForward);
            BindKey("&backspace", TextEditOp.DeleteWordBack);
            BindKey("%backspace", TextEditOp.DeleteToLineStart);
            BindKey("%a", TextEditOp.SelectAll);
            BindKey("%x", TextEditOp.Cut);
            BindKey("%c", TextEditOp.Copy);
            BindKey("%v", TextEditOp.Paste);
            BindKey("#delete", TextEditOp.Cut);
            BindKey("^insert", TextEditOp.Copy);
            BindKey("#insert", TextEditOp.Paste);
        }
    }
}
