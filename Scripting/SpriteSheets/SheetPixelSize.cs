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
            foreach (KeyValuePair<string, object> member in entry) {
                switch (member.Key) {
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
