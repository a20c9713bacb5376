// Scripts' windows on the engine: the declared and the dragged rectangle, the order of new and
// pressed windows and where key presses go, repaint order and hover, modal windows, the state
// BeginWindows and EndWindows keep for the script, the layout of a window's given rectangle, a
// window function that throws, and the colours a window's function runs in. Touch scripts give
// points, GUI pixels are twice as many.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIWindowTests
    {
        [Test]
        public void TheDeclaredRectangleComesBackUntilTheWindowIsDragged()
        {
            Rect given = new Rect(100f, 100f, 200f, 150f);
            Rect kept = given;
            List<Rect> returned = new List<Rect>();
            GUICallProbe.Make("windows", () =>
            {
                kept = GUI.Window(1, kept, id => GUI.DragWindow(), "W");
                if (Event.current.type == EventType.Repaint)
                    returned.Add(kept);
            });
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("outside", () => GUI.DragWindow());
                EngineHost.StepFrames(1);
                Assert.IsTrue(log.Count(LogType.Error, "Dragwindow can only be called within a window callback") > 0,
                              "dragging outside a window's function");
            }
            Assert.AreEqual(given, returned[0], "the first frame");
            Assert.Throws<ArgumentException>(() => GUI.Window(2, given, id => { }, "outside a GUI call"));
            EngineHost.PlayTouchScript("1 0 began 75 60\n3 0 moved 100 80\n5 0 ended 100 80\n");
            EngineHost.StepFrames(7);
            Assert.AreEqual(new Rect(150f, 140f, 200f, 150f), kept, "moved by the drag of (50, 40)");
            Assert.AreEqual(0, GUIUtility.hotControl, "the release ended the drag");
        }

        [Test]
        public void AWindowsFunctionRunsInTheColoursAndEnabledStateItWasShownWith()
        {
            string seen = null;
            GUICallProbe.Make("tinted", () =>
            {
                GUI.color = Color.green;
                GUI.backgroundColor = Color.red;
                GUI.contentColor = Color.blue;
                GUI.enabled = false;
                GUI.Window(1, new Rect(10f, 10f, 100f, 100f), id =>
                {
                    if (Event.current.type == EventType.Repaint)
                        seen = GUI.color + " " + GUI.backgroundColor + " " + GUI.contentColor + " " + GUI.enabled;
                }, "");
                GUI.color = GUI.backgroundColor = GUI.contentColor = Color.white;
                GUI.enabled = true;
            });
            EngineHost.StepFrames(2);
            Assert.AreEqual(Color.green + " " + Color.red + " " + Color.blue + " False", seen);
        }

        // Window 1 at (50, 50), window 2 declared from the second frame at (150, 150), both 200 x 200.
        [Test]
        public void ANewWindowLiesInFrontAndAPressedOneComesForwardAndTakesTheKeys()
        {
            List<string> repaints = new List<string>();
            List<string> keys = new List<string>();
            int frame = 0;
            GUI.WindowContentCallback content = id =>
            {
                EventType type = Event.current.type;
                if (type == EventType.Repaint)
                    repaints.Add(id.ToString());
                else if (type == EventType.KeyDown)
                    keys.Add(id.ToString());
            };
            GUICallProbe.Make("windows", () =>
            {
                if (Event.current.type == EventType.Layout)
                    ++frame;
                GUI.Window(1, new Rect(50f, 50f, 200f, 200f), content, "one");
                if (frame >= 2)
                    GUI.Window(2, new Rect(150f, 150f, 200f, 200f), content, "two");
            });
            EngineHost.StepFrames(2);
            repaints.Clear();
            EngineHost.StepFrames(1);
            Assert.AreEqual("1 2", string.Join(" ", repaints.ToArray()), "the new window in front, drawn last");

            EngineHost.PlayTouchScript("1 0 began 40 40\n2 0 ended 40 40\n");
            EngineHost.StepFrames(3);
            repaints.Clear();
            EngineHost.QueueGUIKeyDown('a', (int)KeyCode.A);
            EngineHost.StepFrames(1);
            Assert.AreEqual("2 1", string.Join(" ", repaints.ToArray()), "the pressed window came forward");
            Assert.AreEqual("1", string.Join(" ", keys.ToArray()), "and took the key press");
        }

        // Window 1 (back, at 40, 40) and window 2 (front, at 200, 200), each 300 x 300 with a button
        // over most of it; the pointer over both buttons where the windows overlap. Window 1's button
        // is probed where window 2 does not cover it.
        [Test]
        public void OnlyTheFrontWindowUnderThePointerDrawsHover()
        {
            GUI.WindowContentCallback content = id => GUI.Button(new Rect(10f, 30f, 280f, 260f), "B" + id);
            bool both = false;
            GUICallProbe.Make("windows", () =>
            {
                GUI.Window(1, new Rect(40f, 40f, 300f, 300f), content, "back");
                if (both)
                    GUI.Window(2, new Rect(200f, 200f, 300f, 300f), content, "front");
            });
            EngineHost.StepFrames(1);
            both = true;
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIMouseMove(600f, 900f);
            PngImage away = PngImage.Read(EngineHost.CaptureFrame("windows-away.png"));
            EngineHost.QueueGUIMouseMove(260f, 260f);
            PngImage over = PngImage.Read(EngineHost.CaptureFrame("windows-over.png"));
            Color32 backAway = away.Pixel(100, 150);
            Color32 backOver = over.Pixel(100, 150);
            Color32 frontAway = away.Pixel(400, 400);
            Color32 frontOver = over.Pixel(400, 400);
            Assert.AreEqual(backAway.ToString(), backOver.ToString(), "the back window's button shows no hover");
            Assert.IsFalse(frontAway.ToString() == frontOver.ToString(),
                           "the front window's button hovers: " + frontAway + " " + frontOver);
        }

        [Test]
        public void ASecondModalWindowIsRefusedWithItsRectangleReturned()
        {
            Rect second = new Rect(300f, 300f, 120f, 80f);
            Rect returned = new Rect();
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("modals", () =>
                {
                    GUI.ModalWindow(3, new Rect(10f, 10f, 100f, 100f), id => { }, "first");
                    returned = GUI.ModalWindow(4, second, id => { }, "second");
                });
                EngineHost.StepFrames(1);
                Assert.IsTrue(log.Count(LogType.Error, "You cannot show two modal windows at once") > 0,
                              string.Join("\n", log.errors.ToArray()));
            }
            Assert.AreEqual(second, returned);
        }

        // Window 1 is asked to take the focus while a modal window is shown: it does not, so the key
        // press after the modal window went reaches no window; asked again without one, it does.
        [Test]
        public void FocusWindowUnderAModalWindowChangesNothing()
        {
            bool modalShown = true;
            bool focusAsked = true;
            List<string> keys = new List<string>();
            GUICallProbe.Make("focus", () =>
            {
                GUI.Window(1, new Rect(50f, 50f, 200f, 200f), id =>
                {
                    if (Event.current.type == EventType.KeyDown)
                        keys.Add("key " + id);
                }, "one");
                if (modalShown)
                    GUI.ModalWindow(3, new Rect(300f, 300f, 100f, 100f), id => { }, "modal");
                if (focusAsked)
                    GUI.FocusWindow(1);
            });
            EngineHost.StepFrames(2);
            modalShown = false;
            focusAsked = false;
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIKeyDown('a', (int)KeyCode.A);
            EngineHost.StepFrames(1);
            Assert.AreEqual(0, keys.Count, "no window was focused");
            focusAsked = true;
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIKeyDown('a', (int)KeyCode.A);
            EngineHost.StepFrames(1);
            Assert.AreEqual("key 1", string.Join(" ", keys.ToArray()));
        }

        // The script opens a layout group and moves the GUI matrix, then declares its window between
        // BeginWindows and EndWindows: the window's function moves the matrix and lays out a control.
        [Test]
        public void BeginAndEndWindowsKeepTheScriptsMatrixAndLayout()
        {
            Matrix4x4 scriptMatrix = Matrix4x4.TRS(new Vector3(5f, 7f, 0f), Quaternion.identity, Vector3.one);
            List<string> broken = new List<string>();
            int windowCalls = 0;
            GUI.WindowContentCallback content = id =>
            {
                ++windowCalls;
                GUI.matrix = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2f, 2f, 1f));
                GUIAutoLayout.Label("inside");
            };
            GUICallProbe.Make("script", () =>
            {
                GUI.matrix = scriptMatrix;
                GUIAutoLayout.BeginVertical();
                object group = GUILayoutUtility.current.rootGroup;
                int callsBefore = windowCalls;
                GUI.BeginWindows();
                if (Event.current.type == EventType.MouseDown && windowCalls == callsBefore)
                    broken.Add("no window ran in BeginWindows");
                if (GUI.matrix.ToString() != scriptMatrix.ToString())
                    broken.Add(Event.current.type + ": BeginWindows left the matrix " + GUI.matrix);
                if (!ReferenceEquals(group, GUILayoutUtility.current.rootGroup))
                    broken.Add(Event.current.type + ": BeginWindows left another layout group");
                GUI.Window(1, new Rect(50f, 50f, 200f, 200f), content, "one");
                callsBefore = windowCalls;
                GUI.EndWindows();
                if (Event.current.type == EventType.Repaint && windowCalls == callsBefore)
                    broken.Add("no window ran in EndWindows");
                if (!ReferenceEquals(group, GUILayoutUtility.current.rootGroup))
                    broken.Add(Event.current.type + ": EndWindows left another layout group");
                GUIAutoLayout.Label("after the windows");
                GUIAutoLayout.EndVertical();
            });
            using (LogRecorder log = new LogRecorder())
            {
                EngineHost.StepFrames(1);
                EngineHost.PlayTouchScript("1 0 began 60 60\n2 0 ended 60 60\n");
                EngineHost.StepFrames(3);
                Assert.AreEqual(0, log.errorCount, string.Join("\n", log.errors.ToArray()));
            }
            Assert.AreEqual("", string.Join("\n", broken.ToArray()));
        }

        [Test]
        public void AWindowsLayoutFillsItsGivenRectangle()
        {
            string top = null;
            string label = null;
            GUICallProbe.Make("window", () =>
            {
                GUI.Window(1, new Rect(20f, 20f, 300f, 200f), id =>
                {
                    Rect reserved = GUILayoutUtility.ReserveRect(new GUIContent("stretching"), GUI.skin.label);
                    if (Event.current.type != EventType.Repaint)
                        return;
                    Rect whole = GUILayoutUtility.current.rootGroup.rect;
                    top = whole.x + "," + whole.y + "," + whole.width + "," + whole.height;
                    label = reserved.x + "," + reserved.width;
                }, "given");
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("0,0,300,200", top);
            Assert.AreEqual("8,284", label, "inside the window style's padding of 8");
        }

        // Window 1 is declared with a skin of the test's and throws; window 2 with the default skin.
        [Test]
        public void AWindowThatThrowsIsLoggedAndTheNextRunsWithItsSkin()
        {
            GUISkin own = GUIAutoLayoutTests.Skin("LayoutSkin");
            List<string> seen = new List<string>();
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("script", () =>
                {
                    GUI.skin = own;
                    GUI.Window(1, new Rect(50f, 50f, 200f, 200f), id => { throw new InvalidOperationException("window broke"); },
                               "throws");
                    GUI.skin = null;
                    GUISkin scriptSkin = GUI.skin;
                    GUI.Window(2, new Rect(300f, 50f, 200f, 200f), id =>
                    {
                        if (Event.current.type == EventType.Repaint)
                            seen.Add("window 2 with " + (GUI.skin == scriptSkin ? "its skin" : GUI.skin.name));
                    }, "runs");
                    if (Event.current.type != EventType.Repaint)
                        return;
                    GUI.EndWindows();
                    seen.Add("script with " + (GUI.skin == scriptSkin ? "its skin" : GUI.skin.name));
                });
                EngineHost.StepFrames(1);
                Assert.IsTrue(log.errorCount > 0 && log.lastError.Contains("window broke"), log.lastError);
            }
            // The script's EndWindows released the windows' functions for the rest of the repaint.
            Assert.AreEqual("window 2 with its skin|script with its skin", string.Join("|", seen.ToArray()));
        }
    }
}
