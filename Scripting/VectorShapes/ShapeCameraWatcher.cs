// Sits on the camera that shows the vector shapes and raises one of three class-wide events when
// the screen height, the camera's orthographic size or its rotation has changed by more than a
// relative threshold since the event last fired. It also switches its camera to orthographic
// transparency sorting.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeCameraWatcher : MonoBehaviour
    {
        const float kFallbackThreshold = 0.01f;
        const int kOrthographicSortMode = 2;
        // A rotation's angle in degrees is compared as this share of it against the threshold.
        const float kDegreesPerUnitChange = 100f;

        public Camera watchedCamera;
        public bool sortModeApplied;
        public float referenceOrthographicSize = 100f;
        public float referenceScreenHeight;
        public float lastScreenHeight;
        public float lastOrthographicSize;
        public Quaternion lastRotation = new Quaternion(0f, 0f, 0f, 1f);
        public float changeThreshold = 0.2f;

        static readonly object s_EventLock = new object();
        static Action s_ScreenHeightChanged;
        static Action s_OrthographicSizeChanged;
        static Action s_CameraRotationChanged;

        public static event Action ScreenHeightChanged
        {
            add { lock (s_EventLock) s_ScreenHeightChanged += value; }
            remove { lock (s_EventLock) s_ScreenHeightChanged -= value; }
        }

        public static event Action OrthographicSizeChanged
        {
            add { lock (s_EventLock) s_OrthographicSizeChanged += value; }
            remove { lock (s_EventLock) s_OrthographicSizeChanged -= value; }
        }

        public static event Action CameraRotationChanged
        {
            add { lock (s_EventLock) s_CameraRotationChanged += value; }
            remove { lock (s_EventLock) s_CameraRotationChanged -= value; }
        }

        /// The watcher on the camera's object, added there when it has none.
        public static ShapeCameraWatcher OnCamera(Camera camera)
        {
            ShapeCameraWatcher found = camera.GetComponent<ShapeCameraWatcher>();
            return found != null ? found : camera.gameObject.AddComponent<ShapeCameraWatcher>();
        }

        public float ChangeThreshold
        {
            get
            {
                if (changeThreshold <= 0f)
                    changeThreshold = kFallbackThreshold;
                return changeThreshold;
            }
            set { changeThreshold = value > 0f ? value : kFallbackThreshold; }
        }

        void Start()
        {
            ApplySortMode();
        }

        void Update()
        {
            UpdateWatch();
        }

        public void ApplySortMode()
        {
            if (sortModeApplied)
                return;
            watchedCamera = camera;
            if (watchedCamera != null)
                watchedCamera.transparencySortMode = kOrthographicSortMode;
            sortModeApplied = true;
        }

        public void UpdateWatch()
        {
            if (Application.isPlaying)
                CheckForChanges();
        }

        /// Records the current screen height, orthographic size and rotation as the reference and
        /// the last values.
        public void CaptureReference()
        {
            watchedCamera = camera;
            float height = GetScreenSize().y;
            referenceScreenHeight = lastScreenHeight = height;
            float size = watchedCamera.orthographicSize;
            referenceOrthographicSize = lastOrthographicSize = size;
            lastRotation = watchedCamera.transform.rotation;
        }

        public void CheckForChanges()
        {
            if (watchedCamera == null)
                return;
            CheckValues(GetScreenSize().y, watchedCamera.orthographic, watchedCamera.orthographicSize,
                        watchedCamera.transform.rotation);
        }

        /// The comparison of one check against the current values; each event fires at most once
        /// and the last value moves only when its event fires.
        public void CheckValues(float screenHeight, bool orthographic, float orthographicSize, Quaternion rotation)
        {
            if (RelativeChange(screenHeight, lastScreenHeight) > ChangeThreshold)
            {
                lastScreenHeight = screenHeight;
                Raise(s_ScreenHeightChanged);
            }
            if (orthographic && RelativeChange(orthographicSize, lastOrthographicSize) > ChangeThreshold)
            {
                lastOrthographicSize = orthographicSize;
                Raise(s_OrthographicSizeChanged);
            }
            if (Quaternion.Angle(rotation, lastRotation) / kDegreesPerUnitChange > ChangeThreshold)
            {
                lastRotation = rotation;
                Raise(s_CameraRotationChanged);
            }
        }

        static void Raise(Action handlers)
        {
            if (handlers != null)
                handlers();
        }

        public static float RelativeChange(float a, float b)
        {
            return Math.Abs(a - b) / a;
        }

        /// The screen size in pixels. There is no authoring editor here whose game view could be
        /// asked instead.
        public static Vector2 GetScreenSize()
        {
            return new Vector2(Screen.width, Screen.height);
        }
    }
}
