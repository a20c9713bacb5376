// Behaviours of widget-style animations whose event handlers destroy, disable and change the
// animations while the animation manager walks them.
using OrvelEngine;

namespace AnimationTestFixtures
{
    public class WidgetEvents : MonoBehaviour
    {
        /// The object the handlers that act on another one act on.
        public static GameObject other;

        public void DestroySelf() { Destroy(gameObject); }

        public void DestroyOther()
        {
            if (other != null)
                Destroy(other);
        }

        public void DisableOther()
        {
            if (other != null)
                other.animation.enabled = false;
        }

        public void StopOwn() { animation.Stop(); }

        public void RemoveOwnClip(string name) { animation.RemoveClip(name); }

        public void QueueOwn(string name) { animation.PlayQueued(name, QueueMode.PlayNow); }
    }
}
