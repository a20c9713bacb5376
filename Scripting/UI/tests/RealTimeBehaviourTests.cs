// The real-time base hands out whole milliseconds of the unscaled clock, at most a second a step.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class RealTimeBehaviourTests
    {
        [Test]
        public void StepsCarryTheRestBetweenThemAndDropStallsBeyondASecond()
        {
            EngineHost.SetRealtime(10.0);
            RealTimeProbe probe = new GameObject("mover").AddComponent<RealTimeProbe>();
            double now = 10.0;
            float[] expected = { 0.016f, 0.017f, 0.016f };
            foreach (float step in expected)
            {
                now += 0.0164;
                EngineHost.SetRealtime(now);
                Assert.AreNear(step, probe.Step(), 1e-6, "step at " + now);
            }
            now += 5.0;
            EngineHost.SetRealtime(now);
            Assert.AreEqual(1f, probe.Step(), "a stall gives one second");
            now += 0.02;
            EngineHost.SetRealtime(now);
            Assert.AreNear(0.02, probe.Step(), 1e-6, "the next step measures from the stall's step");
            Assert.AreNear(now, probe.realTimeNow, 1e-5);
            Assert.AreNear(0.02, probe.stepSeconds, 1e-6);
        }

        [Test]
        public void AClockGoingBackAddsNothing()
        {
            EngineHost.SetRealtime(20.0);
            RealTimeProbe probe = new GameObject("mover").AddComponent<RealTimeProbe>();
            EngineHost.SetRealtime(19.0);
            Assert.AreEqual(0f, probe.Step());
            EngineHost.SetRealtime(19.010);
            Assert.AreNear(0.01, probe.Step(), 1e-6);
        }

        [Test]
        public void EnablingRestartsTheClockAndAStepBeforeEnablingIsZero()
        {
            GameObject inactive = new GameObject("asleep");
            inactive.SetActive(false);
            RealTimeProbe early = inactive.AddComponent<RealTimeProbe>();
            EngineHost.SetRealtime(3.0);
            Assert.AreEqual(0f, early.Step(), "never enabled: the first step only starts the clock");
            EngineHost.SetRealtime(3.5);
            Assert.AreNear(0.5, early.Step(), 1e-6);

            RealTimeProbe probe = new GameObject("mover").AddComponent<RealTimeProbe>();
            EngineHost.SetRealtime(8.0);
            probe.enabled = false;
            probe.enabled = true;
            EngineHost.SetRealtime(8.25);
            Assert.AreNear(0.25, probe.Step(), 1e-6, "only the time since enabling");
        }
    }
}
