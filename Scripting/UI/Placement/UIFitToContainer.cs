// Scales its object to the size of a container: a panel's clipping area (the screen for a panel
// that does not clip), a widget's rectangle or a camera's pixel rectangle; every frame, or once,
// and not while the object's animation plays (by the engine or by the animation player).
using OrvelEngine;

public class UIFitToContainer : MonoBehaviour
{
    public Camera fitCamera;
    public UIWidget fitWidget;
    public UIBatchPanel fitPanel;
    Transform fitTransform;
    UIScreenRoot fitRoot;
    Animation fitAnimation;
    public UIFitMode fitMode = UIFitMode.FitOff;
    public bool fitOnce;
    public Vector2 sizeFactor = Vector2.one;
    public Vector2 designSize = Vector2.one;
    Rect containerRect;

    void Awake()
    {
        fitAnimation = animation;
        containerRect = new Rect(0f, 0f, 0f, 0f);
        fitTransform = transform;
    }

    void Start()
    {
        if (fitCamera == null)
            fitCamera = UIUtility.CameraDrawingLayer(gameObject.layer);
        fitRoot = UIUtility.FindUpward<UIScreenRoot>(gameObject);
        Fit();
    }

    void Update()
    {
        Fit();
    }

    /// The object's animation plays: some state is enabled, also while the animation player steps
    /// the disabled animation, but no longer once the player's play has finished (the player then
    /// leaves the states enabled in the disabled animation, which nothing advances any more).
    bool AnimationPlays()
    {
        if (fitAnimation == null || !fitAnimation.isPlaying)
            return false;
        if (fitAnimation.enabled)
            return true;
        ActiveAnimation player = GetComponent<ActiveAnimation>();
        return player == null || player.targetAnimation != fitAnimation || player.enabled;
    }

    void Fit()
    {
        if (AnimationPlays() || fitMode == UIFitMode.FitOff)
            return;
        float factor = 1f;
        if (fitPanel != null)
        {
            containerRect = fitPanel.clipMode == ClipMode.Off
                                ? UIContainerMath.ScreenContainer(Screen.width, Screen.height, 0.5f)
                                : UIContainerMath.ClipContainer(fitPanel.clipRect);
        }
        else if (fitWidget != null)
        {
            Transform t = fitWidget.widgetTransform;
            containerRect = UIContainerMath.WidgetContainer(t.localPosition, t.localScale, fitWidget.unitExtent,
                                                            fitWidget.pivotShift);
        }
        else if (fitCamera != null)
        {
            containerRect = fitCamera.pixelRect;
            if (fitRoot != null)
                factor = fitRoot.UnitsPerPixelAt(Screen.height);
        }
        else
            return;
        Vector2 size = new Vector2(containerRect.width, containerRect.height);
        if (factor != 1f)
            size = UIContainerMath.SizeInRootUnits(size, fitRoot.layoutHeight);
        Vector3 scale = fitTransform.localScale;
        Vector3 fitted = UIContainerMath.FittedScale(fitMode, size.x, size.y, sizeFactor, designSize, scale);
        if (fitted != scale)
            fitTransform.localScale = fitted;
        if (fitOnce && Application.isPlaying)
            Destroy(this);
    }
}
