// The editing state of one text field: the text (in a content), the cursor and the other end of
// the selection as UTF-16 indices into it, the field's rectangle and style, how far the text is
// scrolled inside the rectangle, a one-step undo copy, word and paragraph drags and the drop
// position of a dragged selection. The key map that drives it from key events is in the other part
// of the class. Main thread only, inside a GUI call.
using System;

namespace OrvelEngine
{
    public partial class TextEditor
    {
        public enum CharClass
        {
            Word = 0,
            Symbol = 1,
            Space = 3,
        }

        public enum WordSnapMode : byte
        {
            Words = 0,
            Paragraphs = 1,
        }

        /// The on-screen keyboard opened for the field; only the text fields use it.
        public TouchScreenKeyboard touchKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        public string backupText;
        /// The moving end of the selection: the caret.
        public int cursorIndex;
        /// The other end; equal to cursorIndex without a selection.
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        /// Cut and copy refuse: the text is a password.
        public bool maskedInput;
        public bool hasFocus;
        /// Positive x scrolls the text left, positive y up.
        public Vector2 scrollOffset = Vector2.zero;
        /// Text was inserted: RefreshScrollIfNeeded recomputes the scroll offset.
        public bool heightChangedFlag;
        public Vector2 cursorPixelPos;
        public Vector2 selectPixelPos;
        /// A drag extends the selection by whole words or paragraphs.
        public bool wordDragMode;
        public int dragAnchorIndex;
        public bool paragraphSnap;
        /// Set by SelectCurrentWord: the next SelectLeft or SelectRight first turns the selection.
        public bool selectionJustMade;
        /// Where a dragged selection would be dropped; -1 for none.
        public int dropPosition = -1;
        public int backupCursorIndex;
        public int backupSelectIndex;

        public TextEditor()
        {
        }

        string text
        {
            get { return content.text ?? string.Empty; }
            set { content.text = value; }
        }

        int length { get { return text.Length; } }
        int min { get { return Math.Min(cursorIndex, selectIndex); } }
        int max { get { return Math.Max(cursorIndex, selectIndex); } }

        // Focus, clamping and undo.

        public void OnFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void OnLostFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        /// Follows the keyboard focus, then brings both ends and the drop position into the text.
        public void ClampIndices()
        {
            int keyboardControl = GUIUtility.keyboardControl;
            if (hasFocus && controlID != keyboardControl)
                OnLostFocus();
            if (!hasFocus && controlID == keyboardControl)
                OnFocus();
            int n = length;
            cursorIndex = Mathf.Clamp(cursorIndex, 0, n);
            selectIndex = Mathf.Clamp(selectIndex, 0, n);
            if (dropPosition > n)
                dropPosition = n;
        }

        public void ClearDropPosition()
        {
            dropPosition = -1;
        }

        public void SaveBackup()
        {
            backupText = text;
            backupCursorIndex = cursorIndex;
            backupSelectIndex = selectIndex;
        }

        /// Restores the saved state and keeps it: a second undo restores the same state.
        public void Undo()
        {
            text = backupText;
            cursorIndex = backupCursorIndex;
            selectIndex = backupSelectIndex;
            UpdateScrollOffset();
        }

        public bool hasSelection
        {
            get { return cursorIndex != selectIndex; }
        }

        public string SelectedText
        {
            get
            {
                LowerIndicesToLength();
                if (cursorIndex == selectIndex)
                    return string.Empty;
                return text.Substring(min, max - min);
            }
        }

        public bool CanPaste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            return !string.IsNullOrEmpty(buffer);
        }

        void LowerIndicesToLength()
        {
            int n = length;
            if (cursorIndex > n)
                cursorIndex = n;
            if (selectIndex > n)
                selectIndex = n;
        }

        // Editing; each bool result says whether the text changed.

