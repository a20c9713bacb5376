// The deformation of one magnet's influence and the write-back of a point record: a point takes
// the average of what its magnets propose.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class MagnetDeformUtility
    {
        /// Writes the average of the influences' results to the control point; a record without
        /// influences has no average and is left alone.
        public static void ApplyToSpline(MagnetPointRecord record)
        {
            if (record == null || record.influences == null || record.influences.Length == 0)
                return;
            ISpline spline = record.GetSpline();
            if (spline == null)
                return;
            Vector3 position = Vector3.zero, inHandle = Vector3.zero, outHandle = Vector3.zero;
            int count = 0;
            foreach (MagnetInfluence influence in record.influences)
            {
                if (influence == null)
                    continue;
                position += influence.resultPosition;
                inHandle += influence.resultInHandle;
                outHandle += influence.resultOutHandle;
                ++count;
            }
            if (count == 0)
                return;
            ISplinePoint point = spline.GetPoint(record.pointIndex);
            point.SetWorldPosition(position / count);
            point.SetInCtrlWorldPosition(inHandle / count);
            point.SetOutCtrlWorldPosition(outHandle / count);
        }

        /// The part t of the magnet's turn since its capture.
        public static Quaternion GetRotationDelta(ShapeMagnet magnet, float t)
        {
            return Quaternion.Slerp(magnet.restRotation, magnet.transform.rotation, t) * Quaternion.Inverse(magnet.restRotation);
        }

        /// The magnet's proposal for the record: its captured vectors turned, moved by move and
        /// scaled by the scale change, each at its weight, back in world space.
        public static void DeformInfluence(ShapeMagnet magnet, MagnetPointRecord record, Vector3 move, Vector3 scaleChange)
        {
            MagnetInfluence influence = record.GetInfluence(magnet);
            if (influence == null)
                return;
            influence.workPosition = influence.restPosition;
            influence.workInHandle = influence.restInHandle;
            influence.workOutHandle = influence.restOutHandle;
            record.Deform(magnet, move, scaleChange);
            influence.resultPosition = influence.workPosition + magnet.restCenter;
            influence.resultInHandle = influence.workInHandle + magnet.restCenter;
            influence.resultOutHandle = influence.workOutHandle + magnet.restCenter;
        }
    }
}
