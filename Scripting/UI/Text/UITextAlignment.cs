// Horizontal alignment of printed lines; printing treats any value but Left and Right as Centre.
public enum UITextAlignment
{
    Left = 0,
    Centre = 1,
    Right = 2,
}
