// Whether an animation always plays or only while a renderer below it is visible (the two bounds
// modes count as the second).
namespace OrvelEngine
{
    public enum AnimationCullingType
    {
        AlwaysAnimate = 0,
        BasedOnRenderers = 1,
        BasedOnClipBounds = 2,
        BasedOnUserBounds = 3
    }
}
