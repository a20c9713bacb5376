// Which engine pass advances a tween, and with which clock.
namespace OrvelTweening
{
    public enum UpdateType
    {
        /// Each frame's update, by the frame's game time.
        Update,
        /// Each frame's late update, by the frame's game time.
        LateUpdate,
        /// Each fixed step, by the fixed step's time.
        FixedUpdate,
        /// Each frame's update, by the real time the frame took (the game's time scale ignored).
        TimeScaleIndependentUpdate,
    }
}
