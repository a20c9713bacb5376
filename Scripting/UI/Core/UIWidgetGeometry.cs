// One widget's quads twice: as its fill made them (unit space) and moved into its panel's local
// space, so that a panel can rebuild a draw call from unchanged widgets without filling again.
using OrvelEngine;

public class UIWidgetGeometry
{
    public UIArrayList<Vector3> vertices = new UIArrayList<Vector3>();
    public UIArrayList<Vector2> texCoords = new UIArrayList<Vector2>();
    public UIArrayList<Color32> colors = new UIArrayList<Color32>();
    public UIArrayList<Vector3> panelVertices = new UIArrayList<Vector3>();
    /// Shared by every panel-space vertex.
    public Vector3 panelNormal;
    public Vector4 panelTangent;

    public bool isFilled
    {
        get { return vertices.count > 0; }
    }

    public bool isInPanelSpace
    {
        get { return panelVertices != null && panelVertices.count > 0 && panelVertices.count == vertices.count; }
    }

    /// Storage kept.
    public void Empty()
    {
        vertices.MakeEmpty();
        texCoords.MakeEmpty();
        colors.MakeEmpty();
        panelVertices.MakeEmpty();
    }

    public void ShiftBy(Vector3 offset)
    {
        for (int i = 0; i < vertices.count; ++i)
            vertices.items[i] += offset;
    }

    public void ToPanelSpace(Matrix4x4 widgetToPanel)
    {
        panelVertices.MakeEmpty();
        if (vertices.count == 0)
            return;
        for (int i = 0; i < vertices.count; ++i)
            panelVertices.Append(widgetToPanel.MultiplyPointAffine(vertices.items[i]));
        panelNormal = widgetToPanel.MultiplyVector(Vector3.back).normalized;
        Vector3 tangent = widgetToPanel.MultiplyVector(Vector3.right).normalized;
        panelTangent = new Vector4(tangent.x, tangent.y, tangent.z, -1f);
    }

    /// The panel-space quads onto a panel's buffers; normals and tangents together or neither.
    public void AppendTo(UIArrayList<Vector3> v, UIArrayList<Vector2> u, UIArrayList<Color32> c, UIArrayList<Vector3> n,
                         UIArrayList<Vector4> t)
    {
        if (panelVertices == null || panelVertices.count == 0)
            return;
        for (int i = 0; i < panelVertices.count; ++i)
        {
            v.Append(panelVertices.items[i]);
            u.Append(texCoords.items[i]);
            c.Append(colors.items[i]);
            if (n != null)
            {
                n.Append(panelNormal);
                t.Append(panelTangent);
            }
        }
    }
}
