// The engine-mode test host as the tests see it: frames, the clock the engine reads, the
// preferences store and captured frames. Only hosts built in engine mode have these functions;
// each test runs on a fresh engine whose first scene is empty.
using System;
using System.Runtime.InteropServices;
using OrvelEngine;

namespace OrvelTesting
{
    public static class EngineHost
    {
        [DllImport("__Internal")] static extern void OrvelTestEngine_StepFrames(int count);
        [DllImport("__Internal")] static extern void OrvelTestEngine_AdvanceClock(double seconds);
        [DllImport("__Internal")] static extern void OrvelTestEngine_SetRealtime(double seconds);
        [DllImport("__Internal")] static extern void OrvelTestEngine_ReloadPreferences();
        [DllImport("__Internal")] static extern IntPtr OrvelTestEngine_DeviceRoot();
        [DllImport("__Internal")] static extern IntPtr OrvelTestEngine_CaptureFrame(string fileName);
        [DllImport("__Internal")] static extern int OrvelTestEngine_CreateSilentAudioClip(string name, int samples);
        [DllImport("__Internal")] static extern void OrvelTestEngine_PlayTouchScript(string script);
        [DllImport("__Internal")] static extern void OrvelTestEngine_SetKeyState(int keyCode, int down);
        [DllImport("__Internal")] static extern void OrvelTestEngine_QueueGUIKeyDown(int character, int keyCode);
        [DllImport("__Internal")] static extern void OrvelTestEngine_QueueGUIPointerEvent(int type, float x, float y,
                                                                                           float deltaX, float deltaY);
        [DllImport("__Internal")] static extern int OrvelTestEngine_LiveGUIStyleRecords();
        [DllImport("__Internal")] static extern void OrvelTestEngine_SetJoystickAxis(int joystick, int axis, float value);
        [DllImport("__Internal")] static extern int OrvelTestEngine_CreateTextAsset(string name, string text, int asResource);
        [DllImport("__Internal")] static extern void OrvelTestEngine_SetKeyboardText(string text);
        [DllImport("__Internal")] static extern void OrvelTestEngine_CancelKeyboard();
        [DllImport("__Internal")] static extern void OrvelTestEngine_PressKeyboardDone();
        [DllImport("__Internal")] static extern IntPtr OrvelTestEngine_KeyboardShownWith(out int keyboardType,
                                                                                         out int autocorrection,
                                                                                         out int multiline,
                                                                                         out int secure);
        [DllImport("__Internal")] static extern IntPtr OrvelTestEngine_ReadPNG(string path, out int width, out int height);

        /// Runs whole frames, each one display refresh (1/60 s) later on the clock.
        public static void StepFrames(int count)
        {
            OrvelTestEngine_StepFrames(count);
        }

        /// Moves the clock (game time and real time alike) without running a frame.
        public static void AdvanceClock(double seconds)
        {
            OrvelTestEngine_AdvanceClock(seconds);
        }

        /// Sets the clock so that the real time since start-up reads the value; it may go back.
        public static void SetRealtime(double seconds)
        {
            OrvelTestEngine_SetRealtime(seconds);
        }

        /// What a restart does to the preferences store: written to disk, then read back.
        public static void ReloadPreferences()
        {
            OrvelTestEngine_ReloadPreferences();
        }

        /// The run's device folder (Documents and Library below it).
        public static string DeviceRoot
        {
            get { return Marshal.PtrToStringAnsi(OrvelTestEngine_DeviceRoot()); }
        }

        /// Makes a loaded clip of silence with the name (scripts find it among all loaded clips);
        /// whether it loaded.
        public static bool CreateSilentAudioClip(string name, int samples)
        {
            return OrvelTestEngine_CreateSilentAudioClip(name, samples) != 0;
        }

        /// Makes a loaded text asset with the name and text (scripts find it among all loaded text
        /// assets); asResource also lists it under its name for Resources.Load. Whether it was made.
        public static bool CreateTextAsset(string name, string text, bool asResource)
        {
            return OrvelTestEngine_CreateTextAsset(name, text, asResource ? 1 : 0) != 0;
        }

