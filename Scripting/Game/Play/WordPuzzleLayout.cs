// Where the word puzzle's slots and tiles stand: each line or row centred on x 0, the lines of
// slots below one another from the top of the word panel, the tray rows lower down.
using OrvelEngine;

public static class WordPuzzleLayout
{
    public const float SlotSpacing = 36f;
    public const float FirstSlotLineY = -185f;
    public const float TileSpacing = 45f;
    public const float FirstTrayRowY = -285f;
    /// Lines and rows are this many spacings apart.
    public const float LineGap = 1.2f;

    /// Slot j of line `line`, which holds `count` slots.
    public static Vector3 SlotPosition(int line, int j, int count)
    {
        return Place(line, j, count, SlotSpacing, FirstSlotLineY);
    }

    /// Tile j of tray row `row`, which holds `count` tiles.
    public static Vector3 TrayPosition(int row, int j, int count)
    {
        return Place(row, j, count, TileSpacing, FirstTrayRowY);
    }

    static Vector3 Place(int line, int j, int count, float spacing, float firstY)
    {
        return new Vector3(-(count - 1) * spacing * 0.5f + j * spacing, firstY - line * spacing * LineGap, 0f);
    }
}
