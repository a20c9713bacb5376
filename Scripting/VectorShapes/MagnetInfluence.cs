// One magnet's hold on one control point: where the point and its two handle points were when
// the magnet captured them (relative to the magnet's rest pivot), their weights, scratch vectors
// of a deformation and where the magnet wants them now (world space).
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class MagnetInfluence : ScriptableObject
    {
        public ShapeMagnet magnet;
        public Vector3 workPosition;
        public Vector3 workInHandle;
        public Vector3 workOutHandle;
        public Vector3 restPosition;
        public Vector3 restInHandle;
        public Vector3 restOutHandle;
        public Vector3 resultPosition;
        public Vector3 resultInHandle;
        public Vector3 resultOutHandle;
        public float inHandleWeight;
        public float outHandleWeight;
        public float positionWeight;

        /// An influence of the magnet on a point at position with its handle points, captured
        /// relative to the pivot; its weights are 0 until set.
        public static MagnetInfluence Create(ShapeMagnet magnet, Vector3 position, Vector3 inHandle, Vector3 outHandle, Vector3 pivot)
        {
            var influence = CreateInstance<MagnetInfluence>();
            influence.magnet = magnet;
            influence.resultPosition = position;
            influence.resultInHandle = inHandle;
            influence.resultOutHandle = outHandle;
            influence.restPosition = influence.workPosition = position - pivot;
            influence.restInHandle = influence.workInHandle = inHandle - pivot;
            influence.restOutHandle = influence.workOutHandle = outHandle - pivot;
            return influence;
        }
    }
}
