// A rectangle of whole pixels read from a description object.
using System.Collections.Generic;

namespace OrvelSpriteSheets
{
    public sealed class SheetPixelRect
    {
        public int x;
        public int y;
        public int width;
        public int height;

        public SheetPixelRect(Dictionary<string, object> entry)
        {
            x = SheetValues.PixelsEntry(entry, SheetTexts.kX);
            y = SheetValues.PixelsEntry(entry, SheetTexts.kY);
            width = SheetValues.PixelsEntry(entry, SheetTexts.kWidth);
            height = SheetValues.PixelsEntry(entry, SheetTexts.kHeight);
        }
    }
}
