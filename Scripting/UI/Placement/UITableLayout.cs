// Arranges the children of its object in a table: rows of a fixed number of cells filled left to
// right, each column as wide as its widest cell and each row as tall as its tallest, measured from
// the widgets under each child. Then keeps the table inside the enclosing scroll view or panel.
using System;
using System.Collections.Generic;
using OrvelEngine;

public class UITableLayout : MonoBehaviour
{
    public int columnCount;
    public int growUpward;
    public Vector2 cellPadding = Vector2.zero;
    public bool sortByName;
    public bool skipInactive = true;
    public bool relayoutRequested;
    public bool confineToPanel;
    public Action layoutCallback;
    UIBatchPanel enclosingPanel;
    UIScrollDragArea enclosingScrollView;
    bool layoutStarted;
    readonly List<Transform> childList = new List<Transform>();

    /// A request made before start is served by the start's layout.
    void Start()
    {
        layoutStarted = true;
        relayoutRequested = false;
        if (confineToPanel)
        {
            enclosingPanel = UIUtility.FindUpward<UIBatchPanel>(gameObject);
            enclosingScrollView = UIUtility.FindUpward<UIScrollDragArea>(gameObject);
        }
        Relayout();
    }

    void LateUpdate()
    {
        if (relayoutRequested)
        {
            relayoutRequested = false;
            Relayout();
        }
    }

    public void Relayout()
    {
        if (!layoutStarted)
        {
            relayoutRequested = true;
            return;
        }
        childList.Clear();
        List<Transform> children = CollectChildren();
        if (children.Count > 0)
            PlaceChildren(children);
        if (enclosingScrollView != null)
        {
            enclosingScrollView.RefreshBars(true);
            enclosingScrollView.ConstrainToClip(true);
        }
        else if (enclosingPanel != null)
        {
            enclosingPanel.ConstrainTarget(transform, true);
        }
        if (layoutCallback != null)
            layoutCallback();
    }

    public static int CompareByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    public List<Transform> CollectChildren()
    {
        if (childList.Count > 0)
            return childList;
        Transform own = transform;
        for (int i = 0; i < own.childCount; ++i)
        {
            Transform child = own.GetChild(i);
            if (child == null || child.gameObject == null)
                continue;
            if (skipInactive && !UIUtility.IsActiveInScene(child.gameObject))
                continue;
            childList.Add(child);
        }
        if (sortByName)
            childList.Sort(CompareByName);
        return childList;
    }

    public void PlaceChildren(List<Transform> children)
    {
        int n = children.Count;
        int rows = columnCount > 0 ? n / columnCount + 1 : 1;
        int columns = columnCount > 0 ? columnCount : n;
        Bounds[] cells = new Bounds[n];
        Bounds[] columnBoxes = new Bounds[columns];
        Bounds[] rowBoxes = new Bounds[rows];
        int r = 0;
        int c = 0;
        for (int i = 0; i < n; ++i)
        {
            Transform child = children[i];
            Bounds b = UIMathUtility.HierarchyBoundsIn(child);
            Vector3 scale = child.localScale;
            Vector3 min = Vector3.Scale(b.min, scale);
            Vector3 max = Vector3.Scale(b.max, scale);
            b.SetMinMax(min, max);
            cells[i] = b;
            columnBoxes[c].Encapsulate(b);
            rowBoxes[r].Encapsulate(b);
            if (++c >= columnCount && columnCount > 0)
            {
                c = 0;
                ++r;
            }
        }
        r = 0;
        c = 0;
        float xOff = 0f;
        float yOff = 0f;
        for (int i = 0; i < n; ++i)
        {
            Transform child = children[i];
            Bounds b = cells[i];
            Bounds k = columnBoxes[c];
            Bounds row = rowBoxes[r];
            Vector3 p = child.localPosition;
            p.x = xOff + b.extents.x - b.center.x + (b.min.x - k.min.x) + cellPadding.x;
            float centring = ((b.max.y - b.min.y) - (row.max.y - row.min.y)) * 0.5f;
            if (growUpward == 0)
                p.y = -yOff - b.extents.y - b.center.y + centring - cellPadding.y;
            else
                p.y = yOff + b.extents.y - b.center.y + centring - cellPadding.y;
            child.localPosition = p;
            xOff += (k.max.x - k.min.x) + cellPadding.x * 2f;
            if (++c >= columnCount && columnCount > 0)
            {
                c = 0;
                ++r;
                xOff = 0f;
                yOff += (row.max.y - row.min.y) + cellPadding.y * 2f;
            }
        }
    }
}
