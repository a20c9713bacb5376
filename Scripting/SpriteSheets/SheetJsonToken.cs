// The tokens of the atlas description reader.
namespace OrvelSpriteSheets
{
    public enum SheetJsonToken
    {
        None = 0,
        ObjectOpen = 1,
        ObjectClose = 2,
        ListOpen = 3,
        ListClose = 4,
        Colon = 5,
        Comma = 6,
        String = 7,
        Number = 8,
        True = 9,
        False = 10,
        Null = 11,
    }
}
