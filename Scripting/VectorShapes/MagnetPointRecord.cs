// One control point captured by magnets: its spline and index, one influence per magnet acting
// on it and whether one of them was deformed since the point was last written. A point has one
// record however many spline objects wrap its shape: records are matched by the shape's identity.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class MagnetPointRecord : ScriptableObject
    {
        const string kTextStart = "Magnet point of shape ";
        const string kTextMiddle = ", point ";
        const string kTextEnd = "";

        public ScriptableObject splineObject;
        public MagnetInfluence[] influences = new MagnetInfluence[0];
        /// An influence was deformed; cleared once the record is written to its spline.
        public bool moved;
        public int pointIndex;

        /// The spline; a stored object that is not a spline raises an invalid-cast error.
        public ISpline GetSpline()
        {
            return splineObject == null ? null : (ISpline)(object)splineObject;
        }

        /// A spline that is not a scriptable object raises an invalid-cast error.
        public void SetSpline(ISpline spline)
        {
            splineObject = spline == null ? null : (ScriptableObject)spline;
        }

        public static void RemoveMagnetFromRecords(ShapeMagnet magnet, MagnetPointRecord[] records)
        {
            if (records == null)
                return;
            foreach (MagnetPointRecord record in records)
            {
                if (record != null)
                    record.RemoveInfluencesOf(magnet);
            }
        }

        public void RemoveInfluencesOf(ShapeMagnet magnet)
        {
            var kept = new List<MagnetInfluence>();
            foreach (MagnetInfluence influence in Influences())
            {
                if (influence != null && influence.magnet != magnet)
                    kept.Add(influence);
            }
            influences = kept.ToArray();
        }

        /// The influence replaces any earlier one of its magnet, at the end.
        public void AddInfluence(MagnetInfluence added)
        {
            var kept = new List<MagnetInfluence>();
            foreach (MagnetInfluence influence in Influences())
            {
                if (influence != null && influence.magnet != added.magnet)
                    kept.Add(influence);
            }
            kept.Add(added);
            influences = kept.ToArray();
        }

        public MagnetInfluence GetInfluence(ShapeMagnet magnet)
        {
            foreach (MagnetInfluence influence in Influences())
            {
                if (influence != null && influence.magnet == magnet)
                    return influence;
            }
            return null;
        }

        MagnetInfluence[] Influences()
        {
            return influences ?? new MagnetInfluence[0];
        }

        /// The capture of one control point by one magnet, at world positions: the point's record
        /// among every magnet's records (made when there is none) gets a new influence of the
        /// magnet with the weights, replacing the magnet's earlier one.
        public static MagnetPointRecord Attach(ShapeMagnet magnet, ISpline spline, int index, float positionWeight,
                                               float inHandleWeight, float outHandleWeight, Vector3 position,
                                               Vector3 inHandle, Vector3 outHandle, Vector3 pivot)
        {
            long shapeId = spline.GetShapeId();
            MagnetPointRecord record = null;
            foreach (MagnetPointRecord known in CollectRecords(null))
            {
                ISpline knownSpline = known.GetSpline();
                if (knownSpline != null && knownSpline.GetShapeId() == shapeId && known.pointIndex == index)
                {
                    record = known;
                    break;
                }
            }
            if (record == null)
                record = CreateInstance<MagnetPointRecord>();
            record.SetSpline(spline);
            record.pointIndex = index;
            record.RemoveInfluencesOf(magnet);
            MagnetInfluence influence = MagnetInfluence.Create(magnet, position, inHandle, outHandle, pivot);
            record.AddInfluence(influence);
            influence.positionWeight = positionWeight;
            influence.inHandleWeight = inHandleWeight;
            influence.outHandleWeight = outHandleWeight;
            return record;
        }

        /// Every distinct record that the scene's magnets hold, those of the owner group's magnets
        /// only when an owner is given, in the order first seen.
        public static List<MagnetPointRecord> CollectRecords(ShapeGroup owner)
        {
            var records = new List<MagnetPointRecord>();
            foreach (ShapeMagnet magnet in FindObjectsOfType(typeof(ShapeMagnet)))
            {
                if (owner != null && magnet.GetGroup() != owner)
                    continue;
                if (magnet.affectedPoints == null)
                    continue;
                foreach (MagnetPointRecord record in magnet.affectedPoints)
                {
                    if (record != null && !records.Contains(record))
                        records.Add(record);
                }
            }
            return records;
        }

        /// Each working vector turned about the rest pivot by the magnet's turn at its weight.
        public void RotateInfluence(ShapeMagnet magnet)
        {
            MagnetInfluence influence = GetInfluence(magnet);
            RotateVector(magnet, ref influence.workPosition, influence.positionWeight);
            RotateVector(magnet, ref influence.workInHandle, influence.inHandleWeight);
            RotateVector(magnet, ref influence.workOutHandle, influence.outHandleWeight);
        }

        public void TranslateInfluence(ShapeMagnet magnet, Vector3 move)
        {
            MagnetInfluence influence = GetInfluence(magnet);
            influence.workPosition += move * influence.positionWeight;
            influence.workInHandle += move * influence.inHandleWeight;
            influence.workOutHandle += move * influence.outHandleWeight;
        }

        public void ScaleInfluence(ShapeMagnet magnet, Vector3 scaleChange)
        {
            MagnetInfluence influence = GetInfluence(magnet);
            Vector3 one = new Vector3(1f, 1f, 1f);
            ScaleVector(ref influence.workPosition, one + scaleChange * influence.positionWeight);
            ScaleVector(ref influence.workInHandle, one + scaleChange * influence.inHandleWeight);
            ScaleVector(ref influence.workOutHandle, one + scaleChange * influence.outHandleWeight);
        }

        /// Marks the record moved, then turns, moves and scales the magnet's working vectors.
        public void Deform(ShapeMagnet magnet, Vector3 move, Vector3 scaleChange)
        {
            moved = true;
            RotateInfluence(magnet);
            TranslateInfluence(magnet, move);
            ScaleInfluence(magnet, scaleChange);
        }

        public static void RotateVector(ShapeMagnet magnet, ref Vector3 vector, float weight)
        {
            vector = MagnetDeformUtility.GetRotationDelta(magnet, weight) * vector;
        }

        public static void ScaleVector(ref Vector3 vector, Vector3 scale)
        {
            vector = new Vector3(vector.x * scale.x, vector.y * scale.y, vector.z * scale.z);
        }

        /// Every record loses every influence; then every magnet captures its points again.
        public static void ResetAll()
        {
            foreach (MagnetPointRecord record in CollectRecords(null))
                record.influences = new MagnetInfluence[0];
            foreach (ShapeMagnet magnet in FindObjectsOfType(typeof(ShapeMagnet)))
                magnet.Rebuild();
        }

        public override string ToString()
        {
            ISpline spline = GetSpline();
            long shapeId = spline != null ? spline.GetShapeId() : 0;
            return kTextStart + shapeId.ToString(System.Globalization.CultureInfo.InvariantCulture) + kTextMiddle +
                   pointIndex.ToString(System.Globalization.CultureInfo.InvariantCulture) + kTextEnd;
        }
    }
}
