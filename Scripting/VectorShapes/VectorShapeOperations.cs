// The shape's curve queries and control-point edits. Per-point reads and handle, natural-flag and
// width edits wrap the index into the ring; the SetPoint... edits index the point array directly,
// so an index outside it fails before anything changes. Curve parameters in [0, 1] are scaled by
// the parameter range, which leaves out the closing segment of an open shape.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorShape
    {
        const int kMiddleSamples = 100;
        const int kBoundsSamples = 100;
        const int kLengthSamples = 128;
        const int kNearestSamples = 100;
        const float kNearestStartDistance = 1e11f;

        // The spline, replaced by the default one when there is none.
        ShapeSpline Spline
        {
            get
            {
                if (spline == null)
                    ResetSpline();
                return spline;
            }
        }

        ShapeSplinePoint WrappedPoint(int index)
        {
            return Spline.GetControlPoint(index);
        }

        Vector3 ToLocal(Vector3 worldPosition)
        {
            return transform.InverseTransformPoint(worldPosition);
        }

        Vector3 ToWorld(Vector3 localPosition)
        {
            return transform.TransformPoint(localPosition);
        }

        public bool IsOpen()
        {
            int fill = GetFillType();
            return (GetOutlineType() == kOutlineOpen && fill == kFillNone) || fill == kFillLandscape;
        }

        public float GetParameterRange()
        {
            int count = GetPointCount();
            return IsOpen() ? (float)(count - 1) / count : 1f;
        }

        public int GetLastPointIndex()
        {
            return GetPointCount() - 1;
        }

        // Curve queries.

        public Vector3 GetNormal(float t)
        {
            return Spline.GetCachedNormal(t * GetParameterRange());
        }

        public Vector3 GetNormalInterpolated(float t)
        {
            return Spline.GetCachedNormalInterpolated(t * GetParameterRange(), IsOpen());
        }

        public Vector3 GetNormalAtPoint(int index)
        {
            return Spline.GetCachedNormal((float)index / GetPointCount());
        }

        public Vector3 GetPosition(float t)
        {
            return Spline.GetPosition(t * GetParameterRange());
        }

        public Vector3 GetWorldPosition(float t)
        {
            return ToWorld(GetPosition(t));
        }

        public Vector3 GetMiddle()
        {
            return Spline.GetAveragePosition(kMiddleSamples);
        }

        public Rect GetBounds()
        {
            float range = GetParameterRange();
            Vector3 min = Spline.GetMinimum(kBoundsSamples, 0f, range);
            Vector3 max = Spline.GetMaximum(kBoundsSamples, 0f, range);
            return new Rect(min.x, min.y, max.x - min.x, max.y - min.y);
        }

        public float GetLength()
        {
            return Spline.GetLength(kLengthSamples, GetParameterRange());
        }

        /// The fraction i / steps whose sample, taken at that fraction of the parameter range,
        /// lies nearest to the position; the first sample wins a tie.
        public float GetNearestParameter(Vector3 localPosition, int steps)
        {
            float best = kNearestStartDistance;
            float result = 0f;
            float range = GetParameterRange();
            for (int i = 0; i < steps; ++i)
            {
                float t = (float)i / steps;
                float distance = (localPosition - Spline.GetPosition(t * range)).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    result = t;
                }
            }
            return result;
        }

        public float GetNearestParameterWorld(Vector3 worldPosition, int steps)
        {
            return GetNearestParameter(ToLocal(worldPosition), steps);
        }

        public Vector3 GetNearestPositionWorld(Vector3 worldPosition)
        {
            float t = Spline.GetNearestParameter(ToLocal(worldPosition), kNearestSamples);
            return ToWorld(Spline.GetPosition(t));
        }

        public int GetNearestPointIndexAt(float t)
        {
            return Spline.GetNearestPointIndex(t);
        }

        public int GetNearestPointIndex(Vector3 localPosition)
        {
            localPosition.z = 0f;
            ShapeSplinePoint[] points = Spline.points;
            float best = (localPosition - points[0].position).sqrMagnitude;
            int result = 0;
            for (int i = 1; i < points.Length; ++i)
            {
                float distance = (localPosition - points[i].position).sqrMagnitude;
                if (distance < best)
                {
                    best = distance;
                    result = i;
                }
            }
            return result;
        }

        /// The curve position nearest to the local position, evaluated at the very parameter the
        /// search measured (for an open shape, the fraction scaled by the parameter range).
        public Vector3 GetNearestPosition(Vector3 localPosition)
        {
            float t = GetNearestParameter(localPosition, kNearestSamples);
            return Spline.GetPosition(t * GetParameterRange());
        }

        // Handles.

        public void SetOutCtrlPosition(int index, Vector3 localPosition)
        {
            ShapeSplinePoint point = WrappedPoint(index);
            SetOutHandle(point, localPosition - point.position);
        }

        public void SetOutCtrl(int index, Vector3 handle)
        {
            SetOutHandle(WrappedPoint(index), handle);
        }

        public void SetOutCtrlWorldPosition(int index, Vector3 worldPosition)
        {
            SetOutCtrlWorldPosition(WrappedPoint(index), worldPosition);
        }

        // The forms of the handle, flag and position operations on a point object, for points
        // read for the shape that are not in its spline yet (the importer's sub-path).
        internal void SetOutCtrlWorldPosition(ShapeSplinePoint point, Vector3 worldPosition)
        {
            SetOutHandle(point, ToLocal(worldPosition) - point.position);
        }

        internal static void SetOutCtrl(ShapeSplinePoint point, Vector3 handle)
        {
            SetOutHandle(point, handle);
        }

        internal static void SetNatural(ShapeSplinePoint point, bool natural)
        {
            point.natural = natural;
            if (natural)
                point.outCtrl = -point.inCtrl;
        }

        internal Vector3 GetPointWorldPosition(ShapeSplinePoint point)
        {
            return ToWorld(point.position);
        }

        /// Appends the points to the spline in one piece (AddPoint at the end for each, in order).
        internal void AppendPoints(List<ShapeSplinePoint> added)
        {
            Spline.AppendPoints(added);
        }

        public void SetInCtrlPosition(int index, Vector3 localPosition)
        {
            ShapeSplinePoint point = WrappedPoint(index);
            SetInHandle(point, localPosition - point.position);
        }

        public void SetInCtrl(int index, Vector3 handle)
        {
            SetInHandle(WrappedPoint(index), handle);
        }

        public void SetInCtrlWorldPosition(int index, Vector3 worldPosition)
        {
            ShapeSplinePoint point = WrappedPoint(index);
            SetInHandle(point, ToLocal(worldPosition) - point.position);
        }

        static void SetOutHandle(ShapeSplinePoint point, Vector3 handle)
        {
            point.outCtrl = handle;
            if (point.natural)
                point.inCtrl = -point.outCtrl;
        }

        static void SetInHandle(ShapeSplinePoint point, Vector3 handle)
        {
            point.inCtrl = handle;
            if (point.natural)
                point.outCtrl = -point.inCtrl;
        }

        public Vector3 GetOutCtrlPosition(int index)
        {
            ShapeSplinePoint point = WrappedPoint(index);
            return point.position + point.outCtrl;
        }

        public Vector3 GetInCtrlPosition(int index)
        {
            ShapeSplinePoint point = WrappedPoint(index);
            return point.position + point.inCtrl;
        }

        public Vector3 GetOutCtrl(int index)
        {
            return WrappedPoint(index).outCtrl;
        }

        public Vector3 GetInCtrl(int index)
        {
            return WrappedPoint(index).inCtrl;
        }

        public Vector3 GetOutCtrlWorldPosition(int index)
        {
            return ToWorld(GetOutCtrlPosition(index));
        }

        public Vector3 GetInCtrlWorldPosition(int index)
        {
            return ToWorld(GetInCtrlPosition(index));
        }

        // Points.

        public Vector3 GetPointPosition(int index)
        {
            return WrappedPoint(index).position;
        }

        public int GetPointCount()
        {
            return Spline.points.Length;
        }

        public Vector3 GetPointWorldPosition(int index)
        {
            return ToWorld(GetPointPosition(index));
        }

        public void ClearPoints()
        {
            Spline.ClearPoints();
        }

        public void RemovePoint(int index)
        {
            Spline.RemovePoint(index);
        }

        public void RemovePointKeepShape(int index)
        {
            Spline.RemovePointKeepShape(index);
        }

        public void AddPoint(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            Spline.InsertPoint(index, position, inCtrl, outCtrl, width, natural);
        }

        public void AddSmoothPoint(int index, Vector3 position, Vector3 outCtrl)
        {
            Spline.InsertPoint(index, position, -outCtrl, outCtrl, 1f, true);
        }

        public void AddPointAuto(int index, Vector3 position)
        {
            if (GetPointCount() < 2)
            {
                Debug.Log(ShapeTexts.kAutoInsertNeedsTwoPoints);
                return;
            }
            Spline.InsertPointAuto(index, position);
        }

        public int AddPointAt(float t)
        {
            return Spline.InsertPointAt(t * GetParameterRange());
        }

        public void AddPointWorld(int index, Vector3 worldPosition, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            AddPoint(index, ToLocal(worldPosition), inCtrl, outCtrl, width, natural);
        }

        public void AddSmoothPointWorldWithWidth(int index, Vector3 worldPosition, Vector3 outCtrl, float width)
        {
            Spline.InsertPoint(index, ToLocal(worldPosition), -outCtrl, outCtrl, width, true);
        }

        public void AddSmoothPointWorld(int index, Vector3 worldPosition, Vector3 outCtrl)
        {
            Spline.InsertPoint(index, ToLocal(worldPosition), -outCtrl, outCtrl, 1f, true);
        }

        public void AddPointAutoWorld(int index, Vector3 worldPosition)
        {
            AddPointAuto(index, ToLocal(worldPosition));
        }

        public void SetPoint(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            ShapeSplinePoint point = Spline.points[index];
            point.position = position;
            point.inCtrl = inCtrl;
            point.outCtrl = outCtrl;
            point.width = width;
            point.natural = natural;
        }

        public void SetPointHandlesNatural(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl, bool natural)
        {
            ShapeSplinePoint point = Spline.points[index];
            point.position = position;
            point.inCtrl = inCtrl;
            point.outCtrl = outCtrl;
            point.natural = natural;
        }

        public void SetPointHandles(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl)
        {
            ShapeSplinePoint point = Spline.points[index];
            point.position = position;
            point.inCtrl = inCtrl;
            point.outCtrl = outCtrl;
        }

        public void SetSmoothPoint(int index, Vector3 position, Vector3 outCtrl)
        {
            SetPointHandlesNatural(index, position, -outCtrl, outCtrl, true);
        }

        public void SetPointPosition(int index, Vector3 position)
        {
            Spline.points[index].position = position;
        }

        public void SetPointWorld(int index, Vector3 worldPosition, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            SetPoint(index, ToLocal(worldPosition), inCtrl, outCtrl, width, natural);
        }

        public void SetPointHandlesWidthWorld(int index, Vector3 worldPosition, Vector3 inCtrl, Vector3 outCtrl, float width)
        {
            ShapeSplinePoint point = Spline.points[index];
            SetPoint(index, ToLocal(worldPosition), inCtrl, outCtrl, width, point.natural);
        }

        public void SetPointHandlesWorld(int index, Vector3 worldPosition, Vector3 inCtrl, Vector3 outCtrl)
        {
            SetPointHandles(index, ToLocal(worldPosition), inCtrl, outCtrl);
        }

        public void SetSmoothPointWorld(int index, Vector3 worldPosition, Vector3 outCtrl)
        {
            SetSmoothPoint(index, ToLocal(worldPosition), outCtrl);
        }

        public void SetPointWorldPosition(int index, Vector3 worldPosition)
        {
            SetPointPosition(index, ToLocal(worldPosition));
        }

        public bool GetNatural(int index)
        {
            return WrappedPoint(index).natural;
        }

        public void SetNatural(int index, bool natural)
        {
            SetNatural(WrappedPoint(index), natural);
        }

        public float GetOutlineWidthAt(float t)
        {
            return Spline.GetWidth(t) * GetOutlineWidth();
        }

        public float GetOutlineWidthAtPoint(int index)
        {
            return GetOutlineWidthAt((float)index / GetPointCount());
        }

        public float GetPointWidth(int index)
        {
            return WrappedPoint(index).width;
        }

        public void SetPointWidth(int index, float width)
        {
            WrappedPoint(index).width = width;
        }

        public void FlattenPoints()
        {
            Spline.FlattenToPlane();
        }

        /// The anti-aliasing width; the same along the whole curve.
        public float GetAntialiasingWidthAt(float t)
        {
            return GetAntialiasingWidth();
        }
    }
}
