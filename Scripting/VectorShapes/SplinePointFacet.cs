// One control point of a shape as the spline interface sees it; the index is kept as given and
// wrapped by the shape's getters.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class SplinePointFacet : ISplinePoint
    {
        public VectorShape shape;
        public int index;

        public SplinePointFacet(VectorShape shape, int index)
        {
            this.shape = shape;
            this.index = index;
        }

        public int GetIndex()
        {
            return index;
        }

        public Vector3 GetWorldPosition()
        {
            return shape.GetPointWorldPosition(index);
        }

        public void SetWorldPosition(Vector3 position)
        {
            shape.SetPointWorldPosition(index, position);
        }

        public Vector3 GetInCtrlWorldPosition()
        {
            return shape.GetInCtrlWorldPosition(index);
        }

        public void SetInCtrlWorldPosition(Vector3 position)
        {
            shape.SetInCtrlWorldPosition(index, position);
        }

        public Vector3 GetOutCtrlWorldPosition()
        {
            return shape.GetOutCtrlWorldPosition(index);
        }

        public void SetOutCtrlWorldPosition(Vector3 position)
        {
            shape.SetOutCtrlWorldPosition(index, position);
        }

        public Vector3 GetPosition()
        {
            return shape.GetPointPosition(index);
        }

        public void SetPosition(Vector3 position)
        {
            shape.SetPointPosition(index, position);
        }

        public Vector3 GetInCtrl()
        {
            return shape.GetInCtrl(index);
        }

        public void SetInCtrl(Vector3 handle)
        {
            shape.SetInCtrl(index, handle);
        }

        public Vector3 GetOutCtrl()
        {
            return shape.GetOutCtrl(index);
        }

        public void SetOutCtrl(Vector3 handle)
        {
            shape.SetOutCtrl(index, handle);
        }

        public bool GetNatural()
        {
            return shape.GetNatural(index);
        }

        public void SetNatural(bool natural)
        {
            shape.SetNatural(index, natural);
        }
    }
}
