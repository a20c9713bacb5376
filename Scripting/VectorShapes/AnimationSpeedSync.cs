// Keeps a legacy animation's clip playing (started once, when the component starts) and writes
// its speed to every animation state each time the wanted speed changes.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class AnimationSpeedSync : MonoBehaviour
    {
        // The animation to drive, set in the scene (not the own object's component).
        public new Animation animation;
        public string clipName;
        public float speed = 1f;
        public float appliedSpeed = 1f;

        void Start()
        {
            PlayIfStopped();
        }

        void Update()
        {
            SyncSpeed();
        }

        public void PlayIfStopped()
        {
            if (animation != null && !animation.IsPlaying(clipName))
                animation.Play(clipName);
        }

        public void SyncSpeed()
        {
            if (Mathf.Approximately(speed, appliedSpeed))
                return;
            appliedSpeed = speed;
            if (animation == null)
                return;
            foreach (AnimationState state in animation)
                state.speed = speed;
        }
    }
}
