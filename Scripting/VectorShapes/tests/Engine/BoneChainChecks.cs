// Joint angle limits, the bone chain rig and the chain's solver, on chains of transforms built
// in the xy plane.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class BoneChainChecks : EngineChecks
    {
        static readonly Vector3 kX = new Vector3(1f, 0f, 0f);
        static readonly Vector3 kY = new Vector3(0f, 1f, 0f);
        const float kTolerance = 1e-4f;

        /// Joints nested one below the other at the world positions, the first at the root.
        List<Transform> MakeJoints(string name, params Vector3[] positions)
        {
            var joints = new List<Transform>();
            Transform parent = null;
            for (int i = 0; i < positions.Length; ++i)
            {
                Transform joint = (parent == null ? Make(name + i) : new GameObject(name + i)).transform;
                joint.position = positions[i];
                if (parent != null)
                    joint.parent = parent;
                joints.Add(joint);
                parent = joint;
            }
            return joints;
        }

        BoneChain MakeChain(string name, Vector3 targetPosition, params Vector3[] positions)
        {
            Transform target = Make(name + "Target").transform;
            target.position = targetPosition;
            return new BoneChain(MakeJoints(name, positions), target, true);
        }

        static bool IsFinite(Quaternion q)
        {
            return !(float.IsNaN(q.x) || float.IsNaN(q.y) || float.IsNaN(q.z) || float.IsNaN(q.w) ||
                     float.IsInfinity(q.x) || float.IsInfinity(q.y) || float.IsInfinity(q.z) || float.IsInfinity(q.w));
        }

        // ---- Joint angle limits ----

        [EngineCheck]
        public void CounterClockwiseAnglesAndDirectionsUnderATurnedParent()
        {
            Near(270f, JointAngleLimits.CounterClockwiseAngle(kX, new Vector3(0f, -1f, 0f)), 1e-3f, "(1,0,0) to (0,-1,0)");
            Near(90f, JointAngleLimits.CounterClockwiseAngle(kX, kY), 1e-3f, "(1,0,0) to (0,1,0)");
            Near(270f, BoneChainRig.CounterClockwiseAngle(kX, new Vector3(0f, -1f, 0f)), 1e-3f, "the rig's angle is the same");

            List<Transform> joints = MakeJoints("Turned", Vector3.zero, kX);
            joints[0].rotation = Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 1f));
            var limits = joints[1].gameObject.AddComponent<JointAngleLimits>();
            Near(kY, limits.GetDirectionAtAngle(0f), 1e-5f, "0 degrees under a parent turned 90");
            Near(new Vector3(-1f, 0f, 0f), limits.GetDirectionAtAngle(90f), 1e-5f, "90 degrees under a parent turned 90");
        }

        [EngineCheck]
        public void TheDefaultArcLeavesOutTheQuarterAroundXAndEqualLimitsAllowAll()
        {
            var limits = Make("Limits").AddComponent<JointAngleLimits>();
            Near(270f, limits.GetLimitRange(), 1e-3f, "the default arc");
            Assert.IsFalse(limits.IsWithinLimits(kX), "(1,0,0) is outside the defaults");
            Assert.IsTrue(limits.IsWithinLimits(new Vector3(-1f, 0f, 0f)), "(-1,0,0) is inside the defaults");

            limits.minAngle = limits.maxAngle = 30f;
            Near(360f, limits.GetLimitRange(), 1e-3f, "equal limits span a whole turn");
            foreach (Vector3 direction in new[] { kX, kY, new Vector3(-1f, -1f, 0f), new Vector3(0.3f, -1f, 0f) })
                Assert.IsTrue(limits.IsWithinLimits(direction), "within equal limits: " + Show(direction));
        }

        [EngineCheck]
        public void TheSharedValueKeepsTheLastPositiveOne()
        {
            var first = Make("SharedA").AddComponent<JointAngleLimits>();
            var second = Make("SharedB").AddComponent<JointAngleLimits>();
            first.SetSharedValue(7);
            second.SetSharedValue(0);
            Assert.AreEqual(0, second.sharedValue, "the instance keeps what it was given");
            Assert.AreEqual(7, second.GetSharedValue(), "a later read gives the last positive value");
            Assert.AreEqual(7, first.GetSharedValue(), "on every instance");
        }

        // ---- The rig ----

        /// A rig on a chain of three joints along x, its end joint the last.
        BoneChainRig MakeRig(string name, out List<Transform> joints)
        {
            joints = MakeJoints(name, Vector3.zero, new Vector3(2f, 0f, 0f), new Vector3(4f, 0f, 0f));
            var rig = joints[0].gameObject.AddComponent<BoneChainRig>();
            rig.endJoint = joints[2].gameObject;
            return rig;
        }

        [EngineCheck]
        public void BuildingTwiceReusesTheEndPointContainerAndTarget()
        {
            List<Transform> joints;
            BoneChainRig rig = MakeRig("Rebuilt", out joints);
            rig.useJointLimits = true;
            rig.Build();
            GameObject container = GameObject.Find(BoneChainRig.kTargetsContainerName);
            try
            {
                Assert.IsNotNull(container, "the targets container exists");
                Assert.AreEqual(4, rig.chain.bones.Count, "three joints and the end point");
                Transform end = rig.chain.bones[3];
                Assert.AreEqual(BoneChain.kEndPointName, end.gameObject.name, "the end point's name");
                Near(new Vector3(6f, 0f, 0f), end.position, 1e-5f, "one bone beyond the last joint");
                Transform target = rig.chain.target;
                Assert.AreEqual(BoneChainRig.kTargetNamePrefix + "Rebuilt0", target.gameObject.name, "the target's name");
                Near(joints[2].position + new Vector3(2f, 0f, 0f), target.position, 1e-5f, "the target on the chain's end");
                Assert.IsTrue(target.GetComponent<ChainTargetHandle>().owner == rig, "the target's handle points at the rig");
                Near(6f, rig.chain.totalLength, 1e-5f, "the bone lengths are measured");
                var limits = joints[1].GetComponent<JointAngleLimits>();
                Assert.IsTrue(limits != null && limits.limitsEnabled, "joints get enabled limits");

                joints[1].localRotation = Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 1f));
                rig.Build();
                Assert.IsTrue(rig.chain.bones[3] == end, "the end point is found again");
                Assert.IsTrue(rig.chain.target == target, "the target is found again");
                Assert.IsTrue(GameObject.Find(BoneChainRig.kTargetsContainerName) == container, "one container");
                Assert.AreEqual(1, container.transform.childCount, "one target");
                Assert.AreEqual(1, joints[2].childCount, "one end point");
                Near(90f, limits.minAngle, 1e-3f, "the limits follow the turned bone");
                Near(90f, limits.maxAngle, 1e-3f, "both ends of the arc");
            }
            finally
            {
                if (container != null)
                    Object.Destroy(container);
            }
        }

        [EngineCheck]
        public void WithoutJointLimitsExistingOnesAreSwitchedOffAndNoneAreAdded()
        {
            List<Transform> joints;
            BoneChainRig rig = MakeRig("Unlimited", out joints);
            var existing = joints[1].gameObject.AddComponent<JointAngleLimits>();
            rig.limitTolerance = 10f;
            rig.Build();
            GameObject container = GameObject.Find(BoneChainRig.kTargetsContainerName);
            try
            {
                Assert.IsFalse(existing.limitsEnabled, "the existing limits are off");
                Near(-10f, existing.minAngle, 1e-3f, "widened below the bone's direction");
                Near(10f, existing.maxAngle, 1e-3f, "widened above it");
                Assert.IsTrue(joints[0].GetComponent<JointAngleLimits>() == null, "the root gets none");
                Assert.IsTrue(joints[2].GetComponent<JointAngleLimits>() == null, "the last joint gets none");
            }
            finally
            {
                if (container != null)
                    Object.Destroy(container);
            }
        }

        [EngineCheck]
        public void TheNextJointIsTheEndJointThenAMarkedChildThenTheLastChild()
        {
            Transform parent = Make("Parent").transform;
            Transform first = new GameObject("First").transform;
            Transform marked = new GameObject("Marked").transform;
            Transform skipped = new GameObject(BoneChainRig.kExcludedChildName).transform;
            Transform last = new GameObject("Last").transform;
            foreach (Transform child in new[] { first, marked, skipped, last })
                child.parent = parent;
            marked.gameObject.AddComponent<ChainJointMarker>();
            Assert.IsTrue(BoneChainRig.FindNextJoint(parent, first.gameObject) == first, "the end joint first");
            Assert.IsTrue(BoneChainRig.FindNextJoint(parent, null) == marked, "then the marked child");
            Object.DestroyImmediate(marked.GetComponent<ChainJointMarker>());
            Assert.IsTrue(BoneChainRig.FindNextJoint(parent, null) == last, "then the last child");
            last.gameObject.SetActive(false);
            Assert.IsTrue(BoneChainRig.FindNextJoint(parent, null) == marked, "inactive and excluded children are skipped");

            var single = Make("Single").AddComponent<BoneChainRig>();
            single.endJoint = single.gameObject;
            List<Transform> one = single.CollectJoints(new List<Transform>());
            Assert.AreEqual(1, single.ExtendChain(one).Count, "one joint gets no end point");
        }

        [EngineCheck]
        public IEnumerator WithoutSolvingEveryFrameTheChainFollowsOnlyAMovedTarget()
        {
            List<Transform> joints;
            BoneChainRig rig = MakeRig("Follow", out joints);
            rig.Build();
            GameObject container = GameObject.Find(BoneChainRig.kTargetsContainerName);
            rig.solveEveryFrame = false;
            rig.active = true;
            Transform target = rig.chain.target;
            target.position = new Vector3(3f, 3f, 0f);
            yield return null;
            Near(target.position, rig.chain.bones[3].position, 1e-3f, "solved in the first frame");
            // Straightened by hand while the target rests: not solved again.
            foreach (Transform joint in rig.chain.bones)
                joint.rotation = Quaternion.identity;
            yield return null;
            Near(new Vector3(6f, 0f, 0f), rig.chain.bones[3].position, 1e-3f, "a resting target solves nothing");
            target.position = new Vector3(1f, 4f, 0f);
            yield return null;
            Near(target.position, rig.chain.bones[3].position, 1e-3f, "a moved target is followed");
            Object.Destroy(container);
        }

        [EngineCheck]
        public void BoneGizmosDrawFiveLinesPerBoneInTheColourOfTheState()
        {
            List<Transform> joints;
            BoneChainRig rig = MakeRig("Gizmos", out joints);
            rig.chain = new BoneChain(joints, null, true);
            try
            {
                GizmoRecorder idle = GizmoRecorder.Install();
                rig.DrawBoneGizmos();
                Assert.AreEqual(10, idle.Count(Color.gray), "two bones, grey while inactive");
                rig.active = true;
                GizmoRecorder shown = GizmoRecorder.Install();
                rig.DrawBoneGizmos();
                Assert.AreEqual(10, shown.Count(rig.gizmoColor), "in the gizmo colour while active");
                Near(joints[0].position, shown.lines[0][0], 1e-5f, "the first line starts at the root");
                Near(joints[1].position, shown.lines[0][1], 1e-5f, "and ends at the next joint");
            }
            finally
            {
                GizmoRecorder.Restore();
            }
        }

        // ---- The solver ----

        [EngineCheck]
        public void OneBoneDoesNothingAndATargetOutOfReachStraightensTheChain()
        {
            BoneChain single = MakeChain("Single", new Vector3(5f, 5f, 0f), Vector3.zero);
            Assert.AreEqual(0, single.Solve(false), "one bone: no iteration");
            Assert.IsTrue(Quaternion.Angle(single.bones[0].rotation, Quaternion.identity) < 1e-3f, "one bone is not turned");

            BoneChain chain = MakeChain("Reach", new Vector3(0f, 3f, 0f), Vector3.zero, kX, new Vector3(1f, 1f, 0f));
            Assert.AreEqual(0, chain.Solve(false), "out of reach: no iteration");
            Near(2f, chain.totalLength, 1e-5f, "two segments of length 1");
            Near(kY, chain.bones[1].position, 1e-4f, "the middle joint on the line to the target");
            Near(new Vector3(0f, 2f, 0f), chain.bones[2].position, 1e-4f, "the tip on the line to the target");
        }

        [EngineCheck]
        public void ATargetOnTheTipRunsNoIterationAndAReachableOneIsMet()
        {
            BoneChain onTip = MakeChain("OnTip", new Vector3(2f, 0f, 0f), Vector3.zero, kX, new Vector3(2f, 0f, 0f));
            Assert.AreEqual(0, onTip.Solve(false), "a target on the tip");

            Vector3 goal = new Vector3(0.5f, 1.2f, 0f);
            BoneChain chain = MakeChain("Reachable", goal, Vector3.zero, kX, new Vector3(2f, 0f, 0f), new Vector3(3f, 0f, 0f));
            int iterations = chain.Solve(false);
            Assert.IsTrue(iterations >= 1 && iterations <= BoneChain.kMaxIterations, "iterations: " + iterations);
            Near(goal, chain.bones[3].position, kTolerance, "the tip meets the target after " + iterations + " iterations");
            for (int i = 0; i < 3; ++i)
                Near(1f, Vector3.Distance(chain.bones[i].position, chain.bones[i + 1].position), 1e-4f, "bone " + i + " keeps its length");
        }

        [EngineCheck]
        public void TheBendFlagMirrorsTheFirstJointToItsSide()
        {
            foreach (bool clockwise in new[] { false, true })
            {
                // The middle joint starts on the side the flag does not choose.
                Vector3 middle = clockwise ? new Vector3(1f, 1f, 0f) : new Vector3(1f, -1f, 0f);
                BoneChain chain = MakeChain("Bend" + clockwise, new Vector3(2f, 0f, 0f), Vector3.zero, middle, new Vector3(2f, 0.2f, 0f));
                chain.Solve(clockwise);
                float side = JointAngleLimits.CounterClockwiseAngle(chain.target.position, chain.bones[1].position);
                if (clockwise)
                    Assert.IsTrue(side >= 180f, "clockwise of the line to the target: " + side);
                else
                    Assert.IsTrue(side > 0f && side < 180f, "counter-clockwise of the line to the target: " + side);
            }
            Vector3 kept = BoneChain.KeepBendSide(Vector3.zero, new Vector3(1f, 1f, 0f), new Vector3(2f, 0f, 0f), false);
            Near(new Vector3(1f, 1f, 0f), kept, 1e-5f, "a joint on the chosen side stays");
            Vector3 mirrored = BoneChain.KeepBendSide(Vector3.zero, new Vector3(1f, -1f, 0f), new Vector3(2f, 0f, 0f), false);
            Near(new Vector3(1f, 1f, 0f), mirrored, 1e-5f, "a joint on the other side is mirrored");
        }

        [EngineCheck]
        public IEnumerator HalfSpeedAtATimeStepOfTwoHundredthsEasesATenthOfTheWay()
        {
            float savedScale = Time.timeScale;
            yield return null;
            Time.timeScale = 0.02f * savedScale / Time.deltaTime;
            yield return null;
            try
            {
                Near(0.02f, Time.deltaTime, 1e-4f, "the frame's time step");
                BoneChain chain = MakeChain("Eased", Vector3.zero, Vector3.zero, kX);
                chain.rotationSpeed = 0.5f;
                Transform bone = chain.bones[0];
                chain.SetBoneRotation(bone, Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 1f)), true);
                Near(9f, bone.eulerAngles.z, 1e-2f, "a tenth of 90 degrees");
                chain.SetBoneRotation(bone, Quaternion.AngleAxis(90f, new Vector3(0f, 0f, 1f)), false);
                Near(90f, bone.eulerAngles.z, 1e-2f, "unless the turn is not eased");

                chain.planar = false;
                bone.rotation = Quaternion.identity;
                Quaternion full = Quaternion.Euler(30f, 40f, 50f);
                chain.SetBoneRotation(bone, full, true);
                Assert.IsTrue(Quaternion.Angle(full, bone.rotation) < 0.01f, "a chain that is not planar turns fully and never eases");
            }
            finally
            {
                Time.timeScale = savedScale;
            }
        }

        [EngineCheck]
        public void CoincidentBonesGiveNoRotationThatIsNotANumber()
        {
            BoneChain chain = MakeChain("Coincident", new Vector3(0.5f, 0.5f, 0f), Vector3.zero, Vector3.zero, kX, kX);
            chain.Solve(false);
            foreach (Transform bone in chain.bones)
            {
                Assert.IsTrue(IsFinite(bone.rotation), "a finite rotation of " + bone.name);
                Assert.IsFalse(float.IsNaN(bone.position.x) || float.IsNaN(bone.position.y), "a finite position of " + bone.name);
            }
        }

        [EngineCheck]
        public void ALimitedJointIsTurnedBackToItsArcOnlyWhileItsLimitsAreOn()
        {
            foreach (bool enabled in new[] { true, false })
            {
                BoneChain chain = MakeChain("Limited" + enabled, new Vector3(0f, 3f, 0f), Vector3.zero, kX, new Vector3(2f, 0f, 0f));
                var limits = chain.bones[0].gameObject.AddComponent<JointAngleLimits>();
                limits.minAngle = -20f;
                limits.maxAngle = 20f;
                limits.limitsEnabled = enabled;
                chain.Solve(false);
                float angle = JointAngleLimits.CounterClockwiseAngle(kX, chain.bones[1].position - chain.bones[0].position);
                if (enabled)
                    Near(20f, angle, 0.05f, "turned back to the nearer end of the arc");
                else
                    Near(90f, angle, 0.05f, "pointing at the target when the limits are off");
            }
        }

        [EngineCheck]
        public void TheBoneBeforeTheEndPointTakesTheTargetsRotation()
        {
            BoneChain chain = MakeChain("Tip", new Vector3(0f, 5f, 0f), Vector3.zero, kX, new Vector3(2f, 0f, 0f));
            chain.bones[2].gameObject.name = BoneChain.kEndPointName;
            chain.target.rotation = Quaternion.AngleAxis(45f, new Vector3(0f, 0f, 1f));
            chain.matchTargetRotation = true;
            chain.Solve(false);
            Near(45f, chain.bones[1].eulerAngles.z, 0.05f, "the bone before the end point");
        }
    }
}
