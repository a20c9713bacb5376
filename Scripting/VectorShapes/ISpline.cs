// The shape-independent interface through which the importer, the groups, the merge helpers and
// the deformers read and edit one spline shape. The order of the operations is part of the
// contract.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface ISpline
    {
        Rect GetBounds();
        Color GetFillColor1();
        void SetFillColor1(Color color);
        bool GetForceFillFringe();
        void SetForceFillFringe(bool value);
        float GetSplineFactor();
        /// Clamped to [0, 1]; NaN is stored unchanged.
        void SetSplineFactor(float factor);
        bool GetRebuildTriangles();
        void SetRebuildTriangles(bool value);
        bool GetSkipUvAssignment();
        void SetSkipUvAssignment(bool value);
        /// The shape's own value; the style is not consulted.
        Color GetOutlineColor1();
        void SetOutlineColor1(Color color);
        SplineFillType GetFillType();
        void SetFillType(SplineFillType type);
        ISplineFill GetFill();
        void SetFill(ISplineFill fill);
        ISplineOutline GetOutline();
        void SetOutline(ISplineOutline outline);
        ISplineFill GetExtraFill();
        void SetExtraFill(ISplineFill fill);
        /// The shape's own outline width; the style is not consulted.
        float GetOutlineScale();
        void SetOutlineScale(float scale);
        SplineOutlineType GetOutlineType();
        void SetOutlineType(SplineOutlineType type);
        GameObject GetGameObject();
        Object GetOwner();
        /// Equal for two objects exactly when they wrap the same shape.
        long GetShapeId();
        bool GetMagnetChanged();
        void SetMagnetChanged(bool value);
        /// Full rebuild; an object whose shape is gone destroys itself instead.
        void Refresh(bool unused);
        void RefreshMesh(bool updateNormals, bool updatePhysics);
        void RefreshMeshWithOptions(bool full, bool updateNormals, bool updatePhysics, bool quick);
        int GetVerticesPerSegment();
        void SetVerticesPerSegment(int n);
        int MergeWithPrevious(int index, float maxDistance, bool log);
        bool IsClockwise();
        void ReverseWinding();
        bool GetGroupRefreshFlag();
        void SetGroupRefreshFlag(bool value);
        int GetPointCount();
        void ClearPoints();
        void RemovePoint(int index);
        void RemovePointObject(ISplinePoint point);
        ISplinePoint AddSmoothPoint(int index, Vector3 position, Vector3 outCtrl);
        ISplinePoint AddPoint(int index, Vector3 position, Vector3 inCtrl, Vector3 outCtrl, float width, bool natural);
        ISplinePoint AddSmoothPointWorld(int index, Vector3 worldPosition, Vector3 outCtrl);
        ISplinePoint GetPoint(int index);
        VectorShape GetShape();
        void SetShape(VectorShape shape);
        Mesh GetMesh();
        bool GetVertexCountFlag();
        void SetVertexCountFlag(bool value);
        float GetAuxiliarySize();
        void SetAuxiliarySize(float size);
        int GetKind();
    }
}
