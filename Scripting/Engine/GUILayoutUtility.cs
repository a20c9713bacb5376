// Automatic layout: in the layout event the controls record entries and groups instead of taking
// rectangles, the tree is then measured and placed, and in the later events of the frame the
// same controls, asked in the same order, take the rectangles placed for them. Each script and
// each window keeps its tree in a cache of its own between events. Also the window placement
// calls the layout can read and change. Main thread only.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class GUILayoutUtility
    {
        /// The tree of one script or window: the group being filled, the open groups and the
        /// holder of free window groups.
        internal sealed class LayoutCache
        {
            internal GUIAutoLayoutGroup rootGroup = new GUIAutoLayoutGroup();
            /// The open groups, innermost on top.
            internal Stack groupStack = new Stack();
            internal GUIAutoLayoutGroup windowGroups = new GUIAutoLayoutGroup();

            internal LayoutCache()
            {
                groupStack.Push(rootGroup);
            }
        }

        // One cache per script instance ID and per window ID, kept for the rest of the run.
        static readonly Dictionary<int, LayoutCache> scriptLayoutCaches;
        static readonly Dictionary<int, LayoutCache> windowLayoutCaches;
        /// The working cache: its fields point at the objects of the stored cache in use.
        internal static readonly LayoutCache current;
        internal static Rect placeholderRect;
        static GUIStyle gapStyleInstance;

        static GUILayoutUtility()
        {
            scriptLayoutCaches = new Dictionary<int, LayoutCache>();
            windowLayoutCaches = new Dictionary<int, LayoutCache>();
            current = new LayoutCache();
            placeholderRect = new Rect(0f, 0f, 1f, 1f);
        }

        /// Makes the stored cache of the script (or window) the working one; made on first use.
        internal static LayoutCache UseLayoutCache(int id, bool isWindow)
        {
            Dictionary<int, LayoutCache> caches = isWindow ? windowLayoutCaches : scriptLayoutCaches;
            LayoutCache cache;
            if (!caches.TryGetValue(id, out cache))
            {
                cache = new LayoutCache();
                caches[id] = cache;
            }
            current.rootGroup = cache.rootGroup;
            current.groupStack = cache.groupStack;
            current.windowGroups = cache.windowGroups;
            return cache;
        }

        /// Before a script's GUI code: a layout event starts a new tree.
        internal static void StartScriptLayout(int instanceID)
        {
            LayoutCache cache = UseLayoutCache(instanceID, false);
            if (IsLayoutEvent())
                StartTree(cache, new GUIAutoLayoutGroup());
        }

        /// Before a window's function: a layout event starts a new tree whose top group has the
        /// window's style and options.
        internal static void StartWindowLayout(int windowID, GUIStyle style, GUIAutoLayoutOption[] options)
        {
            LayoutCache cache = UseLayoutCache(windowID, true);
            if (!IsLayoutEvent())
                return;
            GUIAutoLayoutGroup top = new GUIAutoLayoutGroup();
            // A window declared with a null style lays out as one without a style: the style
            // setter would read the null style's sizes.
            top.style = style ?? GUIStyle.none;
            top.windowID = windowID;
            if (options != null)
                top.ApplyOptions(options);
            StartTree(cache, top);
        }

        /// Whether the current event is a layout event; a GUI frame run before any event was made
        /// current has none.
        internal static bool IsLayoutEvent()
        {
            Event current = Event.current;
            return current != null && current.type == EventType.Layout;
        }

        static void StartTree(LayoutCache cache, GUIAutoLayoutGroup top)
        {
            cache.rootGroup = top;
            current.rootGroup = top;
            cache.groupStack.Clear();
            cache.groupStack.Push(top);
            cache.windowGroups = new GUIAutoLayoutGroup();
            current.windowGroups = cache.windowGroups;
        }

        /// After the GUI code of the layout event: a script's tree is placed at the screen's corner
        /// at most the screen's size, a window's within its own range.
        internal static void Layout()
        {
            GUIAutoLayoutGroup top = current.rootGroup;
            if (top.windowID == -1)
            {
                top.CalcWidth();
                top.SetHorizontal(0f, Mathf.Min(Screen.width, top.maxWidth));
                top.CalcHeight();
                top.SetVertical(0f, Mathf.Min(Screen.height, top.maxHeight));
            }
            else
            {
                RunGroupLayout(top);
            }
            LayoutAllWindows(current.windowGroups);
        }

        /// A script's tree placed over the whole screen.
        internal static void LayoutToScreenWidth()
        {
            GUIAutoLayoutGroup top = current.rootGroup;
            top.CalcWidth();
            top.SetHorizontal(0f, Screen.width);
            top.CalcHeight();
            top.SetVertical(0f, Screen.height);
            LayoutAllWindows(current.windowGroups);
        }

        internal static void LayoutAllWindows(GUIAutoLayoutGroup holder)
        {
            foreach (GUIAutoLayoutEntry child in holder.children)
                RunGroupLayout((GUIAutoLayoutGroup)child);
            holder.RewindChildren();
        }

        /// The group keeps its place and takes its largest size within the range it had before it
        /// was measured.
        internal static void RunGroupLayout(GUIAutoLayoutGroup group)
        {
            float min = group.minWidth;
            float max = group.maxWidth;
            group.CalcWidth();
            group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, min, max));
            min = group.minHeight;
            max = group.maxHeight;
            group.CalcHeight();
            group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, min, max));
        }

        /// A new group of the type, which must be GUIAutoLayoutGroup or derive from it.
        internal static GUIAutoLayoutGroup CreateGroup(Type layoutType)
        {
            if (layoutType == null || !typeof(GUIAutoLayoutGroup).IsAssignableFrom(layoutType))
                throw new ArgumentException("A layout group must be a GUIAutoLayoutGroup or derive from it.");
            return (GUIAutoLayoutGroup)Activator.CreateInstance(layoutType);
        }

        /// Opens a group inside the group being filled: recorded in the layout (and a used) event,
        /// else the group recorded at this point; ArgumentException when a control was recorded
        /// there instead.
        internal static GUIAutoLayoutGroup OpenLayoutGroup(GUIStyle style, GUIAutoLayoutOption[] options, Type layoutType)
        {
            GUIAutoLayoutGroup group;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroup(layoutType);
                group.style = style;
                if (options != null)
                    group.ApplyOptions(options);
                current.rootGroup.Add(group);
            }
            else
            {
                group = current.rootGroup.NextEntry() as GUIAutoLayoutGroup;
                if (group == null)
                    throw new ArgumentException(StringFormatHelper.Format(
                        "A layout group was opened where the layout event recorded a control (event {0}): " +
                        "the controls differ from those of the layout event.",
                        new object[] { Event.current.rawType }));
                group.RewindChildren();
            }
            current.groupStack.Push(group);
            current.rootGroup = group;
            return group;
        }

        /// Closes the innermost open group.
        internal static void CloseLayoutGroup()
        {
            current.groupStack.Pop();
            current.rootGroup = (GUIAutoLayoutGroup)current.groupStack.Peek();
        }

        /// A rectangle for the content in the style, placed by the automatic layout: in the layout
        /// event (and a used one) a placeholder while the need is recorded, else the rectangle
        /// placed for this control. Only inside a GUI call (ArgumentException elsewhere).
        public static Rect ReserveRect(GUIContent content, GUIStyle style, params GUIAutoLayoutOption[] options)
        {
            GUIUtility.CheckGUICall();
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (style.heightDependsOnWidth)
                    {
                        current.rootGroup.Add(new GUIAutoLayoutWrapEntry(style, content, options));
                    }
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        current.rootGroup.Add(new GUIAutoLayoutEntry(size.x, size.x, size.y, size.y, style, options));
                    }
                    return placeholderRect;
                case EventType.Used:
                    return placeholderRect;
                default:
                    return current.rootGroup.NextEntry().rect;
            }
        }

        /// The style of spaces: entries with it count in sizes and stretching but keep no margins.
        internal static GUIStyle gapStyle
        {
            get
            {
                if (gapStyleInstance == null)
                    gapStyleInstance = new GUIStyle();
                gapStyleInstance.stretchWidth = false;
                return gapStyleInstance;
            }
        }

        /// Whether the style is that of spaces.
        internal static bool IsGap(GUIStyle style)
        {
            return gapStyleInstance != null && ReferenceEquals(style, gapStyleInstance);
        }

        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        // (0, 0, 0, 0) for a window that does not exist.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect Internal_GetWindowRect(int windowID);
    }
}
