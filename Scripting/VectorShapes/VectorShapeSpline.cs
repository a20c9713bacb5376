// The spline interface over one shape component: an engine scriptable object holding the shape,
// its fill and outline facets and the state of its quick refreshes.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class VectorShapeSpline : ScriptableObject, ISpline
    {
        const string kMergedPoint = "Merged the closing point at ";
        const int kShapeKind = 1;

        public VectorShape shape;
        public ScriptableObject fill;
        public ScriptableObject outline;
        public ScriptableObject extraFill;
        public int normalCacheCursor;
        public bool magnetChanged;

        public void Initialize(VectorShape wrapped)
        {
            shape = wrapped;
            var fillFacet = CreateInstance<SplineFillFacet>();
            var outlineFacet = CreateInstance<SplineOutlineFacet>();
            fillFacet.shape = shape;
            outlineFacet.shape = shape;
            fill = fillFacet;
            outline = outlineFacet;
        }

        public bool IsVisible()
        {
            return shape.GetRendererEnabled();
        }

        public void SetVisible(bool visible)
        {
            shape.SetRendererEnabled(visible);
        }

        public SplineCornerMode GetOutlineCornerMode()
        {
            return SplineEnums.ToCornerMode(shape.GetOutlineCornerMode());
        }

        public void SetOutlineCornerMode(SplineCornerMode mode)
        {
            shape.SetOutlineCornerMode(SplineEnums.FromCornerMode(mode));
        }

        public int GetVertexCount()
        {
            return shape.GetVertexCount();
        }

        public void SetVertexCount(int count)
        {
            shape.SetVertexCount(count);
        }

        public SplinePointFacet CreatePoint(int index)
        {
            return new SplinePointFacet(shape, index);
        }

        static ScriptableObject AsFacet(object facet)
        {
            if (facet == null)
                return null;
            var stored = facet as ScriptableObject;
            if (stored == null)
                throw new InvalidCastException("a spline facet must be a scriptable object");
            return stored;
        }

        // ISpline, in its order.

        public Rect GetBounds()
        {
            return shape.GetBounds();
        }

        public Color GetFillColor1()
        {
            return shape.GetFillColor1();
        }

        public void SetFillColor1(Color color)
        {
            shape.SetFillColor1(color);
        }

        public bool GetForceFillFringe()
        {
            return shape.forceFillFringe;
        }

        public void SetForceFillFringe(bool value)
        {
            shape.forceFillFringe = value;
        }

        public float GetSplineFactor()
        {
            return shape.spline.splineFactor;
        }

        public void SetSplineFactor(float factor)
        {
            if (factor > 1f)
                factor = 1f;
            else if (factor < 0f)
                factor = 0f;
            shape.spline.splineFactor = factor;
        }

        public bool GetRebuildTriangles()
        {
            return shape.spline.rebuildTriangles;
        }

        public void SetRebuildTriangles(bool value)
        {
            shape.spline.rebuildTriangles = value;
        }

        public bool GetSkipUvAssignment()
        {
            return shape.skipUvAssignment;
        }

        public void SetSkipUvAssignment(bool value)
        {
            shape.skipUvAssignment = value;
        }

        public Color GetOutlineColor1()
        {
            return shape.outlineColor1;
        }

        public void SetOutlineColor1(Color color)
        {
            shape.SetOutlineColor1(color);
        }

        public SplineFillType GetFillType()
        {
            return SplineEnums.ToFillType(shape.GetFillType());
        }

        public void SetFillType(SplineFillType type)
        {
            shape.SetFillType(SplineEnums.FromFillType(type));
        }

        public ISplineFill GetFill()
        {
            return (ISplineFill)(object)fill;
        }

        public void SetFill(ISplineFill value)
        {
            fill = AsFacet(value);
        }

        public ISplineOutline GetOutline()
        {
            return (ISplineOutline)(object)outline;
        }

        public void SetOutline(ISplineOutline value)
        {
            outline = AsFacet(value);
        }

        public ISplineFill GetExtraFill()
        {
            return (ISplineFill)(object)extraFill;
        }

        public void SetExtraFill(ISplineFill value)
        {
            extraFill = AsFacet(value);
        }

        public float GetOutlineScale()
        {
            return shape.outlineWidth;
        }

        public void SetOutlineScale(float scale)
        {
            shape.SetOutlineWidth(scale);
        }

        public SplineOutlineType GetOutlineType()
        {
            return SplineEnums.ToOutlineType(shape.GetOutlineType());
        }

        public void SetOutlineType(SplineOutlineType type)
        {
            shape.SetOutlineType(SplineEnums.FromOutlineType(type));
        }

        public GameObject GetGameObject()
        {
            return shape.gameObject;
        }

        public OrvelEngine.Object GetOwner()
        {
            return shape;
        }

        public long GetShapeId()
        {
            return shape.GetHashCode();
        }

        public bool GetMagnetChanged()
        {
            return magnetChanged;
        }

        public void SetMagnetChanged(bool value)
        {
            magnetChanged = value;
        }

        public void Refresh(bool unused)
        {
            if (shape == null)
            {
                SceneUtility.DestroyObject(this);
                return;
            }
            shape.RefreshMeshWith(true, true, true);
        }

        public void RefreshMesh(bool updateNormals, bool updatePhysics)
        {
            RefreshMeshWithOptions(true, updateNormals, updatePhysics, false);
        }

        public void RefreshMeshWithOptions(bool full, bool updateNormals, bool updatePhysics, bool quick)
        {
            if (shape == null)
                return;
            shape.flattenPoints = false;
            shape.separateCoincidentPoints = !quick;
            if (!quick)
            {
                shape.RefreshMeshWith(true, true, true);
                return;
            }
            normalCacheCursor = MeshQuickRefresh.Refresh(shape, shape.spline.rebuildTriangles, updateNormals, updatePhysics,
                                                         normalCacheCursor, MeshQuickRefresh.kHalf);
        }

        /// 0 for a shape without points, which has no segments.
        public int GetVerticesPerSegment()
        {
            int vertices = GetVertexCount();
            int points = GetPointCount();
            return points > 0 ? vertices / points : 0;
        }

        public void SetVerticesPerSegment(int n)
        {
            int points = GetPointCount();
            SetVertexCount(n <= 0 ? points : n * points);
        }

        /// Joins point index with the one before it (index 0 with the last) when they lie closer
        /// than maxDistance; only index 0 and below are merged.
        public int MergeWithPrevious(int index, float maxDistance, bool log)
        {
            if (index > 0)
                return index + 1;
            // The point before index 0 is the last one; the facets get indices inside the range,
            // since the setters and the removal do not wrap.
            int count = GetPointCount();
            if (count == 0)
                return index + 1;
            ISplinePoint previous = GetPoint(Wrapped(index - 1, count));
            ISplinePoint current = GetPoint(Wrapped(index, count));
            float d = (previous.GetWorldPosition() - current.GetWorldPosition()).magnitude;
            if (!(d < maxDistance))
                return index + 1;
            if (log)
                Debug.Log(kMergedPoint + previous.GetWorldPosition());
            current.SetNatural(false);
            current.SetInCtrlWorldPosition(previous.GetWorldPosition());
            RemovePointObject(previous);
            return index;
        }

        static int Wrapped(int index, int count)
        {
            return ((index % count) + count) % count;
        }

        public bool IsClockwise()
        {
            return shape.IsClockwise();
        }

        public void ReverseWinding()
        {
            shape.ReverseWinding();
        }

        public bool GetGroupRefreshFlag()
        {
            return shape.groupRefreshFlag;
        }

        public void SetGroupRefreshFlag(bool value)
        {
            if (shape != null)
                shape.groupRefreshFlag = value;
        }

        public int GetPointCount()
        {
            return shape.spline.points.Length;
        }

        public void ClearPoints()
        {
            shape.spline.points = new ShapeSplinePoint[0];
        }

        public void RemovePoint(int index)
        {
            shape.RemovePoint(index);
        }

        public void RemovePointObject(ISplinePoint point)
        {
            shape.RemovePoint(point.GetIndex());
        }

        public ISplinePoint AddSmoothPoint(int index, Vector3 position, Vector3 outCtrl)
        {
            shape.AddSmoothPoint(index, position, outCtrl);
            return CreatePoint(index);
        }

        public ISplinePoint AddPoint(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural)
        {
            shape.AddPoint(index, position, inCtrl, outCtrl, width, natural);
            return CreatePoint(index);
        }

        public ISplinePoint AddSmoothPointWorld(int index, Vector3 worldPosition, Vector3 outCtrl)
        {
            shape.AddSmoothPointWorld(index, worldPosition, outCtrl);
            return CreatePoint(index);
        }

        public ISplinePoint GetPoint(int index)
        {
            return CreatePoint(index);
        }

        public VectorShape GetShape()
        {
            return shape;
        }

        public void SetShape(VectorShape replacement)
        {
            shape = replacement;
        }

        public Mesh GetMesh()
        {
            return shape.GetComponent<MeshFilter>().sharedMesh;
        }

        public bool GetVertexCountFlag()
        {
            return shape.GetOptimizeVertices();
        }

        public void SetVertexCountFlag(bool value)
        {
            shape.SetOptimizeVertices(value);
        }

        public float GetAuxiliarySize()
        {
            return shape.GetOptimizeAngle();
        }

        public void SetAuxiliarySize(float size)
        {
            shape.SetOptimizeAngle(size);
        }

        public int GetKind()
        {
            return kShapeKind;
        }
    }
}
