// Placed on the first joint of a chain of transforms down to a chosen last joint: Build makes
// the bone chain of that hierarchy, an end point one bone beyond the last joint, a target at
// the chain's end and the joints' angle limits; then the chain follows the target whenever it
// moves (in every frame by default). In the editor the chain is solved and drawn as bone gizmos.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class BoneChainRig : MonoBehaviour
    {
        /// The object below which every rig keeps its target.
        public const string kTargetsContainerName = "BoneChainTargets";
        /// A rig's target is named this followed by the rig's object name.
        public const string kTargetNamePrefix = "BoneChainTarget_";
        /// A child of this name is never taken as a joint.
        public const string kExcludedChildName = "BoneChainSkip";
        const float kArrowAngle = 20f;

        public BoneChain chain = new BoneChain();
        public GameObject endJoint;
        /// The chain is solved only when set.
        public bool active;
        public bool solveEveryFrame = true;
        public bool drawGizmos = true;
        public bool chainFlag = true;
        public bool extendChain = true;
        public Vector3 lastTargetPosition;
        public Quaternion lastTargetRotation = new Quaternion(0f, 0f, 0f, 0f);
        /// Build gives joints without limits their limits; also every joint's limitsEnabled.
        public bool useJointLimits;
        /// Degrees by which each joint's arc is widened on both sides.
        public float limitTolerance;
        /// Passed to the chain's solver: the first joint bends clockwise of the line to the target.
        public bool solverFlag = true;
        public float arrowSize = 15f;
        public Color gizmoColor = new Color(0f, 1f, 1f, 1f);

        void Update()
        {
            if (Application.isPlaying)
                SolveIfTargetMoved();
        }

        void OnDrawGizmos()
        {
            if (Application.isPlaying)
                return;
            SolveIfTargetMoved();
            if (drawGizmos)
                DrawBoneGizmos();
        }

        public static float CounterClockwiseAngle(Vector3 a, Vector3 b)
        {
            return JointAngleLimits.CounterClockwiseAngle(a, b);
        }

        public bool HasTarget()
        {
            return chain != null && chain.target != null;
        }

        public void AddJoint(Transform joint)
        {
            if (!chain.bones.Contains(joint))
                chain.bones.Add(joint);
        }

        public void Build()
        {
            if (endJoint == null)
                return;
            List<Transform> joints = CollectJoints(new List<Transform>());
            if (extendChain)
                joints = ExtendChain(joints);
            GameObject container = GameObject.Find(kTargetsContainerName);
            if (container == null)
                container = new GameObject(kTargetsContainerName);
            chain = new BoneChain(joints, container.transform, chainFlag);
            chain.MeasureLengths();
            GameObject targetObject = CreateTarget(container, joints[joints.Count - 1].gameObject,
                                                   string.Concat(kTargetNamePrefix, gameObject.name));
            chain.target = targetObject.transform;
            ApplyJointLimits(chain);
        }

        /// Adds an end point one bone beyond the last joint, in the last bone's direction.
        public List<Transform> ExtendChain(List<Transform> joints)
        {
            if (joints.Count < 2)
                return joints;
            Transform last = joints[joints.Count - 1];
            Transform previous = joints[joints.Count - 2];
            Transform end = last.Find(BoneChain.kEndPointName);
            if (end == null)
                end = new GameObject(BoneChain.kEndPointName).transform;
            end.position = last.position + (last.position - previous.position);
            end.gameObject.name = BoneChain.kEndPointName;
            end.parent = last;
            joints.Add(end);
            return joints;
        }

        /// Limits on every joint but the end point, each arc closed on the bone's current direction
        /// and widened by the tolerance.
        public void ApplyJointLimits(BoneChain boneChain)
        {
            foreach (Transform joint in boneChain.bones)
            {
                if (joint == null || string.Equals(joint.gameObject.name, BoneChain.kEndPointName, StringComparison.Ordinal))
                    continue;
                var limits = joint.GetComponent<JointAngleLimits>();
                if (limits == null && !useJointLimits)
                    continue;
                if (limits == null)
                    limits = joint.gameObject.AddComponent<JointAngleLimits>();
                limits.limitsEnabled = useJointLimits;
                Transform next = FindNextJoint(joint, endJoint) ?? boneChain.target;
                Vector3 direction = next.position - joint.position;
                limits.restAngle = limits.GetLocalAngle(direction);
                limits.SetMinFromDirection(direction);
                limits.SetMaxFromDirection(direction);
                limits.minAngle -= limitTolerance;
                limits.maxAngle += limitTolerance;
            }
        }

        public List<Transform> CollectJoints(List<Transform> joints)
        {
            joints.Add(transform);
            return CollectJointsFrom(joints, transform);
        }

        public List<Transform> CollectJointsFrom(List<Transform> joints, Transform from)
        {
            Transform current = from;
            while (true)
            {
                Transform next = FindNextJoint(current, endJoint);
                if (next == null)
                    return joints;
                joints.Add(next);
                if (endJoint != null && next == endJoint.transform)
                    return joints;
                current = next;
            }
        }

        /// Among the active children not named to be skipped: the end joint's transform, else the
        /// last marked child, else the last child; null when none qualifies.
        public static Transform FindNextJoint(Transform joint, GameObject end)
        {
            Transform marked = null;
            Transform last = null;
            for (int i = 0; i < joint.childCount; ++i)
            {
                Transform child = joint.GetChild(i);
                if (!child.gameObject.activeInHierarchy ||
                    string.Equals(child.gameObject.name, kExcludedChildName, StringComparison.Ordinal))
                    continue;
                if (end != null && child == end.transform)
                    return child;
                if (child.GetComponent<ChainJointMarker>() != null)
                    marked = child;
                last = child;
            }
            return marked ?? last;
        }

        /// The first marked child's object, else the last child's; null without children.
        public static GameObject FindMarkedChild(Transform joint)
        {
            Transform last = null;
            for (int i = 0; i < joint.childCount; ++i)
            {
                Transform child = joint.GetChild(i);
                if (child.GetComponent<ChainJointMarker>() != null)
                    return child.gameObject;
                last = child;
            }
            return last != null ? last.gameObject : null;
        }

        /// The container's child of the name (made when missing) placed on the last joint, holding
        /// a target handle that points back at this rig.
        public GameObject CreateTarget(GameObject container, GameObject lastJoint, string targetName)
        {
            Transform holder = container.transform;
            Transform found = null;
            for (int i = 0; i < holder.childCount && found == null; ++i)
            {
                if (string.Equals(holder.GetChild(i).gameObject.name, targetName, StringComparison.Ordinal))
                    found = holder.GetChild(i);
            }
            GameObject made = found != null ? found.gameObject : new GameObject(targetName);
            made.transform.position = lastJoint.transform.position;
            made.transform.rotation = lastJoint.transform.rotation;
            made.transform.parent = holder;
            made.name = targetName;
            var handle = made.GetComponent<ChainTargetHandle>();
            if (handle == null)
                handle = made.AddComponent<ChainTargetHandle>();
            handle.owner = this;
            return made;
        }

        public void SolveIfTargetMoved()
        {
            if (!active || !HasTarget())
                return;
            Transform target = chain.target;
            Vector3 position = target.position;
            Quaternion rotation = target.rotation;
            bool moved = solveEveryFrame || !SameComponents(position, lastTargetPosition) ||
                         !SameComponents(rotation, lastTargetRotation);
            lastTargetPosition = position;
            lastTargetRotation = rotation;
            if (moved)
                chain.Solve(solverFlag);
        }

        static bool SameComponents(Vector3 a, Vector3 b)
        {
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }

        static bool SameComponents(Quaternion a, Quaternion b)
        {
            return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
        }

        /// Each bone as a line with an arrow head at its start, in the gizmo colour while active.
        public void DrawBoneGizmos()
        {
            if (chain == null || chain.bones == null)
                return;
            IGizmoLines sink = VectorShape.GetGizmoLines();
            List<Transform> joints = chain.bones;
            for (int i = 0; i + 1 < joints.Count; ++i)
            {
                if (joints[i] == null || joints[i + 1] == null)
                    continue;
                sink.SetColor(active ? gizmoColor : Color.gray);
                Vector3 a = joints[i].position;
                Vector3 b = joints[i + 1].position;
                Vector3 d = b - a;
                Vector3 p1 = a + (Quaternion.Euler(0f, 0f, -kArrowAngle) * d).normalized * arrowSize;
                Vector3 p2 = a + (Quaternion.Euler(0f, 0f, kArrowAngle) * d).normalized * arrowSize;
                sink.DrawLine(a, b);
                sink.DrawLine(a, p1);
                sink.DrawLine(a, p2);
                sink.DrawLine(p1, b);
                sink.DrawLine(p2, b);
            }
        }
    }
}
