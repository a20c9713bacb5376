// The text editor: deleting, moving and selecting by character, word, line and paragraph from a
// table of texts and selections; undo; paste of an empty copy buffer; the pointer tests at the ends
// of a selection; paragraph drags at the start of the text and on one character; and a vertical
// scroll that never ends negative.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class TextEditorTests
    {
        internal static TextEditor Editor(string text, int cursor, int select)
        {
            TextEditor editor = new TextEditor();
            editor.content.text = text;
            editor.position = new Rect(10f, 10f, 400f, 200f);
            editor.controlID = -5;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            return editor;
        }

        static string State(TextEditor editor)
        {
            return "'" + editor.content.text.Replace("\n", "\\n").Replace("\t", "\\t") + "' " + editor.cursorIndex + "," +
                   editor.selectIndex;
        }

        sealed class Case
        {
            public string text;
            public int cursor;
            public int select;
            public TextEditor.TextEditOp op;
            public bool result;
            public string after;

            public Case(string text, int cursor, int select, TextEditor.TextEditOp op, bool result, string after)
            {
                this.text = text;
                this.cursor = cursor;
                this.select = select;
                this.op = op;
                this.result = result;
                this.after = after;
            }
        }

        // (text, cursor, select, operation, result, the text and cursor,select after it).
        static readonly Case[] kEdits =
        {
            new Case("abc", 0, 0, TextEditor.TextEditOp.Backspace, false, "'abc' 0,0"),
            new Case("abc", 2, 2, TextEditor.TextEditOp.Backspace, true, "'ac' 1,1"),
            new Case("abcd", 1, 3, TextEditor.TextEditOp.Backspace, true, "'ad' 1,1"),
            new Case("abc", 1, 1, TextEditor.TextEditOp.Delete, true, "'ac' 1,1"),
            new Case("abc", 3, 3, TextEditor.TextEditOp.Delete, false, "'abc' 3,3"),
            new Case("ab\ncd", 3, 3, TextEditor.TextEditOp.DeleteToLineStart, false, "'ab\\ncd' 3,3"),
            new Case("ab\ncd", 5, 5, TextEditor.TextEditOp.DeleteToLineStart, true, "'ab\\n' 3,3"),
            new Case("abc", 0, 0, TextEditor.TextEditOp.DeleteToLineStart, false, "'abc' 0,0"),
            new Case("abc  def", 3, 3, TextEditor.TextEditOp.DeleteWordForward, true, "'abcdef' 3,3"),
            new Case("abc", 3, 3, TextEditor.TextEditOp.DeleteWordForward, false, "'abc' 3,3"),
            new Case("abc def", 7, 7, TextEditor.TextEditOp.DeleteWordBack, true, "'abc ' 4,4"),
            new Case("a+=b", 3, 3, TextEditor.TextEditOp.DeleteWordBack, true, "'ab' 1,1"),
            new Case("abc", 0, 0, TextEditor.TextEditOp.DeleteWordBack, false, "'abc' 0,0"),
            new Case("abc", 1, 3, TextEditor.TextEditOp.MoveLeft, false, "'abc' 1,1"),
            new Case("abc", 0, 0, TextEditor.TextEditOp.MoveLeft, false, "'abc' 0,0"),
            new Case("abc", 3, 1, TextEditor.TextEditOp.MoveRight, false, "'abc' 3,3"),
            new Case("abc", 3, 3, TextEditor.TextEditOp.MoveRight, false, "'abc' 3,3"),
            new Case("ab\ncd", 4, 4, TextEditor.TextEditOp.MoveLineStart, false, "'ab\\ncd' 3,3"),
            new Case("ab\ncd", 1, 1, TextEditor.TextEditOp.MoveLineEnd, false, "'ab\\ncd' 2,2"),
            new Case("ab\ncd", 1, 1, TextEditor.TextEditOp.MoveTextEnd, false, "'ab\\ncd' 5,5"),
            new Case("ab\ncd\nef", 0, 0, TextEditor.TextEditOp.MoveParagraphForward, false, "'ab\\ncd\\nef' 2,2"),
            new Case("ab\ncd\nef", 2, 2, TextEditor.TextEditOp.MoveParagraphForward, false, "'ab\\ncd\\nef' 5,5"),
            new Case("ab\ncd\nef", 7, 7, TextEditor.TextEditOp.MoveParagraphBackward, false, "'ab\\ncd\\nef' 6,6"),
            new Case("ab\ncd\nef", 1, 1, TextEditor.TextEditOp.MoveParagraphBackward, false, "'ab\\ncd\\nef' 0,0"),
            new Case("hello world", 2, 2, TextEditor.TextEditOp.MoveWordRight, false, "'hello world' 5,5"),
            new Case("hello world", 8, 8, TextEditor.TextEditOp.MoveWordLeft, false, "'hello world' 6,6"),
            new Case("abc  def", 1, 1, TextEditor.TextEditOp.MoveToStartOfNextWord, false, "'abc  def' 5,5"),
            new Case("a\tb", 1, 1, TextEditor.TextEditOp.MoveToStartOfNextWord, false, "'a\\tb' 2,2"),
            new Case("a\nb", 1, 1, TextEditor.TextEditOp.MoveToStartOfNextWord, false, "'a\\nb' 2,2"),
            new Case("a  \tb", 1, 1, TextEditor.TextEditOp.MoveToStartOfNextWord, false, "'a  \\tb' 4,4"),
            new Case("a+=b", 3, 3, TextEditor.TextEditOp.MoveToEndOfPreviousWord, false, "'a+=b' 1,1"),
            new Case("ab  cd", 4, 4, TextEditor.TextEditOp.MoveToEndOfPreviousWord, false, "'ab  cd' 0,0"),
            new Case("abc", 3, 3, TextEditor.TextEditOp.SelectLeft, false, "'abc' 2,3"),
            new Case("abc", 0, 0, TextEditor.TextEditOp.SelectTextEnd, false, "'abc' 3,0"),
            new Case("abc", 1, 1, TextEditor.TextEditOp.SelectAll, false, "'abc' 0,3"),
            new Case("abc", 1, 3, TextEditor.TextEditOp.SelectNone, false, "'abc' 1,1"),
            new Case("ab\ncd\nef", 0, 0, TextEditor.TextEditOp.SelectParagraphForward, false, "'ab\\ncd\\nef' 2,0"),
            new Case("ab\ncd\nef", 7, 7, TextEditor.TextEditOp.SelectParagraphBackward, false, "'ab\\ncd\\nef' 6,7"),
            new Case("hello world", 7, 2, TextEditor.TextEditOp.SelectWordLeft, false, "'hello world' 6,2"),
            new Case("hello world", 1, 7, TextEditor.TextEditOp.SelectWordRight, false, "'hello world' 5,7"),
            new Case("abc  def", 1, 1, TextEditor.TextEditOp.SelectToStartOfNextWord, false, "'abc  def' 5,1"),
            new Case("a+=b", 3, 3, TextEditor.TextEditOp.SelectToEndOfPreviousWord, false, "'a+=b' 1,3"),
        };

        [Test]
        public void OperationsDeleteMoveAndSelectAsTheTableSays()
        {
            List<string> failures = new List<string>();
            foreach (Case c in kEdits)
            {
                TextEditor editor = Editor(c.text, c.cursor, c.select);
                bool result = editor.ExecuteOperation(c.op);
                string after = State(editor);
                if (result != c.result || after != c.after)
                    failures.Add(c.op + " on " + State(Editor(c.text, c.cursor, c.select)) + ": " + result + " " + after +
                                 ", expected " + c.result + " " + c.after);
            }
            Assert.AreEqual("", string.Join("\n", failures.ToArray()));
        }

        [Test]
        public void SelectingTheCurrentWordAndParagraphTakesTheRunAroundTheCursor()
        {
            TextEditor word = Editor("hello world", 2, 2);
            word.SelectCurrentWord();
            Assert.AreEqual("'hello world' 5,0", State(word));
            Assert.IsTrue(word.selectionJustMade);
            word.SelectLeft();
            Assert.AreEqual("'hello world' 0,5", State(word), "the first SelectLeft turns the selection, then steps");

            TextEditor atEnd = Editor("ab cd", 5, 5);
            atEnd.SelectCurrentWord();
            Assert.AreEqual("'ab cd' 5,3", State(atEnd), "from the end: the last word");

            TextEditor empty = Editor("", 0, 0);
            empty.SelectCurrentWord();
            Assert.AreEqual("'' 0,0", State(empty));
            Assert.IsFalse(empty.selectionJustMade, "an empty text only collapses the selection");

            TextEditor paragraph = Editor("ab\ncd\nef", 4, 4);
            paragraph.SelectCurrentParagraph();
            Assert.AreEqual("'ab\\ncd\\nef' 6,3", State(paragraph));
        }

        [Test]
        public void UndoRestoresTheSavedStateAndKeepsIt()
        {
            TextEditor editor = Editor("abc", 1, 2);
            editor.SaveBackup();
            editor.ReplaceSelection("XYZ");
            Assert.AreEqual("'aXYZc' 4,4", State(editor));
            editor.Undo();
            Assert.AreEqual("'abc' 1,2", State(editor));
            editor.Insert('q');
            editor.Undo();
            editor.Undo();
            Assert.AreEqual("'abc' 1,2", State(editor), "undo twice restores the one saved state");
        }

        [Test]
        public void PasteOfAnEmptyCopyBufferChangesNothingAndCopyAndCutGoThroughTheBuffer()
        {
            TextEditor editor = Editor("abc", 1, 3);
            GUIUtility.systemCopyBuffer = "";
            Assert.IsFalse(editor.CanPaste());
            Assert.IsFalse(editor.Paste(), "nothing to paste");
            Assert.AreEqual("'abc' 1,3", State(editor));

            editor.Copy();
            Assert.AreEqual("bc", GUIUtility.systemCopyBuffer);
            Assert.IsTrue(editor.CanPaste());
            editor.cursorIndex = editor.selectIndex = 0;
            Assert.IsTrue(editor.Paste());
            Assert.AreEqual("'bcabc' 2,2", State(editor));
            editor.selectIndex = 0;
            Assert.IsTrue(editor.Cut());
            Assert.AreEqual("bc", GUIUtility.systemCopyBuffer);
            Assert.AreEqual("'abc' 0,0", State(editor));
            Assert.IsFalse(editor.Cut(), "nothing selected");
        }

        [Test]
        public void AMaskedEditorNeitherCopiesNorCuts()
        {
            TextEditor editor = Editor("secret", 0, 6);
            editor.maskedInput = true;
            GUIUtility.systemCopyBuffer = "kept";
            editor.Copy();
            Assert.IsFalse(editor.Cut());
            Assert.AreEqual("kept", GUIUtility.systemCopyBuffer);
            Assert.AreEqual("'secret' 0,6", State(editor));
        }

        [Test]
        public void IndicesOutsideTheTextAreLoweredByTheSelectionReadersAndByClamping()
        {
            TextEditor editor = Editor("abc", 9, 1);
            Assert.AreEqual("bc", editor.SelectedText);
            Assert.AreEqual("'abc' 3,1", State(editor), "SelectedText lowers the end it reads");
            editor.cursorIndex = 7;
            editor.selectIndex = 8;
            Assert.IsFalse(editor.DeleteSelection(), "both ends lowered to the length: nothing selected");
            editor.cursorIndex = -2;
            editor.selectIndex = 40;
            editor.dropPosition = 12;
            editor.ClampIndices();
            Assert.AreEqual("'abc' 0,3", State(editor));
            Assert.AreEqual(3, editor.dropPosition);
        }

        [Test]
        public void KeyboardFocusSelectsASingleLineTextAndLosingItResetsTheScroll()
        {
            TextEditor single = Editor("abc", 1, 1);
            TextEditor multi = Editor("abc", 2, 2);
            multi.multiline = true;
            multi.controlID = -6;
            GUICallProbe.Make("focus", () =>
            {
                GUIUtility.keyboardControl = single.controlID;
                single.ClampIndices();
                GUIUtility.keyboardControl = multi.controlID;
                multi.ClampIndices();
                single.scrollOffset = new Vector2(4f, 5f);
                single.ClampIndices();
                GUIUtility.keyboardControl = 0;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("'abc' 0,3", State(single), "gaining focus selects all; the selection survives its loss");
            Assert.IsFalse(single.hasFocus);
            Assert.AreEqual(Vector2.zero, single.scrollOffset);
            Assert.AreEqual("'abc' 0,0", State(multi), "a multi-line editor puts the cursor at the start");
            Assert.IsTrue(multi.hasFocus);
        }

        // Three lines of equal letters in a text area: up and down keep the column.
        [Test]
        public void UpStartsFromTheSelectionsLargerEndAndDownFromItsSmaller()
        {
            List<string> results = new List<string>();
            GUICallProbe.Make("lines", () =>
            {
                if (Event.current.type != EventType.Repaint || results.Count > 0)
                    return;
                TextEditor up = Editor("aaa\naaa\naaa", 5, 9);
                up.style = GUI.skin.textArea;
                up.MoveUp();
                results.Add(State(up));
                TextEditor down = Editor("aaa\naaa\naaa", 5, 1);
                down.style = GUI.skin.textArea;
                down.MoveDown();
                results.Add(State(down));
                TextEditor extended = Editor("aaa\naaa\naaa", 10, 10);
                extended.style = GUI.skin.textArea;
                extended.SelectUp();
                results.Add(State(extended));
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("'aaa\\naaa\\naaa' 5,5|'aaa\\naaa\\naaa' 5,5|'aaa\\naaa\\naaa' 6,10", string.Join("|", results.ToArray()),
                            "from 9 (third line) up to 5, from 1 down to 5; selecting up from 10 keeps the other end");
        }

        // The text is narrower than the field, so a scroll refresh sets the horizontal offset to 0.
        [Test]
        public void MovingToTheLineStartAfterANewlineLeavesTheScrollAndMovingToZeroRefreshesIt()
        {
            TextEditor editor = Editor("ab\ncd", 4, 4);
            editor.scrollOffset = new Vector2(50f, 0f);
            editor.MoveLineStart();
            Assert.AreEqual("'ab\\ncd' 3,3", State(editor));
            Assert.AreEqual(50f, editor.scrollOffset.x, "just after a newline: no refresh");
            editor.cursorIndex = editor.selectIndex = 1;
            editor.MoveLineStart();
            Assert.AreEqual("'ab\\ncd' 0,0", State(editor));
            Assert.AreEqual(0f, editor.scrollOffset.x, "at 0: refreshed");
        }

        [Test]
        public void DrawingTheCursorDrawsTheNewTextAndPutsTheTextAndOffsetsBack()
        {
            string after = null;
            GUICallProbe.Make("draw", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                TextEditor editor = Editor("kept", 1, 3);
                editor.style = new GUIStyle(GUI.skin.textField);
                editor.style.contentOffset = new Vector2(2f, 3f);
                editor.position = new Rect(40f, 40f, 400f, 40f);
                editor.scrollOffset = new Vector2(5f, 0f);
                editor.dropPosition = 2;
                editor.DrawCursor("Lisboa");
                after = editor.content.text + " " + editor.style.contentOffset;
                GUI.TextField(new Rect(40f, 140f, 400f, 40f), "", editor.style);
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("kept " + new Vector2(2f, 3f), after);
            EngineHost.QueueGUIMouseMove(600f, 900f);
            PngImage image = PngImage.Read(EngineHost.CaptureFrame("draw-cursor.png"));
            int differing = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 400; ++x)
                    if (image.Pixel(40 + x, 40 + y).ToString() != image.Pixel(40 + x, 140 + y).ToString())
                        ++differing;
            Assert.IsTrue(differing > 20, "the new text, its selection and cursors are drawn: " + differing);
        }

        // The pointer tests take points where the style draws the cursor before an index.
        [Test]
        public void APointOverEitherEndOfTheSelectionIsNotOverIt()
        {
            string overStart = null, overMiddle = null, overEnd = null, roundTrip = null;
            GUICallProbe.Make("pointer", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                TextEditor editor = Editor("abcdefgh", 6, 2);
                editor.style = GUI.skin.textField;
                Func<int, Vector2> at = i => editor.style.GetCursorPixelPosition(editor.position, editor.content, i);
                roundTrip = editor.style.GetCursorStringIndex(editor.position, editor.content, at(2)) + " " +
                            editor.style.GetCursorStringIndex(editor.position, editor.content, at(6));
                overStart = editor.IsOverSelection(at(2)).ToString();
                overMiddle = editor.IsOverSelection(at(4)).ToString();
                overEnd = editor.IsOverSelection(at(6)).ToString();
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("2 6", roundTrip, "the style maps its cursor positions back to their indices");
            Assert.AreEqual("False", overStart);
            Assert.AreEqual("True", overMiddle);
            Assert.AreEqual("False", overEnd);
        }

        // Paragraph drags whose searches would start before the text or past its end: "ab\ncd" with
        // the drag started at 0, 1 and 3, and a text of one character.
        [Test]
        public void ParagraphDragsAtTheTextsStartAndOnOneCharacterStayInsideTheText()
        {
            List<string> results = new List<string>();
            string failure = null;
            GUICallProbe.Make("paragraphs", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                string[] texts = { "ab\ncd", "ab\ncd", "ab\ncd", "a", "a" };
                int[] anchors = { 0, 1, 3, 0, 1 };
                int[] pointers = { 1, 0, 1, 1, 0 };
                for (int k = 0; k < texts.Length; ++k)
                {
                    TextEditor editor = Editor(texts[k], anchors[k], anchors[k]);
                    editor.style = GUI.skin.textArea;
                    editor.StartWordDrag(true);
                    editor.SetWordSnapMode(TextEditor.WordSnapMode.Paragraphs);
                    Vector2 point = editor.style.GetCursorPixelPosition(editor.position, editor.content, pointers[k]);
                    try
                    {
                        editor.SelectToPosition(point);
                        results.Add(State(editor));
                    }
                    catch (Exception e)
                    {
                        failure = texts[k] + " from " + anchors[k] + ": " + e;
                    }
                }
            });
            EngineHost.StepFrames(1);
            Assert.IsNull(failure);
            Assert.AreEqual("'ab\\ncd' 3,0|'ab\\ncd' 0,3|'ab\\ncd' 0,3|'a' 1,0|'a' 0,1", string.Join("|", results.ToArray()),
                            "whole paragraphs between the pointer's and the drag's start");
        }

        // A field 60 high with 10 pixels of padding above and below: a text of one line fits, eight
        // lines do not. Whatever the offset before, the vertical offset ends at 0 or above, and the
        // horizontal one at 0 where the text is narrower than the field.
        [Test]
        public void TheVerticalScrollNeverEndsNegativeAndANarrowTextIsNotScrolledSideways()
        {
            List<string> negative = new List<string>();
            string narrow = null;
            GUICallProbe.Make("scroll", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                GUIStyle style = new GUIStyle(GUI.skin.textArea);
                style.padding.top = 10;
                style.padding.bottom = 10;
                string tall = "1\n2\n3\n4\n5\n6\n7\n8";
                foreach (string text in new string[] { "one", tall })
                    foreach (int cursor in new int[] { 0, 1, text.Length })
                        foreach (float before in new float[] { -500f, -1f, 0f, 3f, 500f })
                        {
                            TextEditor editor = Editor(text, cursor, cursor);
                            editor.style = style;
                            editor.position = new Rect(0f, 0f, 300f, 60f);
                            editor.scrollOffset = new Vector2(90f, before);
                            editor.UpdateScrollOffset();
                            if (editor.scrollOffset.y < 0f)
                                negative.Add(text.Length + " chars, cursor " + cursor + ", from " + before + ": " +
                                             editor.scrollOffset.y);
                            if (text == "one" && cursor == 1 && before == 3f)
                                narrow = editor.scrollOffset.ToString();
                        }
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("", string.Join("\n", negative.ToArray()));
            Assert.AreEqual(Vector2.zero.ToString(), narrow);
        }
    }
}
