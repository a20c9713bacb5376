// Keeps a group's members looking the same on screen when the viewing conditions change: a
// relative change of the screen height, the camera's orthographic size, rotation or distance, or
// the object's scale recomputes an anti-aliasing factor and a vertex-density factor, applied
// relative to each member's recorded values. References are captured on demand, and on the
// first activation while they are still unset, so a change is never measured against zero.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class DensityController : MonoBehaviour, IShapeGroupHolder
    {
        const float kMinThreshold = 0.01f;
        const float kMinDistance = 0.01f;
        const float kDegreesPerUnitChange = 100f;
        const float kCurveLimit = 40f;
        const float kCurveDivisor = 75f;
        const float kTiltPower = 10f;
        const float kThinningPower = 0.6f;
        const string kFactorFormat = "F3";

        public ShapeGroup group;
        public DensitySettings settings;
        public TextMesh debugText;
        public Camera targetCamera;
        public string[] cameraNames;
        public ShapeCameraWatcher watcher;
        public bool active;
        public bool manualMode;
        public float referenceScale;
        public bool showDensityDebug;
        public bool captureOnNextUpdate;
        public float lastDistance;
        public float lastScale;
        public Quaternion lastRotation = Quaternion.identity;
        public bool screenChanged;
        public bool distanceChanged;
        public bool orthographicSizeChanged;
        public bool scaleChanged;
        public bool rotationEventChanged;
        public bool tiltChanged;
        public int cameraIndex;
        public float changeThreshold = 0.2f;
        public float referenceDistance = 1f;
        public float densityScaleTerm = 1f;
        public float densityScreenTerm = 1f;
        public float densityDistanceTerm = 1f;
        public float densityOrthographicTerm = 1f;
        public float antialiasingScaleTerm = 1f;
        public float antialiasingScreenTerm = 1f;
        public float antialiasingDistanceTerm = 1f;
        public float antialiasingOrthographicTerm = 1f;

        public ShapeGroup GetGroup()
        {
            return group;
        }

        public DensitySettings GetSettings()
        {
            if (settings == null)
                settings = new DensitySettings();
            return settings;
        }

        public Camera GetCamera()
        {
            if (targetCamera == null)
                targetCamera = Camera.main;
            return targetCamera;
        }

        public void SetCameraIndex(int index)
        {
            if (index == cameraIndex)
                return;
            cameraIndex = index;
            targetCamera = Camera.allCameras[index];
            ShapeCameraWatcher.OnCamera(targetCamera);
        }

        public ShapeCameraWatcher GetWatcher()
        {
            Camera cam = GetCamera();
            if (cam == null)
                return null;
            watcher = ShapeCameraWatcher.OnCamera(cam);
            return watcher;
        }

        public float ChangeThreshold
        {
            get { return changeThreshold; }
            set { changeThreshold = value <= 0f ? kMinThreshold : value; }
        }

        public float ReferenceDistance
        {
            get { return referenceDistance; }
            set { referenceDistance = Mathf.Approximately(value, 0f) ? kMinDistance : value; }
        }

        public void RequestCapture()
        {
            captureOnNextUpdate = true;
        }

        public void Initialize()
        {
            if (group == null)
                group = GetComponent<ShapeGroup>();
            GetSettings();
            cameraNames = SceneUtility.GetCameraNames();
        }

        void Start()
        {
            Initialize();
        }

        void OnEnable()
        {
            Subscribe();
        }

        void OnDisable()
        {
            Unsubscribe();
        }

        void OnScreenHeightChanged() { screenChanged = true; }
        void OnOrthographicSizeChanged() { orthographicSizeChanged = true; }
        void OnCameraRotationChanged() { rotationEventChanged = true; }

        public void Subscribe()
        {
            ShapeCameraWatcher.ScreenHeightChanged += OnScreenHeightChanged;
            ShapeCameraWatcher.OrthographicSizeChanged += OnOrthographicSizeChanged;
            ShapeCameraWatcher.CameraRotationChanged += OnCameraRotationChanged;
        }

        public void Unsubscribe()
        {
            ShapeCameraWatcher.ScreenHeightChanged -= OnScreenHeightChanged;
            ShapeCameraWatcher.OrthographicSizeChanged -= OnOrthographicSizeChanged;
            ShapeCameraWatcher.CameraRotationChanged -= OnCameraRotationChanged;
        }

        float CameraDistance()
        {
            Camera cam = GetCamera();
            return cam != null ? Vector3.Distance(cam.transform.position, transform.position) : 0f;
        }

        static float RelativeChange(float current, float stored)
        {
            return Mathf.Abs(current - stored) / current;
        }

        public void CaptureReference()
        {
            if (group == null)
                group = GetComponent<ShapeGroup>();
            ShapeCameraWatcher own = GetWatcher();
            if (own != null)
            {
                own.CaptureReference();
                ChangeThreshold = own.ChangeThreshold;
            }
            referenceScale = lastScale = transform.lossyScale.y;
            float d = CameraDistance();
            ReferenceDistance = d;
            lastDistance = d;
        }

        void Update()
        {
            if (captureOnNextUpdate)
            {
                CaptureReference();
                captureOnNextUpdate = false;
            }
            if (manualMode)
                return;
            if (DetectChanges())
                Apply();
        }

        public void ApplyNow()
        {
            if (active)
                Apply();
        }

        public void SetMaxVerticesFromGroup()
        {
            if (group != null)
                GetSettings().maxVerticesPerSegment = 2 * group.GetMaxVerticesPerSegment();
        }

        public bool DetectChanges()
        {
            if (!active)
                return false;
            float d = CameraDistance();
            distanceChanged = RelativeChange(d, lastDistance) >= changeThreshold;
            if (distanceChanged)
                lastDistance = d;
            float s = transform.lossyScale.y;
            scaleChanged = RelativeChange(s, lastScale) >= changeThreshold;
            if (scaleChanged)
                lastScale = s;
            tiltChanged = false;
            if (!Mathf.Approximately(GetSettings().tiltWeight, 0f))
            {
                Quaternion rotation = transform.rotation;
                float a = Quaternion.Angle(rotation, lastRotation) / kDegreesPerUnitChange;
                tiltChanged = a >= changeThreshold / 2f;
                if (tiltChanged)
                    lastRotation = rotation;
            }
            return screenChanged || distanceChanged || orthographicSizeChanged || scaleChanged || rotationEventChanged ||
                   tiltChanged;
        }

        /// The response to the product of the anti-aliasing terms: linear up to 1, flattening
        /// towards the limit.
        public static float AntialiasingCurve(float p)
        {
            if (p <= 1f)
                return p;
            if (p < kCurveLimit)
                return p - p * p / kCurveDivisor;
            return kCurveLimit;
        }

        public static float DensityCurve(float p)
        {
            return p >= 1f ? p : Mathf.Pow(p, kThinningPower);
        }

        public void Apply()
        {
            if (Mathf.Approximately(referenceScale, 0f))
                CaptureReference();
            if (group == null || group.GetMembers().Count == 0)
            {
                group = GetComponent<ShapeGroup>();
                if (group == null)
                    return;
                group.Rebuild();
            }
            DensitySettings tuning = GetSettings();
            Camera cam = GetCamera();
            ShapeCameraWatcher own = GetWatcher();
            bool orthographic = cam != null && cam.orthographic;
            float scale = Mathf.Abs(transform.lossyScale.y);
            float screenHeight = ShapeCameraWatcher.GetScreenSize().y;
            float distance = CameraDistance();

            if (scaleChanged)
                antialiasingScaleTerm = 1f / Mathf.Pow(scale / referenceScale, tuning.antialiasingExponent);
            if (screenChanged && own != null)
                antialiasingScreenTerm = own.referenceScreenHeight / screenHeight;
            if (distanceChanged)
                antialiasingDistanceTerm = orthographic ? 1f : distance / referenceDistance;
            if (orthographicSizeChanged && own != null && cam != null)
                antialiasingOrthographicTerm = cam.orthographicSize / own.referenceOrthographicSize;
            float product = antialiasingScaleTerm * antialiasingScreenTerm * antialiasingDistanceTerm *
                            antialiasingOrthographicTerm;
            float tilt = 0f;
            if (!Mathf.Approximately(tuning.tiltWeight, 0f) && cam != null)
            {
                float cross = Vector3.Cross(cam.transform.forward, transform.forward).magnitude;
                tilt = Mathf.Lerp(0f, tuning.tiltWeight, Mathf.Pow(cross, kTiltPower));
            }
            float factor = Mathf.Pow(AntialiasingCurve(product) + tilt, tuning.antialiasingExponent);
            if (debugText != null && !showDensityDebug)
                debugText.text = factor.ToString(kFactorFormat);
            GroupMemberOps.SetAntialiasingWidth(group.GetMembers(), factor, true, !tuning.adjustDensity);

            if (tuning.adjustDensity)
            {
                if (scaleChanged)
                    densityScaleTerm = 1f / Mathf.Pow(referenceScale / scale, tuning.densityExponent);
                if (screenChanged && own != null)
                    densityScreenTerm = screenHeight / own.referenceScreenHeight;
                if (distanceChanged)
                    densityDistanceTerm = orthographic ? 1f : Mathf.Pow(referenceDistance / distance, tuning.densityExponent);
                if (orthographicSizeChanged && own != null && cam != null)
                    densityOrthographicTerm = orthographic ? own.referenceOrthographicSize / cam.orthographicSize : 1f;
                float density = DensityCurve(densityScaleTerm * densityScreenTerm * densityDistanceTerm * densityOrthographicTerm);
                if (debugText != null && showDensityDebug)
                    debugText.text = "scale " + densityScaleTerm.ToString(kFactorFormat) + "\nscreen " +
                                     densityScreenTerm.ToString(kFactorFormat) + "\ndistance " +
                                     densityDistanceTerm.ToString(kFactorFormat) + "\northographic " +
                                     densityOrthographicTerm.ToString(kFactorFormat);
                GroupMemberOps.ScaleVerticesPerSegment(group.GetMembers(), density, tuning.maxVerticesPerSegment);
            }
            group.RequestRefresh();
            screenChanged = orthographicSizeChanged = rotationEventChanged = false;
        }
    }
}