        public bool DeleteSelection()
        {
            LowerIndicesToLength();
            if (cursorIndex == selectIndex)
                return false;
            int from = min;
            text = text.Substring(0, from) + text.Substring(max);
            cursorIndex = selectIndex = from;
            dropPosition = -1;
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            if (replace == null)
                replace = string.Empty;
            text = text.Insert(cursorIndex, replace);
            selectIndex = cursorIndex += replace.Length;
            heightChangedFlag = true;
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void Insert(char c)
        {
            ReplaceSelection(c.ToString());
        }

        public bool Delete()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            if (cursorIndex < length)
            {
                text = text.Remove(cursorIndex, 1);
                return true;
            }
            return false;
        }

        public bool Backspace()
        {
            dropPosition = -1;
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            if (cursorIndex > 0)
            {
                text = text.Remove(cursorIndex - 1, 1);
                selectIndex = cursorIndex = cursorIndex - 1;
                return true;
            }
            return false;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            int p = FindEndOfPreviousWord(cursorIndex);
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            selectIndex = cursorIndex = p;
            return true;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            int p = FindStartOfNextWord(cursorIndex);
            if (cursorIndex >= length)
                return false;
            text = text.Remove(cursorIndex, p - cursorIndex);
            return true;
        }

        /// Nothing happens when the character before the cursor is a newline.
        public bool DeleteToLineStart()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            int p = LastNewlineAtOrBefore(cursorIndex - 1) + 1;
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            selectIndex = cursorIndex = p;
            return true;
        }

        /// Refuses on a password field.
        public bool Cut()
        {
            if (maskedInput)
                return false;
            Copy();
            return DeleteSelection();
        }

        /// Does nothing without a selection or on a password field.
        public void Copy()
        {
            if (cursorIndex == selectIndex || maskedInput)
                return;
            GUIUtility.systemCopyBuffer = text.Substring(min, max - min);
        }

        public bool Paste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(buffer))
                return false;
            ReplaceSelection(buffer);
            return true;
        }

        /// Moves the selected text to the drop position.
        public void MoveSelectionToDropPosition()
        {
            if (dropPosition == -1)
                return;
            int p = dropPosition;
            string moved = SelectedText;
            text = text.Insert(p, moved);
            if (p < cursorIndex)
            {
                cursorIndex += moved.Length;
                selectIndex += moved.Length;
            }
            DeleteSelection();
            cursorIndex = selectIndex = p;
            dropPosition = -1;
            UpdateScrollOffset();
        }

        // Moving the cursor: both ends end up equal.

        public void MoveLeft()
        {
            if (hasSelection)
                cursorIndex = selectIndex = min;
            else
                cursorIndex = selectIndex = Math.Max(cursorIndex - 1, 0);
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void MoveRight()
        {
            if (hasSelection)
            {
                cursorIndex = selectIndex = max;
            }
            else
            {
                cursorIndex = selectIndex = cursorIndex + 1;
                ClampIndices();
            }
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void MoveUp()
        {
            cursorIndex = selectIndex = max;
            RefreshCursorPixelPositions();
            Vector2 above = new Vector2(cursorPixelPos.x, cursorPixelPos.y - 1f);
            cursorIndex = selectIndex = style.GetCursorStringIndex(position, content, above);
            if (cursorIndex <= 0)
                dropPosition = -1;
            UpdateScrollOffset();
        }

        public void MoveDown()
        {
            cursorIndex = selectIndex = min;
            RefreshCursorPixelPositions();
            Vector2 below = new Vector2(cursorPixelPos.x, cursorPixelPos.y + style.lineHeight + 5f);
            cursorIndex = selectIndex = style.GetCursorStringIndex(position, content, below);
            if (cursorIndex == length)
                dropPosition = -1;
            UpdateScrollOffset();
        }

        /// To just after the newline before the selection (without scrolling), or to 0.
        public void MoveLineStart()
        {
            string t = text;
            for (int i = min - 1; i >= 0; --i)
            {
                if (t[i] == '\n')
                {
                    cursorIndex = selectIndex = i + 1;
                    return;
                }
            }
            cursorIndex = selectIndex = 0;
            UpdateScrollOffset();
        }

        /// To the newline after the selection (without scrolling), or to the end.
        public void MoveLineEnd()
        {
            string t = text;
            for (int i = max; i < t.Length; ++i)
            {
                if (t[i] == '\n')
                {
                    cursorIndex = selectIndex = i;
                    return;
                }
            }
            cursorIndex = selectIndex = t.Length;
            UpdateScrollOffset();
        }

        public void MoveVisualLineStart()
        {
            cursorIndex = selectIndex = VisualLineStart(min);
            UpdateScrollOffset();
        }

        public void MoveVisualLineEnd()
        {
            cursorIndex = selectIndex = VisualLineEnd(max);
            UpdateScrollOffset();
        }

        public void MoveTextStart()
        {
            cursorIndex = selectIndex = 0;
            UpdateScrollOffset();
        }

        public void MoveTextEnd()
        {
            cursorIndex = selectIndex = length;
            UpdateScrollOffset();
        }

        /// At the end of the text the other end stays.
        public void MoveParagraphForward()
        {
            cursorIndex = max;
            if (cursorIndex < length)
            {
                int next = NextNewlineFrom(cursorIndex + 1);
                cursorIndex = selectIndex = next == -1 ? length : next;
            }
            UpdateScrollOffset();
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = min;
            if (cursorIndex > 1)
                cursorIndex = selectIndex = LastNewlineAtOrBefore(cursorIndex - 2) + 1;
            else
                cursorIndex = selectIndex = 0;
            UpdateScrollOffset();
        }

        public void MoveWordRight()
        {
            cursorIndex = max;
            cursorIndex = selectIndex = FindEndOfNextWord(cursorIndex);
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void MoveWordLeft()
        {
            cursorIndex = min;
            cursorIndex = selectIndex = FindStartOfPreviousWord(cursorIndex);
            UpdateScrollOffset();
        }

        public void MoveToStartOfNextWord()
        {
            dropPosition = -1;
            if (hasSelection)
            {
                MoveRight();
                return;
            }
            cursorIndex = selectIndex = FindStartOfNextWord(cursorIndex);
            UpdateScrollOffset();
        }

        public void MoveToEndOfPreviousWord()
        {
            dropPosition = -1;
            if (hasSelection)
            {
                MoveLeft();
                return;
            }
            cursorIndex = selectIndex = FindEndOfPreviousWord(cursorIndex);
            UpdateScrollOffset();
        }

        // Extending the selection: selectIndex stays unless said otherwise.

        public void SelectLeft()
        {
            if (selectionJustMade && cursorIndex > selectIndex)
                SwapEnds();
            selectionJustMade = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
            UpdateScrollOffset();
        }

        public void SelectRight()
        {
            if (selectionJustMade && cursorIndex < selectIndex)
                SwapEnds();
            selectionJustMade = false;
            cursorIndex = Math.Min(cursorIndex + 1, length);
            UpdateScrollOffset();
        }

        void SwapEnds()
        {
            int kept = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = kept;
        }

        public void SelectUp()
        {
            RefreshCursorPixelPositions();
            Vector2 above = new Vector2(cursorPixelPos.x, cursorPixelPos.y - 1f);
            cursorIndex = style.GetCursorStringIndex(position, content, above);
            UpdateScrollOffset();
        }

        public void SelectDown()
        {
            RefreshCursorPixelPositions();
            Vector2 below = new Vector2(cursorPixelPos.x, cursorPixelPos.y + style.lineHeight + 5f);
            cursorIndex = style.GetCursorStringIndex(position, content, below);
            UpdateScrollOffset();
        }

        public void SelectTextStart()
        {
            cursorIndex = 0;
            UpdateScrollOffset();
        }

        public void SelectTextEnd()
        {
            cursorIndex = length;
            UpdateScrollOffset();
        }

        public void SelectVisualLineStart()
        {
            cursorIndex = VisualLineStart(cursorIndex);
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void SelectVisualLineEnd()
        {
            cursorIndex = VisualLineEnd(cursorIndex);
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void ExtendSelectionToVisualLineStart()
        {
            if (cursorIndex < selectIndex)
            {
                cursorIndex = VisualLineStart(cursorIndex);
            }
            else
            {
                int oldCursor = cursorIndex;
                int oldSelect = selectIndex;
                selectIndex = oldCursor;
                cursorIndex = VisualLineStart(oldSelect);
            }
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void ExtendSelectionToVisualLineEnd()
        {
            if (cursorIndex > selectIndex)
            {
                cursorIndex = VisualLineEnd(cursorIndex);
            }
            else
            {
                int oldCursor = cursorIndex;
                int oldSelect = selectIndex;
                selectIndex = oldCursor;
                cursorIndex = VisualLineEnd(oldSelect);
            }
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void SelectWordRight()
        {
            dropPosition = -1;
            int s = selectIndex;
            bool wasBelow = cursorIndex < s;
            selectIndex = cursorIndex;
            MoveWordRight();
            selectIndex = s;
            if (wasBelow)
                cursorIndex = Math.Min(cursorIndex, s);
            else
                UpdateScrollOffset();
        }

        public void SelectWordLeft()
        {
            dropPosition = -1;
            int s = selectIndex;
            bool wasAbove = cursorIndex > s;
            selectIndex = cursorIndex;
            MoveWordLeft();
            selectIndex = s;
            if (wasAbove)
                cursorIndex = Math.Max(cursorIndex, s);
            else
                UpdateScrollOffset();
        }

        public void SelectToStartOfNextWord()
        {
            cursorIndex = FindStartOfNextWord(cursorIndex);
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void SelectToEndOfPreviousWord()
        {
            cursorIndex = FindEndOfPreviousWord(cursorIndex);
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void SelectParagraphForward()
        {
            bool wasBelow = cursorIndex < selectIndex;
            if (cursorIndex < length)
            {
                int next = NextNewlineFrom(cursorIndex + 1);
                cursorIndex = next == -1 ? length : next;
                if (wasBelow && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void SelectParagraphBackward()
        {
            bool wasAbove = cursorIndex > selectIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = LastNewlineAtOrBefore(cursorIndex - 2) + 1;
                if (wasAbove && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
            {
                cursorIndex = selectIndex = 0;
            }
            dropPosition = -1;
            UpdateScrollOffset();
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = length;
            dropPosition = -1;
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            dropPosition = -1;
        }

        /// Selects the run of one character class around the cursor.
        public void SelectCurrentWord()
        {
            selectIndex = cursorIndex;
            int n = length;
            if (n == 0)
                return;
            if (cursorIndex >= n)
                cursorIndex = n - 1;
            if (selectIndex >= n)
                --selectIndex;
            if (cursorIndex < selectIndex)
            {
                cursorIndex = EndOfCharRun(cursorIndex, -1);
                selectIndex = EndOfCharRun(selectIndex, 1);
            }
            else
            {
                cursorIndex = EndOfCharRun(cursorIndex, 1);
                selectIndex = EndOfCharRun(selectIndex, -1);
            }
            selectionJustMade = true;
            dropPosition = -1;
            UpdateScrollOffset();
        }

        /// Selects from the start of the selection's paragraph to just after its end's newline.
        public void SelectCurrentParagraph()
        {
            int n = length;
            if (cursorIndex < n)
            {
                int next = NextNewlineFrom(cursorIndex);
                cursorIndex = next == -1 ? n : next + 1;
            }
            if (selectIndex != 0)
                selectIndex = LastNewlineAtOrBefore(selectIndex - 1) + 1;
            dropPosition = -1;
            UpdateScrollOffset();
        }

        // Pointer operations: points are in the field's coordinates.

        /// Holding shift moves only the other end.
        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectIndex = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
            Event current = Event.current;
            if (current == null || !current.shift)
                cursorIndex = selectIndex;
            ClampIndices();
            UpdateScrollOffset();
        }

        public void MoveDropPositionTo(Vector2 cursorPosition)
        {
            dropPosition = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
            ClampIndices();
            UpdateScrollOffset();
        }

        /// Strictly inside the selection: false on either end.
        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int i = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
            return i > min && i < max;
        }

        /// Plain, or, in a word drag, both ends snapped to words or paragraphs around the drag's start.
        public void SelectToPosition(Vector2 cursorPosition)
        {
            int i = style.GetCursorStringIndex(position, content, cursorPosition + scrollOffset);
            int s = dragAnchorIndex;
            int n = length;
            if (!wordDragMode)
            {
                cursorIndex = i;
            }
            else if (!paragraphSnap)
            {
                if (i < s)
                {
                    cursorIndex = EndOfCharRun(i, -1);
                    selectIndex = EndOfCharRun(s, 1);
                }
                else
                {
                    if (i >= n)
                        i = n - 1;
                    cursorIndex = EndOfCharRun(i, 1);
                    selectIndex = EndOfCharRun(s - 1, -1);
                }
            }
            else if (i < s)
            {
                // The selection runs from the start of the pointer's paragraph to the end (after its
                // newline) of the paragraph the drag started in.
                cursorIndex = i > 0 ? LastNewlineAtOrBefore(i - 2) + 1 : 0;
                int end = NextNewlineFrom(Math.Max(s - 1, 0));
                selectIndex = end == -1 ? n : end + 1;
            }
            else
            {
                if (i < n)
                {
                    int next = NextNewlineFrom(i + 1);
                    cursorIndex = next == -1 ? n : next + 1;
                }
                else
                {
                    cursorIndex = n;
                }
                selectIndex = LastNewlineAtOrBefore(s - 2) + 1;
            }
            UpdateScrollOffset();
        }

        public void StartWordDrag(bool on)
        {
            wordDragMode = on;
            dragAnchorIndex = cursorIndex;
        }

        public void SetWordSnapMode(WordSnapMode mode)
        {
            paragraphSnap = mode == WordSnapMode.Paragraphs;
        }

        // Layout and drawing.

        public void RefreshCursorPixelPositions()
        {
            cursorPixelPos = style.GetCursorPixelPosition(position, content, cursorIndex);
            selectPixelPos = style.GetCursorPixelPosition(position, content, selectIndex);
        }

        int VisualLineStart(int p)
        {
            Vector2 at = style.GetCursorPixelPosition(position, content, p);
            at.x = 0f;
            return style.GetCursorStringIndex(position, content, at);
        }

        int VisualLineEnd(int p)
        {
            Vector2 at = style.GetCursorPixelPosition(position, content, p);
            at.x += 5000f;
            return style.GetCursorStringIndex(position, content, at);
        }

        public void RefreshScrollIfNeeded()
        {
            if (!heightChangedFlag)
                return;
            UpdateScrollOffset();
            heightChangedFlag = false;
        }

        /// Scrolls so that the cursor stays inside the field's padded rectangle. The horizontal test
        /// compares with the unpadded width, the vertical one with the padded height; only the
        /// vertical offset is limited at its far end and at 0.
        public void UpdateScrollOffset()
        {
            Rect local = new Rect(0f, 0f, position.width, position.height);
            cursorPixelPos = style.GetCursorPixelPosition(local, content, cursorIndex);
            RectOffset padding = style.padding;
            Rect inner = padding.Remove(position);
            float contentWidth = style.CalcSize(content).x;
            float contentHeight = style.CalcHeight(content, position.width);
            float lineHeight = style.lineHeight;

            if (contentWidth < position.width)
            {
                scrollOffset.x = 0f;
            }
            else
            {
                if (scrollOffset.x + inner.width < cursorPixelPos.x + 1f)
                    scrollOffset.x = cursorPixelPos.x - inner.width;
                if (cursorPixelPos.x < scrollOffset.x + padding.left)
                    scrollOffset.x = cursorPixelPos.x - padding.left;
            }

            if (contentHeight < inner.height)
            {
                scrollOffset.y = 0f;
            }
            else
            {
                if (scrollOffset.y + inner.height + padding.top < cursorPixelPos.y + lineHeight)
                    scrollOffset.y = cursorPixelPos.y - inner.height - padding.top + lineHeight;
                if (cursorPixelPos.y < scrollOffset.y + padding.top)
                    scrollOffset.y = cursorPixelPos.y - padding.top;
            }
            if (scrollOffset.y > 0f && contentHeight - scrollOffset.y < inner.height)
                scrollOffset.y = contentHeight - inner.height - padding.top - padding.bottom;
            if (scrollOffset.y < 0f)
                scrollOffset.y = 0f;
        }

        /// Draws newText with the selection and the cursor, scrolled, with the input method's
        /// composition shown at the cursor and the drop cursor when there is one.
        public void DrawCursor(string newText)
        {
            string kept = text;
            int c = cursorIndex;
            string composition = Input.compositionString;
            bool composing = !string.IsNullOrEmpty(composition);
            if (newText == null)
                newText = string.Empty;
            if (composing)
            {
                int head = Mathf.Clamp(cursorIndex, 0, newText.Length);
                int tail = Mathf.Clamp(selectIndex, 0, newText.Length);
                text = newText.Substring(0, head) + composition + newText.Substring(tail);
                c += composition.Length;
            }
            else
            {
                text = newText;
            }
            cursorPixelPos = style.GetCursorPixelPosition(new Rect(0f, 0f, position.width, position.height), content, c);

            Vector2 keptOffset = style.contentOffset;
            style.contentOffset = keptOffset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            Input.compositionCursorPos = cursorPixelPos + new Vector2(position.x, position.y + style.lineHeight) -
                                         scrollOffset;
            if (composing)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length,
                                            true);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
            if (dropPosition != -1)
                style.DrawCursor(position, content, controlID, dropPosition);

            style.contentOffset = keptOffset;
            style.Internal_clipOffset = Vector2.zero;
            text = kept;
        }

        // Word search.

        public CharClass ClassifyChar(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharClass.Space;
            if (IsWordCharacter(c))
                return CharClass.Word;
            return CharClass.Symbol;
        }

        static bool IsWordCharacter(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        public int FindEndOfNextWord(int p)
        {
            string t = text;
            int n = t.Length;
            while (p < n && !IsWordCharacter(t[p]))
                ++p;
            while (p < n && IsWordCharacter(t[p]))
                ++p;
            return Math.Min(p, n);
        }

        public int FindStartOfPreviousWord(int p)
        {
            string t = text;
            int i = p - 1;
            while (i > 0 && !IsWordCharacter(t[i]))
                --i;
            while (i >= 0 && IsWordCharacter(t[i]))
                --i;
            return i + 1;
        }

        /// After a tab or newline: the next index. From a plain space: past all white space.
        public int FindStartOfNextWord(int p)
        {
            string t = text;
            int n = t.Length;
            if (p == n)
                return p;
            char c = t[p];
            CharClass k = ClassifyChar(c);
            if (k != CharClass.Space)
            {
                ++p;
                while (p < n && ClassifyChar(t[p]) == k)
                    ++p;
            }
            else if (c == '\t' || c == '\n')
            {
                return p + 1;
            }
            if (p == n)
                return p;
            if (t[p] == ' ')
            {
                while (p < n && char.IsWhiteSpace(t[p]))
                    ++p;
            }
            return p;
        }

        /// Skips plain spaces only, then a run of one class.
        public int FindEndOfPreviousWord(int p)
        {
            if (p == 0)
                return 0;
            string t = text;
            --p;
            while (p > 0 && t[p] == ' ')
                --p;
            CharClass k = ClassifyChar(t[p]);
            if (k != CharClass.Space)
            {
                while (p > 0 && ClassifyChar(t[p - 1]) == k)
                    --p;
            }
            return p;
        }

        /// The end (dir 1) or the start (dir -1) of the run of one class at p; p itself outside the text.
        int EndOfCharRun(int p, int dir)
        {
            string t = text;
            int n = t.Length;
            if (p < 0 || p >= n)
                return p;
            CharClass c = ClassifyChar(t[p]);
            while (true)
            {
                p += dir;
                if (p < 0)
                    return 0;
                if (p >= n)
                    return n;
                if (ClassifyChar(t[p]) != c)
                    return dir == 1 ? p : p + 1;
            }
        }

        // Newline searches whose start is brought into the text first: -1 when there is none.

        int LastNewlineAtOrBefore(int i)
        {
            string t = text;
            if (i < 0 || t.Length == 0)
                return -1;
            return t.LastIndexOf('\n', Math.Min(i, t.Length - 1));
        }

        int NextNewlineFrom(int i)
        {
            string t = text;
            if (i >= t.Length)
                return -1;
            return t.IndexOf('\n', Math.Max(i, 0));
        }
    }
}
