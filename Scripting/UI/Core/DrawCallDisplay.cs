// How a panel's draw-call objects show in the scene hierarchy.
public enum DrawCallDisplay
{
    HideAll = 0,
    HideObjects = 1,
    ShowObjects = 2,
}
