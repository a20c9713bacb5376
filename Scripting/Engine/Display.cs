// The screens the application can show on, main screen first. The engine publishes the list
// through RecreateDisplayList and announces changes through FireDisplaysUpdated.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Display
    {
        public delegate void DisplaysUpdatedHandler();

        /// The platform's handle of the screen.
        internal IntPtr nativeDisplay;

        /// The current display list; one display until the engine publishes its list.
        public static Display[] displays = { new Display(IntPtr.Zero) };

        static Display s_MainDisplay = displays[0];

        public static event DisplaysUpdatedHandler onDisplaysUpdated;

        public Display()
        {
            nativeDisplay = IntPtr.Zero;
        }

        /// A handle that is not in the display list answers zero sizes and null buffers.
        public Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        public int renderingWidth
        {
            get
            {
                int w, h;
                GetRenderingExtImpl(nativeDisplay, out w, out h);
                return w;
            }
        }

        public int renderingHeight
        {
            get
            {
                int w, h;
                GetRenderingExtImpl(nativeDisplay, out w, out h);
                return h;
            }
        }

        public int systemWidth
        {
            get
            {
                int w, h;
                GetSystemExtImpl(nativeDisplay, out w, out h);
                return w;
            }
        }

        public int systemHeight
        {
            get
            {
                int w, h;
                GetSystemExtImpl(nativeDisplay, out w, out h);
                return h;
            }
        }

        public RenderBuffer colorBuffer
        {
            get
            {
                RenderBuffer color, depth;
                GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
                return color;
            }
        }

        public RenderBuffer depthBuffer
        {
            get
            {
                RenderBuffer color, depth;
                GetRenderingBuffersImpl(nativeDisplay, out color, out depth);
                return depth;
            }
        }

        public void Activate()
        {
            ActivateDisplayImpl(nativeDisplay);
        }

        public void SetRenderingResolution(int w, int h)
        {
            SetRenderingResolutionImpl(nativeDisplay, w, h);
        }

        public static Display main
        {
            get { return s_MainDisplay; }
        }

        // Called by the engine with the platform's screen handles whenever they change. An empty
        // list keeps the displays there are: the main display is its first entry, and scripts
        // always find one.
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
            DisplaysUpdatedHandler handler = onDisplaysUpdated;
            if (handler != null)
                handler();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSystemExtImpl(IntPtr nativeDisplay, out int w, out int h);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingExtImpl(IntPtr nativeDisplay, out int w, out int h);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRenderingBuffersImpl(IntPtr nativeDisplay, out RenderBuffer color, out RenderBuffer depth);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetRenderingResolutionImpl(IntPtr nativeDisplay, int w, int h);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ActivateDisplayImpl(IntPtr nativeDisplay);
    }
}
