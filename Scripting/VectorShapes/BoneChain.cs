// A chain of bones from root to tip reaching for a target. A target within reach is met by
// forward and backward reaching passes (at most 20, until the tip is within 0.0001); one out of
// reach gets the bones turned straight at it. Planar chains turn about z only, optionally eased,
// and a bend rule keeps the first joint on one side of the root-to-target line. A bone whose
// joint limits are on is turned back to the nearer end of its arc after each turn.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class BoneChain
    {
        /// The name of the end point a rig adds beyond the last joint; a last transform of this name
        /// makes the bone before it the tip.
        public const string kEndPointName = "BoneChainEnd";
        public const int kMaxIterations = 20;
        public const float kReachTolerance = 0.0001f;
        /// Points closer than this are taken as one: the solver keeps them instead of dividing by
        /// their distance.
        const float kCoincidentDistance = 1e-6f;
        const float kEaseRate = 10f;
        const float kHalfTurn = 180f;
        const float kFullTurn = 360f;
        static readonly Vector3 kZAxis = new Vector3(0f, 0f, 1f);

        public List<Transform> bones = new List<Transform>();
        public Transform target;
        /// Segment i runs from bone i to bone i + 1.
        public float[] lengths;
        /// Bones turn about z only, and may be eased.
        public bool planar = true;
        /// After solving, the tip takes the target's rotation.
        public bool matchTargetRotation;
        /// Below 1 the planar turns are eased.
        public float rotationSpeed = 1f;
        public float totalLength;
        public bool lengthsReady;

        public BoneChain()
        {
        }

        public BoneChain(List<Transform> bones, Transform target, bool planar)
        {
            this.bones = bones;
            this.target = target;
            this.planar = planar;
        }

        /// Measures the segments once.
        public void MeasureLengths()
        {
            if (lengthsReady)
                return;
            int n = bones.Count;
            lengths = new float[n];
            totalLength = 0f;
            for (int i = 0; i < n - 1; ++i)
            {
                lengths[i] = Vector3.Distance(bones[i].position, bones[i + 1].position);
                totalLength += lengths[i];
            }
            lengthsReady = true;
        }

        public void DrawLines(Color colour)
        {
            for (int i = 0; i + 1 < bones.Count; ++i)
            {
                if (bones[i] != null && bones[i + 1] != null)
                    Debug.DrawLine(bones[i].position, bones[i + 1].position, colour);
            }
        }

        public bool IsTargetOutOfReach()
        {
            return totalLength < Vector3.Distance(bones[0].position, target.position);
        }

        bool Complete()
        {
            if (bones == null || target == null)
                return false;
            foreach (Transform bone in bones)
            {
                if (bone == null)
                    return false;
            }
            return true;
        }

        /// Turns the bones toward the target; b keeps the first joint clockwise of the root-to-target
        /// line when set, counter-clockwise otherwise. The number of reaching iterations it ran.
        public int Solve(bool bendClockwise)
        {
            if (bones == null || bones.Count < 2 || !Complete())
                return 0;
            int n = bones.Count;
            MeasureLengths();
            if (IsTargetOutOfReach())
            {
                for (int j = 0; j < n - 1; ++j)
                {
                    Vector3 from = bones[j + 1].position - bones[j].position;
                    Vector3 to = target.position - bones[j].position;
                    if (Distinct(from) && Distinct(to))
                        ApplyRotation(bones[j], TurnBetween(from, to), true);
                    CheckLimits(j, true, true);
                }
                if (matchTargetRotation)
                    AlignTip();
                return 0;
            }
            Vector3 root = bones[0].position;
            var p = new Vector3[n];
            for (int i = 0; i < n; ++i)
                p[i] = bones[i].position;
            float d = Vector3.Distance(p[n - 1], target.position);
            int iterations = 0;
            while (d > kReachTolerance && iterations < kMaxIterations)
            {
                ForwardPass(p);
                BackwardPass(p, root, bendClockwise);
                d = Vector3.Distance(p[n - 1], target.position);
                ++iterations;
            }
            return iterations;
        }

        static bool Distinct(Vector3 v)
        {
            return v.sqrMagnitude > kCoincidentDistance * kCoincidentDistance;
        }

        /// p[i] moved along toward p[next] so that their distance is the segment's length; kept
        /// where the two coincide.
        void Reach(Vector3[] p, int moved, int fixedPoint, int segment)
        {
            Vector3 span = p[moved] - p[fixedPoint];
            float distance = span.magnitude;
            if (!(distance > kCoincidentDistance))
                return;
            float lambda = lengths[segment] / distance;
            p[moved] = (1f - lambda) * p[fixedPoint] + lambda * p[moved];
        }

        public void ForwardPass(Vector3[] p)
        {
            int n = p.Length;
            p[n - 1] = target.position;
            for (int i = n - 2; i >= 1; --i)
                Reach(p, i, i + 1, i);
        }

        public void BackwardPass(Vector3[] p, Vector3 root, bool bendClockwise)
        {
            int n = p.Length;
            p[0] = root;
            for (int i = 0; i < n - 1; ++i)
            {
                Reach(p, i + 1, i, i);
                if (i == 0)
                    p[1] = KeepBendSide(p[0], p[1], target.position, bendClockwise);
                ApplySegment(p, i);
            }
            if (matchTargetRotation)
                AlignTip();
        }

        /// Turns bone i so that bone i + 1 moves toward p[i + 1]; a limited bone is turned back
        /// without easing. p[i + 1] then follows the bone as turned, so that the reach is measured
        /// on the bones themselves, whatever a turn or a limit left of the working position.
        public void ApplySegment(Vector3[] p, int i)
        {
            Vector3 from = bones[i + 1].position - bones[i].position;
            Vector3 to = p[i + 1] - bones[i].position;
            if (Distinct(from) && Distinct(to))
                ApplyRotation(bones[i], TurnBetween(from, to), true);
            CheckLimits(i, false, false);
            RotateToLimit(p, i);
        }

        /// The working point of the next bone is where that bone now is.
        public void RotateToLimit(Vector3[] p, int i)
        {
            p[i + 1] = bones[i + 1].position;
        }

        /// The tip (the bone before a rig's end point, else the last bone) takes the target's rotation.
        public void AlignTip()
        {
            int n = bones.Count;
            int tip = string.Equals(bones[n - 1].name, kEndPointName, StringComparison.Ordinal) ? n - 2 : n - 1;
            SetBoneRotation(bones[tip], target.rotation, true);
            CheckLimits(tip, true, false);
        }

        /// p1 mirrored across the line from p0 through t when it lies on the side the flag does
        /// not select.
        public static Vector3 KeepBendSide(Vector3 p0, Vector3 p1, Vector3 t, bool bendClockwise)
        {
            Vector3 v = p1 - p0;
            Vector3 w = t - p0;
            float angle = JointAngleLimits.CounterClockwiseAngle(w, v);
            if (!bendClockwise)
            {
                if (angle < kHalfTurn)
                    return p1;
                return p0 + Quaternion.AngleAxis(2f * (kFullTurn - angle), kZAxis) * v;
            }
            if (angle >= kHalfTurn)
                return p1;
            return p0 + Quaternion.AngleAxis(2f * angle, -kZAxis) * v;
        }

        /// When bone i has limits that are on and its direction left their arc, turns it to the
        /// nearer end (eased as the flags say for that end); whether it was turned. Limits that
        /// are off are not applied: the limits component says so of its own switch.
        bool CheckLimits(int i, bool easeToMin, bool easeToMax)
        {
            JointAngleLimits limits = bones[i].GetComponent<JointAngleLimits>();
            if (limits == null || !limits.limitsEnabled)
                return false;
            Vector3 current = limits.GetRestDirection();
            if (limits.IsWithinLimits(current))
                return false;
            Vector3 min = limits.GetMinDirection();
            Vector3 max = limits.GetMaxDirection();
            bool toMin = Vector3.Angle(current, min) <= Vector3.Angle(current, max);
            ApplyRotation(bones[i], TurnBetween(current, toMin ? min : max), toMin ? easeToMin : easeToMax);
            return true;
        }

        /// The shortest turn taking the direction from onto to. The engine's from-to rotation gives no
        /// turn at all below about 0.08 degrees, which would leave the tip some 1e-3 short of the
        /// target; this one is computed from the angle between the two and is exact down to zero.
        public static Quaternion TurnBetween(Vector3 from, Vector3 to)
        {
            Vector3 axis = Vector3.Cross(from, to);
            float sine = axis.magnitude;
            float cosine = Vector3.Dot(from, to);
            if (!(sine > kCoincidentDistance * kCoincidentDistance * from.magnitude * to.magnitude))
                return cosine >= 0f ? Quaternion.identity : Quaternion.FromToRotation(from, to);
            float degrees = (float)(Math.Atan2(sine, cosine) * (180.0 / Math.PI));
            return Quaternion.AngleAxis(degrees, axis / sine);
        }

        public void ApplyRotation(Transform bone, Quaternion rotation, bool ease)
        {
            SetBoneRotation(bone, rotation * bone.rotation, ease);
        }

        public void SetBoneRotation(Transform bone, Quaternion rotation, bool ease)
        {
            if (!planar)
            {
                bone.rotation = rotation;
                return;
            }
            if (ease && rotationSpeed < 1f)
                rotation = Quaternion.Slerp(bone.rotation, rotation, Time.deltaTime * rotationSpeed * kEaseRate);
            bone.eulerAngles = new Vector3(0f, 0f, rotation.eulerAngles.z);
        }
    }
}
