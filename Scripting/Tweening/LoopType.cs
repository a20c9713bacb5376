// How a tween of several loops starts each loop after the first.
namespace OrvelTweening
{
    public enum LoopType
    {
        /// Every loop runs from the start values to the end values.
        Restart,
        /// Every second loop runs back from the end values to the start values.
        Yoyo,
        /// Every loop goes on from where the previous one ended, by the same change.
        Incremental,
    }
}
