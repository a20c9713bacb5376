// Keeps an interface camera orthographic with a size of half its viewport's height in screen
// pixels (times its object's vertical scale), so that one unit is one screen pixel.
using OrvelEngine;

public class UIPixelCamera : MonoBehaviour
{
    Camera ownCamera;
    Transform ownTransform;

    void Start()
    {
        ownCamera = GetComponent<Camera>();
        ownTransform = transform;
        if (ownCamera != null)
            ownCamera.orthographic = true;
    }

    void Update()
    {
        if (ownCamera == null)
            return;
        float size = OrthographicSizeFor(ownCamera.rect, Screen.height, ownTransform.lossyScale.y);
        if (!Mathf.Approximately(ownCamera.orthographicSize, size))
            ownCamera.orthographicSize = size;
    }

    /// Half the viewport's height in pixels, times the vertical scale.
    public static float OrthographicSizeFor(Rect viewport, int screenHeight, float verticalScale)
    {
        float bottom = viewport.y * screenHeight;
        float top = (viewport.y + viewport.height) * screenHeight;
        return (top - bottom) * 0.5f * verticalScale;
    }
}
