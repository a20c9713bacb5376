// Windows: draggable, focusable panels whose contents a script's function draws in the window's
// own coordinates. A script declares each window in every event and gets its rectangle back; the
// engine keeps the windows between frames, orders and focuses them, and runs each window's
// function through CallWindowDelegate with the skin that was active when it was declared.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static partial class GUI
    {
        /// Draws a window's contents; the argument is the window's ID.
        public delegate void WindowContentCallback(int id);

        /// Declares the window for this event, in the skin's window style; its rectangle, the
        /// dragged one once after the player dragged it.
        public static Rect Window(int id, Rect clientRect, WindowContentCallback func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Scratch(text), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowContentCallback func, Texture image)
        {
            return DoWindow(id, clientRect, func, GUIContent.Scratch(image), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowContentCallback func, GUIContent content)
        {
            return DoWindow(id, clientRect, func, content, skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowContentCallback func, string text, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Scratch(text), style, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowContentCallback func, Texture image, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Scratch(image), style, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowContentCallback func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, skin, true);
        }

        /// A window that takes every event while it is shown; only one can be shown at a time.
        public static Rect ModalWindow(int id, Rect clientRect, WindowContentCallback func, string text)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Scratch(text), skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowContentCallback func, Texture image)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Scratch(image), skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowContentCallback func, GUIContent content)
        {
            return DoModalWindow(id, clientRect, func, content, skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowContentCallback func, string text, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Scratch(text), style, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowContentCallback func, Texture image,
                                       GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Scratch(image), style, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowContentCallback func, GUIContent content,
                                       GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, skin);
        }

        internal static Rect DoWindow(int id, Rect clientRect, WindowContentCallback func, GUIContent title,
                                      GUIStyle style, GUISkin skin, bool useGivenRectOnLayout)
        {
            Rect value;
            INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, useGivenRectOnLayout, out value);
            return value;
        }

        internal static Rect DoModalWindow(int id, Rect clientRect, WindowContentCallback func, GUIContent content,
                                           GUIStyle style, GUISkin skin)
        {
            Rect value;
            INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin, out value);
            return value;
        }

        /// Inside a window's function: a press within position (window coordinates) drags the
        /// window until the release. Outside one it logs an error.
        public static void DragWindow(Rect position)
        {
            INTERNAL_CALL_DragWindow(ref position);
        }

        /// The whole window drags.
        public static void DragWindow()
        {
            DragWindow(new Rect(0f, 0f, 10000f, 10000f));
        }

        /// Gives the current event to the windows, before the script's other controls; the GUI
        /// matrix and the script's layout are as before.
        public static void BeginWindows()
        {
            GUILayoutUtility.LayoutCache layout = GUILayoutUtility.current;
            GUIAutoLayoutGroup rootGroup = layout.rootGroup;
            System.Collections.Stack groupStack = layout.groupStack;
            GUIAutoLayoutGroup windowGroups = layout.windowGroups;
            Matrix4x4 savedMatrix = matrix;
            Internal_BeginWindows();
            matrix = savedMatrix;
            layout.rootGroup = rootGroup;
            layout.groupStack = groupStack;
            layout.windowGroups = windowGroups;
        }

        /// Draws the windows (repaint) or drops those not declared since the last layout event;
        /// the script's layout is as before.
        public static void EndWindows()
        {
            GUILayoutUtility.LayoutCache layout = GUILayoutUtility.current;
            GUIAutoLayoutGroup rootGroup = layout.rootGroup;
            System.Collections.Stack groupStack = layout.groupStack;
            GUIAutoLayoutGroup windowGroups = layout.windowGroups;
            Internal_EndWindows();
            layout.rootGroup = rootGroup;
            layout.groupStack = groupStack;
            layout.windowGroups = windowGroups;
        }

        // Called by the engine for each window and event with the window's stored function, ID,
        // skin, size and style. The window's layout fills its given rectangle when useGivenRect is
        // set. A window runs twice in one event when a script brackets its windows with
        // BeginWindows and EndWindows as well, so each run outside the layout event takes its
        // controls' rectangles from the first. The skin in force before is restored even when the
        // function throws, so that the next windows and the script's own controls keep theirs.
        static void CallWindowDelegate(WindowContentCallback func, int id, GUISkin skin, int useGivenRect, float width,
                                       float height, GUIStyle style)
        {
            GUILayoutUtility.UseLayoutCache(id, true);
            GUISkin previousSkin = GUI.skin;
            bool layoutEvent = GUILayoutUtility.IsLayoutEvent();
            try
            {
                if (!layoutEvent)
                {
                    GUILayoutUtility.current.rootGroup.RewindChildren();
                }
                else
                {
                    GUIAutoLayoutOption[] options = null;
                    if (useGivenRect != 0)
                        options = new GUIAutoLayoutOption[] { GUIAutoLayout.Width(width), GUIAutoLayout.Height(height) };
                    GUILayoutUtility.StartWindowLayout(id, style, options);
                }
                GUI.skin = skin;
                if (func != null)
                    func(id);
                if (layoutEvent)
                    GUILayoutUtility.Layout();
            }
            finally
            {
                GUI.skin = previousSkin;
                // An event the window function made current is current only inside it.
                Event.Internal_MakeMasterEventCurrent();
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowContentCallback func,
                                                  GUIContent title, GUIStyle style, GUISkin skin,
                                                  bool useGivenRectOnLayout, out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowContentCallback func,
                                                       GUIContent content, GUIStyle style, GUISkin skin,
                                                       out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DragWindow(ref Rect position);

        /// Puts the window in front of every other; nothing for the modal window or an unknown ID.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToFront(int windowID);

        /// Puts the window behind every other; nothing for the modal window or an unknown ID.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToBack(int windowID);

        /// The window gets the keyboard events (it is not brought to the front); while a modal
        /// window is shown only the modal window can be focused.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusWindow(int windowID);

        /// No window gets the keyboard events; nothing while a modal window is shown.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnfocusWindow();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_BeginWindows();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_EndWindows();
    }
}
