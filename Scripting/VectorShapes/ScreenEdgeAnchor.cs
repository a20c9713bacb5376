// Keeps its object glued to an edge, corner or the centre of the visible screen area: each frame
// the screen's corners are taken into the world through the camera and the object moves so that
// the box of its box collider touches the chosen edges.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ScreenEdgeAnchor : MonoBehaviour
    {
        public BoxCollider anchorCollider;
        public string[] cameraNames;
        public Camera targetCamera;
        public Action updateHook;
        public Action lateUpdateHook;
        public HorizontalAnchor horizontal = HorizontalAnchor.Left;
        public VerticalAnchor vertical = VerticalAnchor.Top;
        public int cameraIndex;
        public bool useLateUpdate;
        public float anchoredX;
        public float anchoredY;

        static readonly Action s_Nothing = () => { };

        public Camera GetCamera()
        {
            if (targetCamera == null)
                targetCamera = Camera.main;
            return targetCamera;
        }

        public void SetTargetCamera(Camera value)
        {
            targetCamera = value;
        }

        public int CameraIndex
        {
            get { return cameraIndex; }
        }

        public bool UseLateUpdate
        {
            get { return useLateUpdate; }
        }

        public void SetCameraIndex(int index)
        {
            if (index == cameraIndex)
                return;
            cameraIndex = index;
            targetCamera = Camera.allCameras[index];
            ShapeCameraWatcher.OnCamera(targetCamera);
        }

        public void SetUseLateUpdate(bool value)
        {
            if (value == useLateUpdate)
                return;
            useLateUpdate = value;
            BuildHooks();
        }

        public void BuildHooks()
        {
            if (useLateUpdate)
            {
                lateUpdateHook = Anchor;
                updateHook = s_Nothing;
            }
            else
            {
                updateHook = Anchor;
                lateUpdateHook = s_Nothing;
            }
        }

        void Start()
        {
            if (updateHook == null || lateUpdateHook == null)
                BuildHooks();
            cameraNames = SceneUtility.GetCameraNames();
            anchorCollider = GetComponent<BoxCollider>();
            if (anchorCollider != null)
            {
                anchorCollider.enabled = true;
                anchorCollider.isTrigger = true;
            }
            updateHook();
        }

        void Update()
        {
            if (updateHook != null && updateHook != s_Nothing)
                updateHook();
        }

        void LateUpdate()
        {
            if (lateUpdateHook != null && lateUpdateHook != s_Nothing)
                lateUpdateHook();
        }

        /// The screen size in pixels; there is no editor host whose game view could be asked.
        public static Vector2 GetScreenSize()
        {
            return ShapeCameraWatcher.GetScreenSize();
        }

        public void Anchor()
        {
            Camera cam = GetCamera();
            if (cam == null)
                return;
            if (cam.orthographic && VectorMath.NearlyEqual(cam.orthographicSize, 0f))
                return;
            Vector2 size = GetScreenSize();
            Vector3 lo = cam.ScreenToWorldPoint(new Vector3(0f, 0f, cam.nearClipPlane));
            Vector3 hi = cam.ScreenToWorldPoint(new Vector3(size.x, size.y, cam.farClipPlane));
            if (anchorCollider == null)
                return;
            Vector3 s = transform.lossyScale;
            Vector3 c = anchorCollider.center;
            Vector3 z = anchorCollider.size;
            Vector3 position = transform.position;
            anchoredX = position.x;
            anchoredY = position.y;
            switch (horizontal)
            {
            case HorizontalAnchor.Left:
                anchoredX = lo.x + s.x * (z.x / 2f - c.x);
                break;
            case HorizontalAnchor.Right:
                anchoredX = hi.x + s.x * (-c.x - z.x / 2f);
                break;
            case HorizontalAnchor.Center:
                anchoredX = (hi.x + lo.x) / 2f - s.x * c.x;
                break;
            }
            switch (vertical)
            {
            case VerticalAnchor.Top:
                anchoredY = hi.y + s.y * (-c.y - z.y / 2f);
                break;
            case VerticalAnchor.Bottom:
                anchoredY = lo.y + s.y * (z.y / 2f - c.y);
                break;
            case VerticalAnchor.Middle:
                anchoredY = (hi.y + lo.y) / 2f - s.y * c.y;
                break;
            }
            transform.position = new Vector3(anchoredX, anchoredY, position.z);
        }
    }
}
