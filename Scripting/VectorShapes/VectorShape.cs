// The component that turns one shape spline into a filled, outlined, optionally textured and
// anti-aliased mesh. It sits beside a mesh filter and a mesh renderer (adding both when they are
// missing), owns its spline, holds every visual and physics setting of the shape (optionally
// taken from a shared style) and rebuilds its mesh on request. This file holds the data, the
// shared state and the life cycle; the operations, settings, geometry helpers, rendering
// services and the mesh build are in the other VectorShape*.cs files.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape : MonoBehaviour, IVectorShape
    {
        public const int kOutlineNone = (int)SplineOutlineType.None;
        public const int kOutlineClosed = (int)SplineOutlineType.Closed;
        /// The closing segment carries no outline.
        public const int kOutlineOpen = (int)SplineOutlineType.Open;
        public const int kFillNone = (int)SplineFillType.None;
        public const int kFillSolid = (int)SplineFillType.Solid;
        public const int kFillGradient = (int)SplineFillType.Gradient;
        /// Filled down to below the lowest point; the shape is open.
        public const int kFillLandscape = (int)SplineFillType.Landscape;
        public const int kTextureNowhere = 0;
        public const int kTextureOnFill = 1;
        public const int kTextureOnOutline = 2;
        public const int kCornerMitered = (int)SplineCornerMode.Mitered;
        public const int kShadeNone = 0;
        public const int kShadeEven = 1;
        public const int kPhysicsNone = 0;
        public const int kPhysicsBoxes = 1;

        // The orthographic size the default spline is made for when there is no main camera: the
        // engine camera's own default.
        const float kFallbackOrthographicSize = 5f;
        const float kStartupJitterMin = 0.001f;
        const float kStartupJitterMax = 0.01f;
        // sin and cos of 45 degrees: the halves of a quarter turn.
        const float kHalfQuarterTurn = 0.70710677f;

        public PhysicMaterial physicsMaterial;
        public PhysicsMaterial2D physicsMaterial2D;
        public BoxCollider[] boxColliders;
        public VectorShapeStyle style;
        public ShapeSpline spline;
        public List<int> movedPointIndices;
        public ShapeCameraWatcher cameraWatcher;
        public int outlineType = 1;
        public Color outlineColor1 = new Color(0f, 0f, 0f, 1f);
        public Color outlineColor2 = new Color(0f, 0f, 0f, 1f);
        public float outlineWidth = 1f;
        public float outlineTextureLength = 10f;
        public int outlineColorMode;
        public float outlineOffset;
        public int outlineCornerMode;
        public int fillType = 1;
        public float landscapeDepth = 10f;
        public Color fillColor1 = new Color(0.6f, 0.6f, 0.6f, 1f);
        public Color fillColor2 = new Color(0.4f, 0.4f, 0.4f, 1f);
        public int texture1Mode;
        public int texture2Mode;
        public Vector2 gradientOffset = new Vector2(-5f, 5f);
        public float gradientAngle;
        public float gradientScale = 0.1f;
        public Vector2 texture1Offset = new Vector2(-5f, -5f);
        public float texture1Angle;
        public float texture1Scale = 0.1f;
        public Vector2 texture2Offset = new Vector2(5f, 5f);
        public float texture2Angle;
        public float texture2Scale = 0.1f;
        public int shadeType;
        public Color shadeColor1 = new Color(0.75f, 0.75f, 0.75f, 1f);
        public Color shadeColor2 = new Color(0.25f, 0.25f, 0.25f, 1f);
        public float shadeAngle = 180f;
        public float shadeOffset = 0.5f;
        public float shadeSize = 10f;
        public float shadeSoftness = 10f;
        public int physicsType;
        public bool physicsInEditor;
        public bool physicsConvex;
        public int verticesPerSegment;
        public int vertexCount = 64;
        public int optimizedVertexCount = 64;
        public int physicsVertexCount = 32;
        public bool physicsFollowsVertexCount;
        public float physicsDepth = 100f;
        public float physicsOffset;
        public float physicsThickness = 1f;
        public int builtBoxCount;
        public float antialiasingWidth = 0.5f;
        public float landscapeOutlineUp = 1f;
        public float miterLimit = 3f;
        public bool optimizeVertices;
        public float optimizeAngle = 5f;
        public int gridMode;
        public float gridSize = 5f;
        public Color gridColor = new Color(1f, 1f, 1f, 0.2f);
        public bool showGrid = true;
        public int gridMargin = 2;
        public bool overrideGradient;
        public bool overrideTextures;
        public bool overrideShade;
        public bool overrideAntialiasing;
        public bool overrideVertexCount;
        public bool overridePhysicsVertexCount;
        public bool hideHandleGizmos;
        public bool flattenPoints = true;
        public bool separateCoincidentPoints = true;
        public bool groupRefreshFlag;
        public bool skipUvAssignment;
        public bool startupCoroutine;
        public float startupRefreshInterval = 0.15f;
        public bool startupRefreshJitter = true;
        public bool fringeMaterialMode;
        public bool vertexCountCapped;
        public bool flipTriangles;
        /// Adds the fill's fringe even where the outline covers the edge, without flipping anything.
        /// The spline interface's force-fill-fringe flag: kept apart from flipTriangles, which also
        /// reverses the triangle list and so draws the fill over the outline of a shape that asks
        /// only for the fringe (the shapes' material writes no depth: the list order is the order
        /// of drawing).
        public bool forceFillFringe;
        public float coincidentPointOffset = 0.01f;
        public bool physicsIsTrigger;
        public bool compensateScale;

        public static bool showOutlineGizmos = true;
        public static bool showMappingGizmos = true;
        public static readonly Quaternion perpendicularRotation = new Quaternion(0f, 0f, kHalfQuarterTurn, kHalfQuarterTurn);
        public static readonly Color opaqueWhite = new Color(1f, 1f, 1f, 1f);
        public static readonly Color transparentWhite = new Color(1f, 1f, 1f, 0f);
        public static readonly Vector3 fillFringeDepthOffset = new Vector3(0f, 0f, -0.001f);
        public static readonly Vector3 outlineEdgeDepthOffset = new Vector3(0f, 0f, -0.001f);
        public static readonly Vector3 outlineFringeDepthOffset = new Vector3(0f, 0f, -0.001f);
        static ScriptableObject triangulator;

        // Life cycle.

        void Awake()
        {
            if (cameraWatcher != null)
                return;
            Camera main = Camera.main;
            if (main == null)
            {
                Debug.LogWarning(ShapeTexts.kNoMainCamera);
                return;
            }
            cameraWatcher = ShapeCameraWatcher.OnCamera(main);
        }

        void Start()
        {
            // A shape loaded without points starts, like a new one, from the default ring.
            if (spline == null || spline.points == null || spline.points.Length == 0)
                ResetSpline();
            movedPointIndices = new List<int>();
            InitializeMesh();
            if (startupCoroutine)
                StartCoroutine(StartupRoutine());
        }

        /// Refreshes the mesh again and again, waiting startupRefreshInterval seconds (plus a small
        /// random jitter when startupRefreshJitter is set) before each refresh.
        public IEnumerator StartupRoutine()
        {
            while (true)
            {
                float wait = startupRefreshInterval;
                if (startupRefreshJitter)
                    wait += Random.Range(kStartupJitterMin, kStartupJitterMax);
                yield return new WaitForSeconds(wait);
                RefreshMesh();
            }
        }

        // Component services that need no renderer.

        public int GetVerticesPerSegment()
        {
            return verticesPerSegment;
        }

        public void SetVerticesPerSegment(int n)
        {
            verticesPerSegment = n;
            SetVertexCount((int)Mathf.Max(1f, (float)n * GetPointCount()));
        }

        public BoxCollider[] GetBoxColliders()
        {
            return boxColliders;
        }

        public void SetBoxColliders(BoxCollider[] colliders)
        {
            boxColliders = colliders;
        }

        public static IPolygonTriangulator GetTriangulator()
        {
            if (triangulator == null)
                triangulator = ScriptableObject.CreateInstance<PolygonTriangulator>();
            return (IPolygonTriangulator)triangulator;
        }

        /// The object must implement IPolygonTriangulator.
        public static void SetTriangulator(ScriptableObject replacement)
        {
            triangulator = replacement;
        }

        /// Scales the point positions about the pivot; the handles keep their length.
        public void ScalePoints(Vector3 pivot, float factor)
        {
            for (int i = 0; i < GetPointCount(); ++i)
                SetPointPosition(i, (GetPointPosition(i) - pivot) * factor + pivot);
        }

        public void ScaleHandles(float factor)
        {
            for (int i = 0; i < GetPointCount(); ++i)
                SetPointHandles(i, GetPointPosition(i), GetInCtrl(i) * factor, GetOutCtrl(i) * factor);
        }

        /// Moves the local origin to the middle of the curve while the shape stays where it is.
        public void CenterPivot()
        {
            Vector3 middle = GetMiddle();
            for (int i = 0; i < GetPointCount(); ++i)
                SetPointPosition(i, GetPointPosition(i) - middle);
            Vector3 position = transform.position;
            transform.position = position + (transform.TransformPoint(middle) - position);
        }

        /// Gathers the box colliders of the children named with the box-child tag, in child order,
        /// into a new array of the physics vertex count's length.
        public void CollectBoxColliders()
        {
            boxColliders = new BoxCollider[GetPhysicsVertexCount()];
            int next = 0;
            Transform own = transform;
            for (int i = 0; i < own.childCount; ++i)
            {
                Transform child = own.GetChild(i);
                if (!child.gameObject.name.StartsWith(ShapeTexts.kBoxChildTag, System.StringComparison.Ordinal))
                    continue;
                BoxCollider box = child.GetComponent<BoxCollider>();
                if (box == null)
                    continue;
                if (next >= boxColliders.Length)
                {
                    Debug.Log(ShapeTexts.kBoxCollidersFull + child.gameObject.name);
                    continue;
                }
                boxColliders[next++] = box;
            }
        }
    }
}
