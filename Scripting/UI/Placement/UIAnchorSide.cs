// The place inside its container that a screen anchor keeps its object at.
public enum UIAnchorSide
{
    LowerLeft = 0,
    MiddleLeft = 1,
    UpperLeft = 2,
    UpperCentre = 3,
    UpperRight = 4,
    MiddleRight = 5,
    LowerRight = 6,
    LowerCentre = 7,
    Centre = 8,
}
