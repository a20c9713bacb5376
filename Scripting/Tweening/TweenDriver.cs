// The behaviour on the library's own object whose engine passes advance the tweens.
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class TweenDriver : MonoBehaviour
    {
        float m_LastRealtime = -1f;

        void Update()
        {
            float now = Time.realtimeSinceStartup;
            float real = m_LastRealtime < 0f ? Time.deltaTime : now - m_LastRealtime;
            m_LastRealtime = now;
            Tweens.Step(UpdateType.Update, Time.deltaTime);
            Tweens.Step(UpdateType.TimeScaleIndependentUpdate, real);
        }

        void LateUpdate()
        {
            Tweens.Step(UpdateType.LateUpdate, Time.deltaTime);
        }

        void FixedUpdate()
        {
            Tweens.Step(UpdateType.FixedUpdate, Time.fixedDeltaTime);
        }
    }
}
