// The state of one scroll view between frames, filed under its control ID.
namespace OrvelEngine
{
    public static partial class GUI
    {
        internal sealed class ScrollViewRecord
        {
            /// The view's rectangle as last opened.
            public Rect position;
            /// The visible part of the content, in the content's coordinates.
            public Rect visibleRect;
            /// The content rectangle.
            public Rect viewRect;
            public Vector2 scrollPosition;
            /// scrollPosition was changed by the view itself and replaces the caller's at the next
            /// BeginScrollView.
            public bool apply;

            public void RevealRect(Rect position)
            {
                StepTowardsRect(position, float.PositiveInfinity);
            }

            /// Moves the scroll position at most maxDelta towards showing the rectangle (0: none);
            /// whether it had to move.
            public bool StepTowardsRect(Rect position, float maxDelta)
            {
                Vector2 scroll = RevealOffset(position);
                if (scroll.sqrMagnitude < 0.0001f)
                    return false;
                if (maxDelta == 0f)
                    return true;
                if (scroll.magnitude > maxDelta)
                    scroll = scroll.normalized * maxDelta;
                scrollPosition += scroll;
                apply = true;
                return true;
            }

            /// How far the scroll position must move for the rectangle to be visible (its middle,
            /// when it is larger than the view), kept within the content.
            public Vector2 RevealOffset(Rect position)
            {
                Rect visible = new Rect(visibleRect.x + scrollPosition.x, visibleRect.y + scrollPosition.y,
                                        visibleRect.width, visibleRect.height);
                if (position.width > visibleRect.width)
                {
                    position.x += (position.width - visibleRect.width) / 2f;
                    position.width = visibleRect.width;
                }
                if (position.height > visibleRect.height)
                {
                    position.y += (position.height - visibleRect.height) / 2f;
                    position.height = visibleRect.height;
                }
                Vector2 scroll = Vector2.zero;
                if (position.xMax > visible.xMax)
                    scroll.x = position.xMax - visible.xMax;
                else if (position.x < visible.x)
                    scroll.x = position.x - visible.x;
                if (position.yMax > visible.yMax)
                    scroll.y = position.yMax - visible.yMax;
                else if (position.y < visible.y)
                    scroll.y = position.y - visible.y;
                float viewWidth = Mathf.Max(viewRect.width, visibleRect.width);
                float viewHeight = Mathf.Max(viewRect.height, visibleRect.height);
                scroll.x = Mathf.Clamp(scroll.x, viewRect.x - scrollPosition.x,
                                       viewRect.x + viewWidth - visibleRect.width - scrollPosition.x);
                scroll.y = Mathf.Clamp(scroll.y, viewRect.y - scrollPosition.y,
                                       viewRect.y + viewHeight - visibleRect.height - scrollPosition.y);
                return scroll;
            }
        }
    }
}
