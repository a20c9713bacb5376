// The render-queue setter's material copies, the jitter test's point moves, the shape's periodic
// refresh (its waits, and its rebuilds in game time) and the animation speed sync.
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class SmallShapeComponentChecks : EngineChecks
    {
        const string kBodyMaterial = "VectorShapes/ShapeBody";
        const float kShortestWait = 0.501f;
        const float kLongestWait = 0.51f;
        const int kRefreshes = 4;
        const int kFrameLimit = 300;

        [EngineCheck]
        public void ApplyReusesItsCopyAndAddToRenderQueueMakesANewOne()
        {
            GameObject holder = Make("Queue");
            var renderer = holder.AddComponent<MeshRenderer>();
            var source = (Material)Resources.Load(kBodyMaterial);
            Assert.IsTrue(source != null, "the body material loads");
            renderer.sharedMaterial = source;
            var setter = holder.AddComponent<RenderQueueSetter>();
            setter.renderQueue = 3100;
            setter.Apply();
            Material first = setter.ownMaterial;
            Assert.IsTrue(first != null && first != source, "a copy of the shared material");
            Assert.AreEqual(3100, first.renderQueue, "its render queue");
            Assert.IsTrue(renderer.sharedMaterial == first, "the renderer uses the copy");
            setter.renderQueue = 3200;
            setter.Apply();
            Assert.IsTrue(setter.ownMaterial == first, "a second Apply reuses the copy");
            Assert.AreEqual(3200, first.renderQueue, "and only updates its queue");

            setter.AddToRenderQueue(5);
            Assert.IsTrue(setter.ownMaterial != null && setter.ownMaterial != first, "AddToRenderQueue makes a new copy");
            Assert.AreEqual(3205, setter.ownMaterial.renderQueue, "with the added queue");
            Assert.IsTrue(renderer.sharedMaterial == setter.ownMaterial, "which the renderer uses");
            Assert.IsTrue(source.renderQueue != 3205, "the source material is untouched");
        }

        [EngineCheck]
        public void TheJitterMovesXAndYByOneAmountAndFlattensEveryPointButTheLast()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Jitter", 2f);
            for (int i = 0; i < shape.GetPointCount(); ++i)
                shape.SetPointPosition(i, shape.GetPointPosition(i) + new Vector3(0f, 0f, 1f));
            var before = new Vector3[shape.GetPointCount()];
            for (int i = 0; i < before.Length; ++i)
                before[i] = shape.GetPointPosition(i);
            var jitter = shape.gameObject.AddComponent<ShapeJitterTest>();
            jitter.shape = shape;
            jitter.Jitter();
            for (int i = 0; i < before.Length - 1; ++i)
            {
                Vector3 now = shape.GetPointPosition(i);
                float dx = now.x - before[i].x;
                Near(dx, now.y - before[i].y, 1e-5f, "point " + i + " moves y as x");
                Assert.IsTrue(Mathf.Abs(dx) <= 0.25f, "point " + i + " moves at most a quarter");
                Assert.AreEqual(0f, now.z, "point " + i + " at z 0");
            }
            Assert.AreEqual(before[before.Length - 1], shape.GetPointPosition(before.Length - 1), "the last point stays");
        }

        static float WaitOf(object instruction)
        {
            FieldInfo seconds = typeof(WaitForSeconds).GetField("m_WaitSeconds", BindingFlags.Instance | BindingFlags.NonPublic);
            return (float)seconds.GetValue(instruction);
        }

        [EngineCheck]
        public IEnumerator ThePeriodicRefreshWaitsItsIntervalAndJitterBeforeEachRebuild()
        {
            MakeMainCamera(10f);
            VectorShape looped = MakeSquareShape("Looped", 1f);
            looped.startupRefreshInterval = 0.5f;
            looped.startupRefreshJitter = true;
            yield return null;
            IEnumerator routine = looped.StartupRoutine();
            for (int i = 0; i < 50; ++i)
            {
                int builds = looped.MeshBuildCount;
                Assert.IsTrue(routine.MoveNext(), "the loop goes on");
                float wait = WaitOf(routine.Current);
                Assert.IsTrue(wait >= kShortestWait && wait <= kLongestWait, "wait " + i + ": " + wait);
                Assert.AreEqual(i == 0 ? builds : builds + 1, looped.MeshBuildCount, "one rebuild after each wait");
            }

            // Started by the shape itself, the rebuilds come the wait apart in game time (as whole
            // frames reach it).
            VectorShape shape = MakeSquareShape("Refreshed", 1f);
            shape.startupCoroutine = true;
            shape.startupRefreshInterval = 0.5f;
            shape.startupRefreshJitter = true;
            var times = new List<float>();
            int seen = 0;
            for (int frame = 0; frame < kFrameLimit && times.Count <= kRefreshes; ++frame)
            {
                yield return null;
                if (shape.MeshBuildCount != seen)
                {
                    seen = shape.MeshBuildCount;
                    times.Add(Time.time);
                }
            }
            Assert.AreEqual(kRefreshes + 1, times.Count, "the first build and the refreshes");
            // Measured from refresh to refresh: the first build comes with the shape's start.
            for (int i = 2; i < times.Count; ++i)
            {
                float gap = times[i] - times[i - 1];
                Assert.IsTrue(gap >= kShortestWait - 1e-4f && gap <= kLongestWait + Time.deltaTime + 1e-4f,
                              "refresh " + i + " after " + gap + " s");
            }
        }

        [EngineCheck]
        public IEnumerator TheSpeedSyncPlaysTheClipAndWritesAChangedSpeedOnce()
        {
            GameObject holder = Make("Animated");
            Animation animation = holder.AddComponent<Animation>();
            foreach (string name in new[] { "Walk", "Wave" })
            {
                var clip = new AnimationClip();
                clip.name = name;
                clip.wrapMode = WrapMode.Loop;
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 1f, 1f));
                animation.AddClip(clip, name);
            }
            AnimationSpeedSync sync = holder.AddComponent<AnimationSpeedSync>();
            sync.animation = animation;
            sync.clipName = "Walk";
            yield return null;
            Assert.IsTrue(animation.IsPlaying("Walk"), "started when stopped");
            foreach (AnimationState state in animation)
                state.speed = 0.5f;
            yield return null;
            foreach (AnimationState state in animation)
                Near(0.5f, state.speed, 0f, state.name + " at the speed of 1.0 is not written");
            sync.speed = 2f;
            yield return null;
            foreach (AnimationState state in animation)
            {
                Near(2f, state.speed, 0f, state.name + " gets the new speed");
                state.speed = 0.5f;
            }
            yield return null;
            foreach (AnimationState state in animation)
                Near(0.5f, state.speed, 0f, state.name + ": written once");
        }
    }
}
