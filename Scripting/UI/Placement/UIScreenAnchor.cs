// Keeps its object at a corner, a side's middle or the centre of a container: a panel's clipping
// area (the screen for a panel that does not clip), a widget's rectangle or a camera's pixel
// rectangle; every frame, or once, and not while the object's enabled animation plays.
using OrvelEngine;

public class UIScreenAnchor : MonoBehaviour
{
    /// From this shader level on, the platforms that shift by half a pixel no longer need it.
    const int HalfPixelFreeShaderLevel = 40;

    public Camera anchorCamera;
    public UIWidget anchorWidget;
    public UIBatchPanel anchorPanel;
    Transform anchoredTransform;
    Animation anchoredAnimation;
    UIScreenRoot anchorRoot;
    bool needsHalfPixel;
    public UIAnchorSide anchorSide = UIAnchorSide.Centre;
    public bool halfPixelShift = true;
    public bool anchorOnce;
    public Vector2 relativeShift = Vector2.zero;
    public Vector2 pixelShift = Vector2.zero;
    Rect containerRect;

    void Awake()
    {
        anchoredTransform = transform;
        anchoredAnimation = animation;
    }

    void Start()
    {
        anchorRoot = UIUtility.FindUpward<UIScreenRoot>(gameObject);
        int platform = (int)Application.platform;
        needsHalfPixel = (platform == 2 || platform == 10 || platform == 5 || platform == 7) &&
                         SystemInfo.graphicsShaderLevel < HalfPixelFreeShaderLevel;
        if (anchorCamera == null)
            anchorCamera = UIUtility.CameraDrawingLayer(gameObject.layer);
        Place();
    }

    void Update()
    {
        Place();
    }

    void Place()
    {
        // An animation the animation player steps is disabled, so it does not hold the anchor.
        if (anchoredAnimation != null && anchoredAnimation.enabled && anchoredAnimation.isPlaying)
            return;
        bool onCamera = false;
        if (anchorPanel != null && anchorPanel.clipMode == ClipMode.Off)
        {
            float f = anchorRoot != null ? (float)anchorRoot.layoutHeight / Screen.height * 0.5f : 0.5f;
            containerRect = UIContainerMath.ScreenContainer(Screen.width, Screen.height, f);
        }
        else if (anchorPanel != null)
            containerRect = UIContainerMath.ClipContainer(anchorPanel.clipRect);
        else if (anchorWidget != null)
        {
            Transform t = anchorWidget.widgetTransform;
            containerRect = UIContainerMath.WidgetContainer(t.localPosition, t.localScale, anchorWidget.unitExtent,
                                                            anchorWidget.pivotShift);
        }
        else if (anchorCamera != null)
        {
            containerRect = anchorCamera.pixelRect;
            onCamera = true;
        }
        else
            return;

        Vector3 v = UIContainerMath.AnchorPoint(containerRect, anchorSide, relativeShift);
        Vector3 position = anchoredTransform.position;
        if (onCamera)
        {
            if (anchorCamera.orthographic)
            {
                v = UIContainerMath.RoundedWithShift(v, pixelShift);
                if (halfPixelShift && needsHalfPixel)
                {
                    v.x -= 0.5f;
                    v.y += 0.5f;
                }
            }
            v.z = anchorCamera.WorldToScreenPoint(position).z;
            v = anchorCamera.ScreenToWorldPoint(v);
        }
        else
        {
            v = UIContainerMath.RoundedWithShift(v, pixelShift);
            if (anchorPanel != null)
                v = anchorPanel.transform.TransformPoint(v);
            else
            {
                Transform parent = anchorWidget.widgetTransform.parent;
                if (parent != null)
                    v = parent.TransformPoint(v);
            }
            v.z = position.z;
        }
        if (v != position)
            anchoredTransform.position = v;
        if (anchorOnce && Application.isPlaying)
            Destroy(this);
    }
}
