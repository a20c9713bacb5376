// The editor gizmos of a shape: its curve and handles, the frames of its gradient and textures,
// its shading direction and an optional snapping grid, all drawn as world-space lines. Nothing
// here changes the shape.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        public const int kGridOff = 0;
        public const int kGridWorld = 2;
        /// A grid spanning this many steps or more in x or y is not drawn.
        public const float kMaxGridSteps = 500f;
        const float kDegreesToRadians = 0.017453292f;
        const int kShadeCentreSamples = 10;
        const float kShadeGizmoLength = 4f;
        const int kCircleStepDegrees = 4;
        const int kFullTurnDegrees = 360;
        const int kFrameModeGizmo = 1;

        static readonly Color kGizmoWhite = new Color(1f, 1f, 1f, 1f);
        static readonly Color kGizmoRed = new Color(1f, 0f, 0f, 1f);
        static readonly Color kGizmoBlue = new Color(0f, 0f, 1f, 1f);
        static readonly Color kGizmoGreen = new Color(0f, 1f, 0f, 1f);
        static readonly Color kGizmoMagenta = new Color(1f, 0f, 1f, 1f);
        static readonly Color kGradientCircleTint = new Color(1f, 1f, 1f, 0.2f);
        static readonly Color kTextureFrameTint = new Color(1f, 1f, 1f, 0.5f);
        static readonly Vector3 kUp = new Vector3(0f, 1f, 0f);
        static readonly Vector3[] kFrameCorners = {
            new Vector3(0.5f, 0.5f, 0f), new Vector3(-0.5f, 0.5f, 0f), new Vector3(-0.5f, -0.5f, 0f), new Vector3(0.5f, -0.5f, 0f),
        };

        static IGizmoLines gizmoLines = new EngineGizmoLines();

        /// Null restores the engine's gizmos.
        public static void SetGizmoLines(IGizmoLines lines)
        {
            gizmoLines = lines ?? new EngineGizmoLines();
        }

        /// Where every drawer of the kit sends its gizmos.
        public static IGizmoLines GetGizmoLines()
        {
            return gizmoLines;
        }

        void OnDrawGizmos()
        {
            if (showOutlineGizmos)
                DrawOutlineGizmo();
            if (showGrid && gridMode != kGridOff)
                DrawGridGizmo();
            if (!showMappingGizmos)
                return;
            if (GetShadeType() != kShadeNone)
                DrawShadeGizmo();
            if (GetFillType() == kFillGradient)
                DrawGradientGizmo();
            if (GetTexture1Mode() == kFrameModeGizmo && GetFillType() != kFillNone)
                DrawTextureGizmo1();
            if (GetTexture2Mode() == kFrameModeGizmo && GetFillType() != kFillNone)
                DrawTextureGizmo2();
        }

        /// Rounds to the nearest multiple of step; a value halfway between two goes up, and so
        /// does one whose remainder is not a number.
        public static float SnapToGrid(float value, float step)
        {
            float r = ((value % step) + step) % step;
            if (r < step * 0.5f)
                return value - r;
            return value + (step - r);
        }

        public static Vector3 SnapPointToGrid(Vector3 point, float step)
        {
            return new Vector3(SnapToGrid(point.x, step), SnapToGrid(point.y, step), 0f);
        }

        static Color Tint(Color colour, Color tint)
        {
            return new Color(colour.r * tint.r, colour.g * tint.g, colour.b * tint.b, colour.a * tint.a);
        }

        static Vector3 FrameDirection(float degrees, float scale)
        {
            Vector2 turned = RotateVector(kUp, degrees * kDegreesToRadians) * (1f / scale);
            return new Vector3(turned.x, turned.y, 0f);
        }

        Vector3 World(Vector3 local)
        {
            return transform.TransformPoint(local);
        }

        public void DrawOutlineGizmo()
        {
            gizmoLines.SetColor(kGizmoWhite);
            Vector3 previous = GetPosition(0f);
            for (int i = 1; i <= GetVertexCount(); ++i)
            {
                Vector3 current = GetPosition(Mathf.Clamp01((float)i / GetVertexCount()));
                gizmoLines.DrawLine(World(previous), World(current));
                previous = current;
            }
            if (hideHandleGizmos)
                return;
            gizmoLines.SetColor(kGizmoRed);
            for (int i = 0; i < GetPointCount(); ++i)
            {
                gizmoLines.DrawLine(GetPointWorldPosition(i), GetInCtrlWorldPosition(i));
                gizmoLines.DrawLine(GetPointWorldPosition(i), GetOutCtrlWorldPosition(i));
            }
        }

        public void DrawShadeGizmo()
        {
            Vector3 centre = Spline.GetAveragePosition(kShadeCentreSamples);
            Vector2 turned = RotateVector(kUp, GetShadeAngle() * kDegreesToRadians) * (GetShadeSize() * kShadeGizmoLength);
            gizmoLines.SetColor(kGizmoBlue);
            gizmoLines.DrawLine(World(centre), World(centre + new Vector3(turned.x, turned.y, 0f)));
        }

        public void DrawGradientGizmo()
        {
            Vector2 offset = GetGradientOffset();
            Vector3 origin = new Vector3(offset.x, offset.y, 0f);
            float scale = GetGradientScale();
            gizmoLines.SetColor(kGizmoGreen);
            gizmoLines.DrawLine(World(origin), World(origin + FrameDirection(GetGradientAngle(), scale)));
            gizmoLines.SetColor(Tint(kGizmoGreen, kGradientCircleTint));
            Vector3 centre = World(origin);
            for (int a = kCircleStepDegrees; a <= kFullTurnDegrees; a += kCircleStepDegrees)
            {
                Vector3 p = centre + ScaleByLossyScale(FrameDirection(a - kCircleStepDegrees, scale));
                Vector3 q = centre + ScaleByLossyScale(FrameDirection(a, scale));
                gizmoLines.DrawLine(p, q);
            }
        }

        public void DrawTextureGizmo1()
        {
            DrawTextureFrame(GetTexture1Offset(), GetTexture1Angle(), GetTexture1Scale());
        }

        public void DrawTextureGizmo2()
        {
            DrawTextureFrame(GetTexture2Offset(), GetTexture2Angle(), GetTexture2Scale());
        }

        void DrawTextureFrame(Vector2 offset, float degrees, float scale)
        {
            Vector3 origin = new Vector3(offset.x, offset.y, 0f);
            gizmoLines.SetColor(kGizmoMagenta);
            gizmoLines.DrawLine(World(origin), World(origin + FrameDirection(degrees, scale)));
            gizmoLines.SetColor(Tint(kGizmoMagenta, kTextureFrameTint));
            for (int k = 0; k < kFrameCorners.Length; ++k)
                gizmoLines.DrawLine(FrameCorner(origin, kFrameCorners[k], degrees, scale),
                                    FrameCorner(origin, kFrameCorners[(k + 1) % kFrameCorners.Length], degrees, scale));
        }

        Vector3 FrameCorner(Vector3 origin, Vector3 corner, float degrees, float scale)
        {
            Vector2 turned = RotateVector(corner, degrees * kDegreesToRadians) / scale;
            return World(origin + new Vector3(turned.x, turned.y, 0f));
        }

        public void DrawGridGizmo()
        {
            Rect b = GetBounds();
            float s = gridSize;
            float m = gridMargin;
            gizmoLines.SetColor(gridColor);
            bool world = gridMode == kGridWorld;
            float x0, x1, y0, y1;
            if (world)
            {
                Vector3 lo = World(new Vector3(b.x, b.y, 0f));
                Vector3 hi = World(new Vector3(b.x + b.width, b.y + b.height, 0f));
                x0 = SnapToGrid(lo.x - s * m, s);
                x1 = SnapToGrid(hi.x + s * m, s);
                y0 = SnapToGrid(lo.y - s * m, s);
                y1 = SnapToGrid(hi.y + s * m, s);
            }
            else
            {
                x0 = SnapToGrid(b.x, s) - s * m;
                x1 = SnapToGrid(b.x + b.width, s) + s * m;
                y0 = SnapToGrid(b.y, s) - s * m;
                y1 = SnapToGrid(b.y + b.height, s) + s * m;
            }
            // A step that is not positive would never reach the far side.
            if (!(s > 0f) || !((x1 - x0) / s < kMaxGridSteps) || !((y1 - y0) / s < kMaxGridSteps))
                return;
            for (float x = x0; x < x1 + s * 0.5f; x += s)
                GridLine(new Vector3(x, y1, 0f), new Vector3(x, y0, 0f), world);
            for (float y = y0; y < y1 + s * 0.5f; y += s)
                GridLine(new Vector3(x1, y, 0f), new Vector3(x0, y, 0f), world);
        }

        void GridLine(Vector3 from, Vector3 to, bool world)
        {
            if (world)
                gizmoLines.DrawLine(from, to);
            else
                gizmoLines.DrawLine(World(from), World(to));
        }
    }
}
