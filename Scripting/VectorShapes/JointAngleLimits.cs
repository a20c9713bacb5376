// The arc of directions allowed to the bone that leaves a joint: two angles counter-clockwise in
// the xy plane from the x axis of the joint's parent. The bone chain turns a bone that left its
// arc back to the nearer end; the rig sets the arc from the bone's direction.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class JointAngleLimits : MonoBehaviour
    {
        static readonly Vector3 kXAxis = new Vector3(1f, 0f, 0f);
        static readonly Vector3 kZAxis = new Vector3(0f, 0f, 1f);
        const float kFullTurn = 360f;

        static int s_SharedValue;

        /// The chain applies the limits only when set.
        public bool limitsEnabled = true;
        public float minAngle = 45f;
        public float maxAngle = 315f;
        /// A value shared by every instance once a positive one was set.
        public int sharedValue;
        /// The bone's direction in the joint's own frame, recorded by the rig.
        public float restAngle;

        void Start()
        {
            ShareValue();
        }

        /// The angle from a to b counter-clockwise in the xy plane, in [0, 360].
        public static float CounterClockwiseAngle(Vector3 a, Vector3 b)
        {
            float angle = Vector3.Angle(a, b);
            return a.x * b.y < a.y * b.x ? kFullTurn - angle : angle;
        }

        Quaternion ParentRotation()
        {
            Transform parent = transform.parent;
            return parent != null ? parent.rotation : Quaternion.identity;
        }

        public Vector3 GetDirectionAtAngle(float angle)
        {
            return (Quaternion.AngleAxis(angle, kZAxis) * ParentRotation()) * kXAxis;
        }

        public Vector3 GetMinDirection()
        {
            return GetDirectionAtAngle(minAngle);
        }

        public Vector3 GetMaxDirection()
        {
            return GetDirectionAtAngle(maxAngle);
        }

        public void SetMinFromDirection(Vector3 direction)
        {
            minAngle = CounterClockwiseAngle(GetDirectionAtAngle(0f), direction);
        }

        public void SetMaxFromDirection(Vector3 direction)
        {
            maxAngle = CounterClockwiseAngle(GetDirectionAtAngle(0f), direction);
        }

        /// The bone's current direction: the joint's rotation turned on by the rest angle.
        public Vector3 GetRestDirection()
        {
            return (transform.rotation * Quaternion.AngleAxis(restAngle, kZAxis)) * kXAxis;
        }

        public float GetLocalAngle(Vector3 direction)
        {
            return CounterClockwiseAngle(kXAxis, Quaternion.Inverse(transform.rotation) * direction);
        }

        /// The arc's size; a whole turn when its ends meet.
        public float GetLimitRange()
        {
            float range = CounterClockwiseAngle(GetMinDirection(), GetMaxDirection());
            return Mathf.Approximately(range, 0f) ? kFullTurn : range;
        }

        /// Also true when an angle is not a number.
        public bool IsWithinLimits(Vector3 direction)
        {
            return !(CounterClockwiseAngle(GetMinDirection(), direction) > GetLimitRange());
        }

        public int GetSharedValue()
        {
            if (s_SharedValue > 0)
                sharedValue = s_SharedValue;
            return sharedValue;
        }

        public void SetSharedValue(int value)
        {
            if (value > 0)
                s_SharedValue = value;
            sharedValue = value;
        }

        public void ShareValue()
        {
            s_SharedValue = GetSharedValue();
        }
    }
}
