// What a tween calls when it completes.
namespace OrvelTweening
{
    public delegate void TweenCallback();
}
