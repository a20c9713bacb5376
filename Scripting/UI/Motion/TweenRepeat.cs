// What a tween does when its progress passes an end.
public enum TweenRepeat
{
    Once = 0,
    Repeat = 1,
    Alternate = 2,
}