        /// The pixels of a PNG file as RGBA bytes, top row first; null when it cannot be read.
        public static byte[] ReadPNG(string path, out int width, out int height)
        {
            IntPtr pixels = OrvelTestEngine_ReadPNG(path, out width, out height);
            if (pixels == IntPtr.Zero)
                return null;
            byte[] copy = new byte[width * height * 4];
            Marshal.Copy(pixels, copy, 0, copy.Length);
            return copy;
        }

        /// Runs one frame and saves what it drew as a PNG below the Documents folder; the file's
        /// path, or null when the name was refused.
        public static string CaptureFrame(string fileName)
        {
            string path = Marshal.PtrToStringAnsi(OrvelTestEngine_CaptureFrame(fileName));
            return string.IsNullOrEmpty(path) ? null : path;
        }

        /// Hands a touch script (the shell's format: "FRAME FINGER PHASE X Y [TAPS]" lines, points
        /// from the top left) to the shell's touch source; its frame 1 is the next frame run.
        public static void PlayTouchScript(string script)
        {
            OrvelTestEngine_PlayTouchScript(script);
        }

        /// How many native records GUI styles, style states and rectangle offsets hold now.
        public static int LiveGUIStyleRecords
        {
            get { return OrvelTestEngine_LiveGUIStyleRecords(); }
        }

        /// A key press the GUI gets in the next frame (a KeyDown event in its queue).
        public static void QueueGUIKeyDown(char character, int keyCode)
        {
            OrvelTestEngine_QueueGUIKeyDown(character, keyCode);
        }

        /// The pointer moves to the point (GUI pixels from the top left) without a press in the next
        /// frame: the GUI's repaints then find it there.
        public static void QueueGUIMouseMove(float x, float y)
        {
            QueueGUIPointerEvent(EventType.MouseMove, x, y, 0f, 0f);
        }

        /// A pointer event (a press, drag, release, move or wheel turn by the delta) at the point (GUI
        /// pixels from the top left) the GUI gets in the next frame, in the order queued.
        public static void QueueGUIPointerEvent(EventType type, float x, float y, float deltaX, float deltaY)
        {
            OrvelTestEngine_QueueGUIPointerEvent((int)type, x, y, deltaX, deltaY);
        }

        /// A key (or mouse or joystick button, by key code) goes down or up, as the shell reports
        /// it before the next frame.
        public static void SetKeyState(int keyCode, bool down)
        {
            OrvelTestEngine_SetKeyState(keyCode, down ? 1 : 0);
        }

        /// A joystick's axis position (joystick from 1), as the shell reports it.
        public static void SetJoystickAxis(int joystick, int axis, float value)
        {
            OrvelTestEngine_SetJoystickAxis(joystick, axis, value);
        }

        /// The player types into the on-screen keyboard: its text becomes the text.
        public static void SetKeyboardText(string text)
        {
            OrvelTestEngine_SetKeyboardText(text);
        }

        /// The player closes the on-screen keyboard with its cancel button.
        public static void CancelKeyboard()
        {
            OrvelTestEngine_CancelKeyboard();
        }

        /// The player closes the on-screen keyboard with its done button.
        public static void PressKeyboardDone()
        {
            OrvelTestEngine_PressKeyboardDone();
        }

        /// What the on-screen keyboard was last shown with; null when it was never shown.
        public static KeyboardArguments KeyboardShownWith()
        {
            int keyboardType, autocorrection, multiline, secure;
            IntPtr text = OrvelTestEngine_KeyboardShownWith(out keyboardType, out autocorrection, out multiline, out secure);
            if (text == IntPtr.Zero)
                return null;
            return new KeyboardArguments(Marshal.PtrToStringAnsi(text), keyboardType, autocorrection != 0,
                                         multiline != 0, secure != 0);
        }
    }
}
