// The screens the application can show on, main screen first. The engine publishes the list
// through RecreateDisplayList and announces changes through FireDisplaysUpdated.
using System;

namespace OrvelEngine
{
    public sealed class Display
    {
        public delegate void DisplaysUpdatedDelegate();

        /// The platform's handle of the screen.
        internal IntPtr nativeDisplay;

        /// The current display list; one display until the engine publishes its list.
        public static Display[] displays = { new Display(IntPtr.Zero) };

        static Display s_MainDisplay = displays[0];

        public static event DisplaysUpdatedDelegate onDisplaysUpdated;

        Display(IntPtr handle)
        {
            nativeDisplay = handle;
        }

        public static Display main
        {
            get { return s_MainDisplay; }
        }

        // Called by the engine with the platform's screen handles whenever they change.
        static void RecreateDisplayList(IntPtr[] nativeDisplays)
        {
            if (nativeDisplays == null || nativeDisplays.Length == 0)
                return;
            Display[] list = new Display[nativeDisplays.Length];
            for (int i = 0; i < nativeDisplays.Length; ++i)
                list[i] = new Display(nativeDisplays[i]);
            displays = list;
            s_MainDisplay = list[0];
        }

        // Called by the engine in the frame after the displays changed.
        static void FireDisplaysUpdated()
        {
            DisplaysUpdatedDelegate handler = onDisplaysUpdated;
            if (handler != null)
                handler();
        }
    }
}
