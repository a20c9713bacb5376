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
            foreach (KeyValuePair<string, object> member in entry) {
                switch (member.Key) {
                case SheetTexts.kX:
                    x = SheetValues.ToPixels(member.Value);
                    break;
                case SheetTexts.kY:
                    y = SheetValues.ToPixels(member.Value);
                    break;
                case SheetTexts.kWidth:
                    width = SheetValues.ToPixels(member.Value);
                    break;
                case SheetTexts.kHeight:
                    height = SheetValues.ToPixels(member.Value);
                    break;
                }
            }
        }
    }
}
