// A size in whole pixels read from a description object.
using System.Collections.Generic;

namespace OrvelSpriteSheets
{
    public sealed class SheetPixelSize
    {
        public int width;
        public int height;

        public SheetPixelSize(Dictionary<string, object> entry)
        {
            width = SheetValues.PixelsEntry(entry, SheetTexts.kWidth);
            height = SheetValues.PixelsEntry(entry, SheetTexts.kHeight);
        }
    }
}
