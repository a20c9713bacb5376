// Confines a camera to the part of the screen between two markers as a reference camera sees
// them, scaling its orthographic size with that part so its content keeps its pixel scale.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class CameraViewportFit : MonoBehaviour
    {
        public Camera referenceCamera;
        public Transform topLeftMarker;
        public Transform bottomRightMarker;
        Camera ownCamera;
        public float baseSize = 1f;

        void Awake()
        {
            if (referenceCamera == null)
                referenceCamera = Camera.main;
            ownCamera = GetComponent<Camera>();
        }

        void Update()
        {
            if (topLeftMarker == null || bottomRightMarker == null || referenceCamera == null || ownCamera == null)
                return;
            Vector3 p1 = referenceCamera.WorldToScreenPoint(topLeftMarker.position);
            Vector3 p2 = referenceCamera.WorldToScreenPoint(bottomRightMarker.position);
            float sw = Screen.width, sh = Screen.height;
            Rect fitted = new Rect(p1.x / sw, p2.y / sh, (p2.x - p1.x) / sw, (p1.y - p2.y) / sh);
            float size = baseSize * fitted.height;
            if (ownCamera.rect != fitted)
                ownCamera.rect = fitted;
            if (ownCamera.orthographicSize != size)
                ownCamera.orthographicSize = size;
        }
    }
}
