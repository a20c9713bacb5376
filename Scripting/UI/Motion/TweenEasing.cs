// How a tween shapes its progress before it is applied.
public enum TweenEasing
{
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
    BounceAtEnd = 4,
    BounceAtStart = 5,
}
