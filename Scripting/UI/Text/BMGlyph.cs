// One character of a bitmap glyph sheet: its rectangle on the sheet (top-left origin, y down),
// the offset from the pen to the drawn rectangle, the pen advance, the sheet channel holding it
// and its kerning against preceding characters.
using System.Collections.Generic;

public class BMGlyph
{
    public int code;
    public int cellX;
    public int cellY;
    public int cellWidth;
    public int cellHeight;
    public int drawOffsetX;
    public int drawOffsetY;
    public int advanceX;
    public int colourChannel;
    /// Pairs in sequence: the previous character's code, then the adjustment after it; null until
    /// the first pair is set.
    public List<int> kerningPairs;

    public int KerningAfter(int previousCode)
    {
        if (kerningPairs == null)
            return 0;
        for (int i = 0; i + 1 < kerningPairs.Count; i += 2)
        {
            if (kerningPairs[i] == previousCode)
                return kerningPairs[i + 1];
        }
        return 0;
    }

    public void SetKerningAfter(int previousCode, int amount)
    {
        if (kerningPairs == null)
            kerningPairs = new List<int>();
        for (int i = 0; i + 1 < kerningPairs.Count; i += 2)
        {
            if (kerningPairs[i] == previousCode)
            {
                kerningPairs[i + 1] = amount;
                return;
            }
        }
        kerningPairs.Add(previousCode);
        kerningPairs.Add(amount);
    }

    /// Cuts the rectangle to the pixel bounds, moving the draw offset with a cut left or top edge.
    public void ClipTo(int xMin, int yMin, int xMax, int yMax)
    {
        int right = cellX + cellWidth;
        int bottom = cellY + cellHeight;
        if (cellX < xMin)
        {
            int d = xMin - cellX;
            cellX += d;
            drawOffsetX += d;
            cellWidth -= d;
        }
        if (cellY < yMin)
        {
            int d = yMin - cellY;
            cellY += d;
            drawOffsetY += d;
            cellHeight -= d;
        }
        if (right > xMax)
            cellWidth -= right - xMax;
        if (bottom > yMax)
            cellHeight -= bottom - yMax;
    }
}
