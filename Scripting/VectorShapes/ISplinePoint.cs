// One control point of a spline shape, addressed by index: getters wrap the index into the point
// range, setters use it as given.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public interface ISplinePoint
    {
        int GetIndex();
        Vector3 GetWorldPosition();
        void SetWorldPosition(Vector3 position);
        Vector3 GetInCtrlWorldPosition();
        void SetInCtrlWorldPosition(Vector3 position);
        Vector3 GetOutCtrlWorldPosition();
        void SetOutCtrlWorldPosition(Vector3 position);
        Vector3 GetPosition();
        void SetPosition(Vector3 position);
        Vector3 GetInCtrl();
        void SetInCtrl(Vector3 handle);
        Vector3 GetOutCtrl();
        void SetOutCtrl(Vector3 handle);
        bool GetNatural();
        void SetNatural(bool natural);
    }
}
