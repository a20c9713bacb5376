// The skeleton character component: its file format and the reasons it refuses a file, the
// bones and images it builds, and its tracks (loop, hold, time scale, clearing, the setup pose,
// the enabled flag).
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace GameEngineTests
{
    public class SkeletonTests
    {
        const string File = "bone hip - 10 20 0\nbone arm hip 5 0 90   # raised\nslot body hip Body 40 60\n" +
                            "slot hand arm Hand 10 12 FF8000\nanimation wave 2\nkey arm 0 5 0 90\nkey arm 1 5 0 0\n" +
                            "animation nod 1\nkey hip 0 10 20 0\nkey hip 1 10 30 0\n";

        static SkeletonAnimator Make(string text)
        {
            Assert.IsTrue(EngineHost.CreateTextAsset("skeleton", text, false));
            TextAsset asset = null;
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(TextAsset)))
                if (found.name == "skeleton")
                    asset = (TextAsset)found;
            GameObject go = new GameObject("character");
            go.SetActive(false);
            SkeletonAnimator skeleton = go.AddComponent<SkeletonAnimator>();
            skeleton.skeletonFile = asset;
            skeleton.baseDepth = 7;
            go.SetActive(true);
            return skeleton;
        }

        static Transform Bone(string name)
        {
            return GameObject.Find(name).transform;
        }

        [Test]
        public void AFileThatIsNoSkeletonIsRefusedWithItsLine()
        {
            string[][] cases = {
                new[] {"", "no bones"},
                new[] {"bone a - 0 0", "line 1"},
                new[] {"bone a b 0 0 0", "parent bone b"},
                new[] {"bone a - 0 0 0\nbone a - 0 0 0", "named twice"},
                new[] {"bone a - 0 0 0\nslot s b Img 1 1", "slot's bone b"},
                new[] {"bone a - 0 0 0\nanimation x 0", "line 2"},
                new[] {"bone a - 0 0 0\nkey a 0 0 0 0", "before any animation"},
                new[] {"bone a - 0 0 0\nanimation x 1\nkey a 1 0 0 0\nkey a 0.5 0 0 0", "back in time"},
                new[] {"bone a - 0 0 nan", "line 1"},
                new[] {"bone a - 0 0 0\nwiggle a", "unknown statement wiggle"},
                new[] {"bone a - 0 0 0\nslot s a Img 1 1 F80", "line 2"},
                new[] {"bone a - 0 0 0\nslot s a Img 1 1 GG0000", "line 2"},
                new[] {"bone a - 0 0 0\nslot s a Img 1 1 at 0", "line 2"},
                new[] {"bone a - 0 0 0\nslot s a Img 1 1 FFFFFF at x 2", "line 2"},
            };
            foreach (string[] c in cases)
            {
                string error;
                Assert.IsNull(SkeletonData.Parse(c[0], out error), c[0]);
                Assert.IsTrue(error.Contains(c[1]), c[0] + ": " + error);
            }
            string ok;
            SkeletonData data = SkeletonData.Parse(File, out ok);
            Assert.IsNull(ok);
            Assert.AreEqual(2, data.bones.Count);
            Assert.AreEqual(2, data.animations.Count);
        }

        [Test]
        public void TheCharacterIsBuiltAsImagesOnBonesInTheSetupPose()
        {
            SkeletonAnimator skeleton = Make(File);
            Transform hip = Bone("hip"), arm = Bone("arm");
            Assert.AreEqual(skeleton.transform, hip.parent);
            Assert.AreEqual(hip, arm.parent);
            Assert.AreEqual(new Vector3(10f, 20f, 0f), hip.localPosition);
            Assert.AreNear(90f, arm.localEulerAngles.z, 1e-3);
            UIImageWidget body = GameObject.Find("body").GetComponent<UIImageWidget>();
            UIImageWidget hand = GameObject.Find("hand").GetComponent<UIImageWidget>();
            Assert.AreEqual("Body", body.imageName);
            Assert.AreEqual(new Vector3(10f, 12f, 1f), hand.transform.localScale);
            Assert.AreEqual(arm, hand.transform.parent);
            Assert.AreEqual(7, body.depth);
            Assert.AreEqual(8, hand.depth, "later slots on top");
            Assert.AreEqual(Color.white, body.color, "untinted");
            Assert.AreEqual(new Color(1f, 128f / 255f, 0f, 1f), hand.color);
        }

        [Test]
        public void AnImageAwayFromItsJointTurnsWithItsBoneAboutTheJoint()
        {
            // An arm hanging 30 below its shoulder; raising the bone by 90 degrees swings the hand
            // out to the side while the shoulder stays where it was.
            Make("bone body - 0 0 0\nbone arm body 40 50 0\nslot torso body Body 60 90\n" +
                 "slot limb arm Limb 20 60 F2A65A at 0 -30\nanimation raise 1\nkey arm 0 40 50 0\nkey arm 1 40 50 90\n");
            Transform limb = GameObject.Find("limb").transform, arm = Bone("arm");
            Assert.AreEqual(new Vector3(0f, -30f, 0f), limb.localPosition);
            Assert.AreEqual(new Vector3(20f, 60f, 1f), limb.localScale);
            Vector3 hanging = limb.position;
            Assert.AreNear(40f, hanging.x, 1e-3);
            Assert.AreNear(20f, hanging.y, 1e-3);
            arm.localEulerAngles = new Vector3(0f, 0f, 90f);
            Vector3 raised = limb.position;
            Assert.AreNear(70f, raised.x, 1e-3, "swung out about the shoulder");
            Assert.AreNear(50f, raised.y, 1e-3);
            Assert.AreEqual(new Vector3(40f, 50f, 0f), arm.localPosition, "the joint stays");
        }

        [Test]
        public void TracksLoopOrHoldAtTheTimeScaleAndClearingKeepsThePose()
        {
            SkeletonAnimator skeleton = Make(File);
            Transform hip = Bone("hip"), arm = Bone("arm");
            SkeletonAnimationState state = skeleton.AnimationState;
            state.SetAnimation(0, "wave", true);
            EngineHost.StepFrames(30);
            Assert.AreNear(45f, arm.localEulerAngles.z, 0.5, "half way to the second key");
            EngineHost.StepFrames(80);
            Assert.AreNear(0f, arm.localEulerAngles.z, 0.5, "holds the last key up to the duration");
            EngineHost.StepFrames(40);
            Assert.AreNear(45f, arm.localEulerAngles.z, 0.5, "looped");

            state.SetAnimation(1, "nod", false);
            state.TimeScale = 2f;
            EngineHost.StepFrames(15);
            Assert.AreNear(25f, hip.localPosition.y, 0.2, "twice as fast");
            EngineHost.StepFrames(60);
            Assert.AreNear(30f, hip.localPosition.y, 1e-3, "held at its end");
            Assert.AreEqual("nod", state.GetCurrent(1).AnimationName);

            state.ClearTrack(1);
            state.ClearTrack(0);
            Assert.IsNull(state.GetCurrent(0));
            EngineHost.StepFrames(5);
            Assert.AreNear(30f, hip.localPosition.y, 1e-3, "clearing leaves the pose");
            skeleton.Skeleton.SetToSetupPose();
            Assert.AreEqual(new Vector3(10f, 20f, 0f), hip.localPosition);
            Assert.AreNear(90f, arm.localEulerAngles.z, 1e-3);
        }

        [Test]
        public void ADisabledCharacterStandsStillAndAnUnknownAnimationIsLogged()
        {
            SkeletonAnimator skeleton = Make(File);
            skeleton.AnimationState.SetAnimation(0, "nod", true);
            skeleton.enabled = false;
            EngineHost.StepFrames(30);
            Assert.AreEqual(20f, Bone("hip").localPosition.y);
            skeleton.enabled = true;
            EngineHost.StepFrames(30);
            Assert.AreNear(25f, Bone("hip").localPosition.y, 0.2);
            int errors;
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsNull(skeleton.AnimationState.SetAnimation(0, "fly", true));
                errors = log.Count(LogType.Error, "");
            }
            Assert.AreEqual(1, errors);
            Assert.AreEqual("nod", skeleton.AnimationState.GetCurrent(0).AnimationName, "the track kept its animation");
        }

        [Test]
        public void ACharacterWithoutAReadableFileHasNoBonesAndItsOperationsDoNothing()
        {
            SkeletonAnimator skeleton = Make("bone a b 0 0 0");
            Assert.AreEqual(0, skeleton.transform.childCount);
            Assert.IsNull(skeleton.AnimationState.SetAnimation(0, "wave", true));
            skeleton.Skeleton.SetToSetupPose();
            EngineHost.StepFrames(2);
        }

        /// A chain of bones, each the child of the last and one unit further along x; the deepest
        /// carries an image and the last key of an animation.
        static string Chain(int bones)
        {
            System.Text.StringBuilder text = new System.Text.StringBuilder("bone b0 - 0 0 0\n");
            for (int i = 1; i < bones; ++i)
                text.Append("bone b").Append(i).Append(" b").Append(i - 1).Append(" 1 0 0\n");
            int last = bones - 1;
            text.Append("slot tip b").Append(last).Append(" Tip 2 2\n");
            text.Append("animation lift 1\nkey b").Append(last).Append(" 0 1 0 0\nkey b").Append(last).Append(" 1 1 4 0\n");
            return text.ToString();
        }

        [Test]
        public void ASixtyThousandBoneChainIsBuiltPosedAndAnimated()
        {
            const int Bones = 60000;
            SkeletonAnimator skeleton = Make(Chain(Bones));
            Transform tip = GameObject.Find("tip").transform;
            Transform deepest = tip.parent;
            Assert.AreEqual("b" + (Bones - 1), deepest.name);
            Assert.AreEqual(skeleton.transform.root, tip.root);
            Assert.AreNear(Bones - 1, deepest.position.x, 1e-3, "each bone one unit further");
            skeleton.AnimationState.SetAnimation(0, "lift", false);
            EngineHost.StepFrames(90);
            Assert.AreNear(4f, deepest.localPosition.y, 1e-3, "the deepest bone's key");
            Assert.AreNear(4f, tip.position.y, 1e-3, "its image follows it");
            Object.DestroyImmediate(skeleton.gameObject);
            Assert.IsTrue(tip == null);
        }

        [Test]
        public void ADamagedDeepChainIsRefusedWithTheLineOfItsBrokenLink()
        {
            string text = Chain(60000).Replace("bone b30000 b29999 ", "bone b30000 b2999x ");
            string error;
            Assert.IsNull(SkeletonData.Parse(text, out error));
            Assert.IsTrue(error.StartsWith("line 30001: the parent bone b2999x"), error);
            SkeletonAnimator skeleton = Make(text);
            Assert.AreEqual(0, skeleton.transform.childCount, "a character without bones");
        }
    }
}
