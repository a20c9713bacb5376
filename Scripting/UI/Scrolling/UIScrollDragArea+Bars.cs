// A drag-scroll view's scroll bars and relative positioning: the bars show where the window lies
// over the content and how much of it shows, moving a bar scrolls the content, the bars fade with
// the view's visibility rule, and a reset puts the window at the reset anchor. The horizontal bar
// measures its hidden parts without the feather but divides by the feathered span; the vertical
// bar uses the feathered bounds throughout.
using OrvelEngine;

public partial class UIScrollDragArea
{
    public const float BarFadeInPerSecond = 6f;
    public const float BarFadeOutPerSecond = 3f;
    /// While the bars show only during moves, inertia above this counts as moving.
    public const float MovingInertia = 0.01f;
    const float HiddenTolerance = 0.001f;

    bool Feathered()
    {
        return ownPanel.clipMode == ClipMode.Feather;
    }

    public bool NeedsHorizontalScroll()
    {
        float size = GetContentBounds().size.x;
        if (Feathered())
            size += ownPanel.clipFeather.x * 2f;
        return ownPanel.clipRect.z < size;
    }

    public bool NeedsVerticalScroll()
    {
        float size = GetContentBounds().size.y;
        if (Feathered())
            size += ownPanel.clipFeather.y * 2f;
        return ownPanel.clipRect.w < size;
    }

    /// Writes both bars' value and thumb size from the content and the clipping rectangle.
    public void RefreshBars(bool remeasure)
    {
        if (ownPanel == null)
            return;
        if (horizontalBar == null && verticalBar == null)
        {
            if (remeasure)
                boundsValid = false;
            return;
        }
        if (remeasure)
        {
            boundsValid = false;
            canMove = ComputeCanMove();
        }
        Bounds b = GetContentBounds();
        Vector2 bmin = new Vector2(b.min.x, b.min.y);
        Vector2 bmax = new Vector2(b.max.x, b.max.y);
        if (Feathered())
        {
            bmin -= ownPanel.clipFeather;
            bmax += ownPanel.clipFeather;
        }
        Vector4 clip = ownPanel.clipRect;
        if (horizontalBar != null && bmin.x < bmax.x)
        {
            float e = clip.z * 0.5f;
            float span = bmax.x - bmin.x;
            float before = Mathf.Clamp01((clip.x - e - b.min.x) / span);
            float after = Mathf.Clamp01((b.max.x - e - clip.x) / span);
            WriteBar(horizontalBar, before, before + after, false);
        }
        if (verticalBar != null && bmin.y < bmax.y)
        {
            float e = clip.w * 0.5f;
            float span = bmax.y - bmin.y;
            float below = Mathf.Clamp01((clip.y - e - bmin.y) / span);
            float above = Mathf.Clamp01((bmax.y - e - clip.y) / span);
            WriteBar(verticalBar, below, below + above, true);
        }
    }

    void WriteBar(UIScrollBar bar, float lowSide, float hidden, bool fromTop)
    {
        ignoreBarEvents = true;
        bar.thumbSize = 1f - hidden;
        if (hidden > HiddenTolerance)
            bar.barValue = fromTop ? 1f - lowSide / hidden : lowSide / hidden;
        else
            bar.barValue = 0f;
        ignoreBarEvents = false;
    }

    /// Puts the window at (x, y) of the content (0..1 per axis); without updateBars the content
    /// moves and the window stays on screen.
    public void ScrollToFraction(float x, float y, bool updateBars)
    {
        StopSpringBack();
        Bounds b = GetContentBounds();
        if (b.min.x == b.max.x || b.min.y == b.max.y)
            return;
        Vector4 clip = ownPanel.clipRect;
        float hx = clip.z * 0.5f;
        float hy = clip.w * 0.5f;
        float left = b.min.x + hx;
        float right = b.max.x - hx;
        float bottom = b.min.y + hy;
        float top = b.max.y - hy;
        if (Feathered())
        {
            Vector2 f = ownPanel.clipFeather;
            left -= f.x;
            right += f.x;
            bottom -= f.y;
            top += f.y;
        }
        float ox = Mathf.Lerp(left, right, x);
        float oy = Mathf.Lerp(top, bottom, y);
        if (!updateBars)
        {
            Vector3 pos = ownTransform.localPosition;
            if (axisWeights.x != 0f)
                pos.x += clip.x - ox;
            if (axisWeights.y != 0f)
                pos.y += clip.y - oy;
            ownTransform.localPosition = pos;
        }
        clip.x = ox;
        clip.y = oy;
        ownPanel.clipRect = clip;
        if (updateBars)
            RefreshBars(false);
    }

    public void ResetScroll()
    {
        boundsValid = false;
        ScrollToFraction(resetAnchor.x, resetAnchor.y, false);
        ScrollToFraction(resetAnchor.x, resetAnchor.y, true);
    }

    public void OnHorizontalBarMoved(UIScrollBar bar)
    {
        OnBarMoved();
    }

    public void OnVerticalBarMoved(UIScrollBar bar)
    {
        OnBarMoved();
    }

    void OnBarMoved()
    {
        if (ignoreBarEvents)
            return;
        float x = horizontalBar != null ? horizontalBar.barValue : 0f;
        float y = verticalBar != null ? verticalBar.barValue : 0f;
        ScrollToFraction(x, y, false);
    }

    void Start()
    {
        RefreshBars(true);
        if (horizontalBar != null)
        {
            horizontalBar.valueChanged.Add(OnHorizontalBarMoved);
            horizontalBar.opacity = barVisibility == UIBarVisibility.AlwaysShown || NeedsHorizontalScroll() ? 1f : 0f;
        }
        if (verticalBar != null)
        {
            verticalBar.valueChanged.Add(OnVerticalBarMoved);
            verticalBar.opacity = barVisibility == UIBarVisibility.AlwaysShown || NeedsVerticalScroll() ? 1f : 0f;
        }
    }

    void FadeBars(float dt)
    {
        bool showV = false;
        bool showH = false;
        if (barVisibility != UIBarVisibility.WhileMoving || dragTouchId != NoTouch || inertia.magnitude > MovingInertia)
        {
            showV = NeedsVerticalScroll();
            showH = NeedsHorizontalScroll();
        }
        FadeBar(verticalBar, showV, dt);
        FadeBar(horizontalBar, showH, dt);
    }

    static void FadeBar(UIScrollBar bar, bool show, float dt)
    {
        if (bar == null)
            return;
        float current = bar.opacity;
        float a = Mathf.Clamp01(current + (show ? dt * BarFadeInPerSecond : -dt * BarFadeOutPerSecond));
        if (a != current)
            bar.opacity = a;
    }
}
