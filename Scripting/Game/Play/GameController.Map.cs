// The map under the HUD: which layers a mode shows, their colours, the renderer and shape
// helpers, and the framing of a target (its bounds, the map position that brings it into view,
// the opening views).
using System.Collections.Generic;
using OrvelEngine;
using OrvelVectorShapes;

public partial class GameController
{
    /// The material property the map's colours go to.
    public const string MainColourProperty = "_Color";

    /// Map layer n, or null when the map level has none (or it was not found yet).
    public GameObject Layer(int layer)
    {
        return MapLayers != null && layer >= 0 && layer < MapLayers.Length ? MapLayers[layer] : null;
    }

    /// Shows or hides each existing map layer as the current mode asks.
    public void ShowLayersOfMode()
    {
        for (int layer = 0; layer < MapLayerCount; ++layer)
        {
            GameObject layerObject = Layer(layer);
            if (layerObject != null)
                layerObject.SetActive(IsLayerShown(layer, GameData.CurrentMode));
        }
    }

    public void ColourMapLayers()
    {
        Resources.Load(GameSceneNames.ColourMaterial);
        TintChildren(Layer(0), BaseLayerColour);
        TintChildren(Layer(3), SecondaryLayerColour);
        TintChildren(Layer(4), SecondaryLayerColour);
        TintChildren(Layer(5), DarkLayerColour);
        GameObject highlighted = Layer(6);
        if (highlighted == null)
            return;
        foreach (Transform child in highlighted.transform)
        {
            if (child.GetComponent<Renderer>() == null)
                continue;
            TintFirstMaterial(child.gameObject, HighlightColour);
            foreach (Transform grandchild in child)
                if (grandchild.GetComponent<Renderer>() != null)
                    TintFirstMaterial(grandchild.gameObject, HighlightColour);
        }
    }

    static void TintChildren(GameObject layer, Color colour)
    {
        if (layer == null)
            return;
        foreach (Transform child in layer.transform)
            TintFirstMaterial(child.gameObject, colour);
    }

    /// The main colour of the first of the renderer's own materials.
    public static void TintFirstMaterial(GameObject target, Color colour)
    {
        Renderer renderer = target != null ? target.GetComponent<Renderer>() : null;
        if (renderer == null)
            return;
        Material[] materials = renderer.materials;
        if (materials.Length > 0 && materials[0] != null)
            materials[0].SetColor(MainColourProperty, colour);
    }

    /// The main colour of the material of the object and of all its descendants, depth first.
    public static void TintRecursively(GameObject target, Color colour)
    {
        if (target == null)
            return;
        UIUtility.WalkHierarchy(target.transform, delegate(Transform node) {
            Renderer renderer = node.GetComponent<Renderer>();
            if (renderer != null)
                renderer.material.SetColor(MainColourProperty, colour);
            return true;
        });
    }

    /// The materials TintRecursively would tint, in its order.
    static void CollectMaterials(Transform target, List<Material> materials)
    {
        UIUtility.WalkHierarchy(target, delegate(Transform node) {
            Renderer renderer = node.GetComponent<Renderer>();
            if (renderer != null)
                materials.Add(renderer.material);
            return true;
        });
    }

    /// The renderer's enabled flag of the transform and of all its descendants.
    public static void SetRenderersEnabled(Transform target, bool enabled)
    {
        UIUtility.WalkHierarchy(target, delegate(Transform node) {
            Renderer renderer = node.GetComponent<Renderer>();
            if (renderer != null)
                renderer.enabled = enabled;
            return true;
        });
    }

    /// Shows only the target container's child of the target's name.
    public void ShowOnlyTarget(Transform target)
    {
        GameObject container = Layer(TargetLayer);
        if (container == null)
            return;
        foreach (Transform child in container.transform)
            SetRenderersEnabled(child, child.name == target.name);
    }

    /// Shows or hides the vector shape of the object and of its children.
    public static void SetShapeAndChildrenShown(GameObject target, bool shown)
    {
        if (target == null)
            return;
        SetShapeShown(target.transform, shown);
        foreach (Transform child in target.transform)
            SetShapeShown(child, shown);
    }

    static void SetShapeShown(Transform target, bool shown)
    {
        VectorShape shape = target.GetComponent<VectorShape>();
        if (shape != null)
            shape.SetRendererEnabled(shown);
    }

    /// Hides the shapes of the layer's children and grandchildren.
    static void HideChildShapes(GameObject layer)
    {
        if (layer == null)
            return;
        foreach (Transform child in layer.transform)
            SetShapeAndChildrenShown(child.gameObject, false);
    }

    /// The rectangle of a target in the map's plane: a point target's position and scale in modes
    /// 1 and 8, else the union of its shape's bounds and its children's.
    public static Rect TargetBounds(Transform target)
    {
        int mode = GameData.CurrentMode;
        if (mode != 1 && mode != 8)
        {
            VectorShape shape = target.GetComponent<VectorShape>();
            if (shape != null)
            {
                Rect bounds = shape.GetBounds();
                foreach (Transform child in target)
                {
                    VectorShape childShape = child.GetComponent<VectorShape>();
                    if (childShape != null)
                        bounds = MapFraming.Union(bounds, childShape.GetBounds());
                }
                return bounds;
            }
            Debug.LogError("The map object " + target.name + " has no vector shape; it is framed as a point");
        }
        return MapFraming.PointBounds(target.localPosition, target.localScale);
    }

    /// The local position of MapRoot that brings the rectangle into view.
    public Vector3 MapOffsetForRect(Rect rect)
    {
        return MapFraming.OffsetForRect(rect, MapRoot != null ? MapRoot.transform.localScale.x : 1f);
    }

    public static Vector3 RandomOpeningPosition()
    {
        return MapFraming.RandomOpeningPosition();
    }
}
