// Places the direct children of its object on a grid of equal cells, optionally ordered by name
// and skipping inactive children, then refreshes the bars of the drag-scroll view above it.
using System.Collections.Generic;
using OrvelEngine;

public class UIGridLayout : MonoBehaviour
{
    public UIGridAxis layoutAxis = UIGridAxis.RowsFirst;
    public int cellsPerLine;
    public float cellWidth = 200f;
    public float cellHeight = 200f;
    public bool relayoutPending;
    public bool sortByName;
    public bool skipInactive = true;
    bool layoutStarted;

    void Start()
    {
        layoutStarted = true;
        Relayout();
    }

    void Update()
    {
        if (relayoutPending)
        {
            relayoutPending = false;
            Relayout();
        }
    }

    public static int CompareChildNames(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    public void Relayout()
    {
        if (!layoutStarted)
        {
            relayoutPending = true;
            return;
        }
        Transform own = transform;
        List<Transform> children = new List<Transform>();
        for (int i = 0; i < own.childCount; ++i)
        {
            Transform child = own.GetChild(i);
            if (sortByName && (child == null || (skipInactive && !UIUtility.IsActiveInScene(child.gameObject))))
                continue;
            children.Add(child);
        }
        if (sortByName)
            children.Sort(CompareChildNames);
        int col = 0;
        int row = 0;
        for (int i = 0; i < children.Count; ++i)
        {
            Transform child = children[i];
            if (skipInactive && !UIUtility.IsActiveInScene(child.gameObject))
                continue;
            float z = child.localPosition.z;
            child.localPosition = layoutAxis == UIGridAxis.RowsFirst
                ? new Vector3(cellWidth * col, -cellHeight * row, z)
                : new Vector3(cellWidth * row, -cellHeight * col, z);
            ++col;
            if (col >= cellsPerLine && cellsPerLine > 0)
            {
                col = 0;
                ++row;
            }
        }
        UIScrollDragArea view = UIUtility.FindUpward<UIScrollDragArea>(gameObject);
        if (view != null)
            view.RefreshBars(true);
    }
}
