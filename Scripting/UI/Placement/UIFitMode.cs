// What the fit-to-container component scales to the container's size.
public enum UIFitMode
{
    FitOff = 0,
    FitWidth = 1,
    FitHeight = 2,
    FitBoth = 3,
    FitByHeight = 4,
    /// Keeps the design aspect and covers the container.
    FitCover = 5,
    /// Keeps the design aspect and stays inside the container.
    FitInside = 6,
}
