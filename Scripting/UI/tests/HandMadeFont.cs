// A bitmap font of twelve glyphs with round numbers, for exact layout checks: line size 10 on a
// 100 × 100 sheet; letters advance 10, the space 5, brackets 4, 'G' 8 and '0' 6. Each glyph sits
// in its own 10 × 10 cell, 8 wide, drawn one pixel right of the pen.
using OrvelEngine;

namespace OrvelUITests
{
    public static class HandMadeFont
    {
        public const int LineSize = 10;
        public const int SheetSize = 100;
        const int CellSide = 10;
        const int CellsPerRow = 10;

        static readonly char[] codes = { 'h', 'e', 'l', 'o', 'w', 'r', 'd', ' ', '[', ']', 'G', '0' };
        static readonly int[] advances = { 10, 10, 10, 10, 10, 10, 10, 5, 4, 4, 8, 6 };

        public static BMGlyphSet Glyphs()
        {
            BMGlyphSet set = new BMGlyphSet();
            set.sheetSpriteName = "hand-made";
            set.lineSize = LineSize;
            set.baseline = 8;
            set.sheetWidth = SheetSize;
            set.sheetHeight = SheetSize;
            for (int i = 0; i < codes.Length; ++i)
            {
                BMGlyph glyph = set.FindGlyph(codes[i], true);
                glyph.cellX = (i % CellsPerRow) * CellSide;
                glyph.cellY = (i / CellsPerRow) * CellSide;
                glyph.cellWidth = 8;
                glyph.cellHeight = CellSide;
                glyph.drawOffsetX = 1;
                glyph.advanceX = advances[i];
            }
            return set;
        }

        public static UITextFont Create(string name = "HandMade")
        {
            UITextFont font = new GameObject(name).AddComponent<UITextFont>();
            font.glyphSetValue = Glyphs();
            return font;
        }
    }

    /// The three lists a widget's geometry prints into.
    public class PrintedQuads
    {
        public readonly UIArrayList<Vector3> vertices = new UIArrayList<Vector3>();
        public readonly UIArrayList<Vector2> texCoords = new UIArrayList<Vector2>();
        public readonly UIArrayList<Color32> colors = new UIArrayList<Color32>();

        public void Print(UITextFont font, string text, Color32 color, bool useMarkup = true,
                          UISymbolMode symbolMode = UISymbolMode.Untinted,
                          UITextAlignment alignment = UITextAlignment.Left, int lineWidth = 0)
        {
            font.PrintText(text, color, vertices, texCoords, colors, useMarkup, symbolMode, alignment, lineWidth, false);
        }
    }
}
