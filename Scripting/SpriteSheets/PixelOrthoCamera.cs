// Keeps an orthographic camera at one world unit per screen pixel, optionally with world (0, 0)
// at the screen's bottom-left corner.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class PixelOrthoCamera : MonoBehaviour
    {
        Camera ownCamera;
        public bool useScreenSize;
        public bool recentre;

        const double kHalf = 2.0;

        void Start()
        {
            ownCamera = GetComponent<Camera>();
        }

        void Update()
        {
            if (ownCamera == null)
                return;
            float width = useScreenSize ? (float)Screen.width : ownCamera.pixelWidth;
            float height = useScreenSize ? (float)Screen.height : ownCamera.pixelHeight;
            if (recentre) {
                Vector3 position = transform.position;
                position.x = (float)(width / kHalf);
                position.y = (float)(height / kHalf);
                transform.position = position;
            }
            if (useScreenSize) {
                ownCamera.orthographicSize = (float)(Screen.height / kHalf);
            } else {
                ownCamera.orthographicSize = (float)(ownCamera.pixelHeight / kHalf);
                ownCamera.aspect = ownCamera.pixelWidth / ownCamera.pixelHeight;
            }
        }
    }
}
