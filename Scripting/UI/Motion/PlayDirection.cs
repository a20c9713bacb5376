// The way a tween or a trigger plays: backwards, the other way than now, or forwards.
public enum PlayDirection
{
    Backward = -1,
    Flip = 0,
    Forward = 1,
}
