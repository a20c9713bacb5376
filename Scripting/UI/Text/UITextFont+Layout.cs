// The font's text operations, all in font pixels with the pen starting at (0, 0) and lines going
// down: measuring, the end of a text that fits a width, word-wrapping into a box, and printing
// quads into a widget's vertex, texture-coordinate and colour lists. Results are in units of the
// font size (a pixel p becomes p / fontSize, y negated).
using System.Text;
using OrvelEngine;

public partial class UITextFont
{
    /// A zero box side means no limit.
    const float UnlimitedBoxSide = 100000f;
    const int UnlimitedLines = 999999;
    const float ChannelKeep = 0.49f;
    const float ChannelGain = 0.51f;
    const int ChannelAll = 0;
    const int ChannelAllAlternate = 15;
    const int ChannelBlue = 1;
    const int ChannelGreen = 2;
    const int ChannelRed = 4;
    const int ChannelAlpha = 8;

    int lineHeight
    {
        get { return fontSize + lineSpacing; }
    }

    bool UsesSymbols(bool useMarkup, UISymbolMode symbolMode)
    {
        return useMarkup && symbolMode != UISymbolMode.Off && hasSymbols;
    }

    /// The symbol whose sequence starts at offset, the first of the list that matches and
    /// resolves against the font's atlas.
    public UITextSymbol SymbolAt(string text, int offset, int textLength)
    {
        if (symbolsValue == null || symbolsValue.Count == 0)
            return null;
        int remaining = textLength - offset;
        foreach (UITextSymbol symbol in symbolsValue)
        {
            int n = symbol.matchLength;
            if (n == 0 || n > remaining)
                continue;
            if (string.CompareOrdinal(text, offset, symbol.matchText, 0, n) != 0)
                continue;
            if (symbol.Resolve(imageAtlas))
                return symbol;
        }
        return null;
    }

    void RequestDynamicCharacters(string text)
    {
        if (dynamicFontValue != null && !string.IsNullOrEmpty(text))
            dynamicFontValue.RequestCharactersInTexture(text, dynamicSizeValue);
    }

    bool KnowsDynamicCharacter(char ch)
    {
        return dynamicFontValue.GetCharacterInfo(ch, out scratchGlyphInfo, dynamicSizeValue, (FontStyle)dynamicStyleValue);
    }

    float UnitScale
    {
        get
        {
            int size = fontSize;
            return size > 0 ? 1f / size : 1f;
        }
    }

    /// Size of the printed text in units of the font size.
    public Vector2 MeasureText(string text, bool useMarkup, UISymbolMode symbolMode)
    {
        UITextFont answering = Answering;
        if (answering != this)
            return answering.MeasureText(text, useMarkup, symbolMode);
        bool dynamic = isDynamic;
        if (text == null || (!dynamic && (glyphSetValue == null || !glyphSetValue.HasGlyphs || text.Length == 0)))
            return Vector2.zero;
        if (useMarkup)
            text = UIUtility.RemoveColorTags(text);
        RequestDynamicCharacters(text);
        bool useSymbols = UsesSymbols(useMarkup, symbolMode);
        int x = 0, maxX = 0, y = 0, prev = 0;
        int step = lineHeight;
        for (int i = 0; i < text.Length; ++i)
        {
            char ch = text[i];
            if (ch == '\n')
            {
                maxX = Mathf.Max(maxX, x);
                x = 0;
                y += step;
                prev = 0;
                continue;
            }
            if (ch < ' ')
            {
                prev = 0;
                continue;
            }
            if (dynamic)
            {
                if (KnowsDynamicCharacter(ch))
                    x += (int)(charSpacingValue + scratchGlyphInfo.width);
                continue;
            }
            UITextSymbol symbol = useSymbols ? SymbolAt(text, i, text.Length) : null;
            if (symbol != null)
            {
                x += charSpacingValue + symbol.pixelWidth;
                i += symbol.matchLength - 1;
                prev = 0;
                continue;
            }
            BMGlyph glyph = glyphSetValue.FindGlyph(ch);
            if (glyph == null)
                continue;
            x += charSpacingValue + GlyphWidth(glyph, prev);
            prev = ch;
        }
        float scale = UnitScale;
        return new Vector2(scale * Mathf.Max(x, maxX), scale * (y + step));
    }

    static int GlyphWidth(BMGlyph glyph, int previous)
    {
        return glyph.advanceX + (previous != 0 ? glyph.KerningAfter(previous) : 0);
    }

    /// The longest end of text that fits maxWidth (units of the font size); colour codes count
    /// as characters. A width below one pixel returns the whole text.
    public string TailThatFits(string text, float maxWidth, bool useMarkup, UISymbolMode symbolMode)
    {
        UITextFont answering = Answering;
        if (answering != this)
            return answering.TailThatFits(text, maxWidth, useMarkup, symbolMode);
        int available = Mathf.RoundToInt(maxWidth * fontSize);
        if (available < 1 || string.IsNullOrEmpty(text))
            return text;
        RequestDynamicCharacters(text);
        bool dynamic = isDynamic;
        if (!dynamic && glyphSetValue == null)
            return text;
        bool useSymbols = UsesSymbols(useMarkup, symbolMode);
        int index = text.Length;
        BMGlyph following = null;
        while (index > 0 && available > 0)
        {
            --index;
            char ch = text[index];
            int w = charSpacingValue;
            if (dynamic)
            {
                if (KnowsDynamicCharacter(ch))
                    w += (int)scratchGlyphInfo.width;
            }
            else
            {
                UITextSymbol symbol = useSymbols ? SymbolAt(text, index, text.Length) : null;
                if (symbol != null)
                {
                    w += symbol.advanceX;
                }
                else
                {
                    BMGlyph glyph = glyphSetValue.FindGlyph(ch);
                    if (glyph == null)
                    {
                        following = null;
                        continue;
                    }
                    w += glyph.advanceX + (following != null ? following.KerningAfter(ch) : 0);
                    following = glyph;
                }
            }
            available -= w;
        }
        if (available < 0)
            ++index;
        return text.Substring(index);
    }

    /// Ends a line: a trailing space becomes the line break, otherwise one is appended.
    public static void FinishLine(ref StringBuilder builder)
    {
        int last = builder.Length - 1;
        if (last > 0 && builder[last] == ' ')
            builder[last] = '\n';
        else
            builder.Append('\n');
    }

    public bool BreakIntoLines(string text, out string result, float width, float height, int maxLines)
    {
        return BreakIntoLines(text, out result, width, height, maxLines, false, UISymbolMode.Off);
    }

    public bool BreakIntoLines(string text, out string result, float width, float height, int maxLines, bool useMarkup)
    {
        return BreakIntoLines(text, out result, width, height, maxLines, useMarkup, UISymbolMode.Off);
    }

    /// Word-wraps text into a box of width × height (units of the font size; 0 for no limit) and
    /// at most maxLines lines (0 for no limit). True when everything fitted. Single-line
    /// wrapping cuts at the first character that does not fit; multi-line wrapping breaks at the
    /// last space before the overflowing word, inside a word only when it alone is too wide.
    public bool BreakIntoLines(string text, out string result, float width, float height, int maxLines,
                               bool useMarkup, UISymbolMode symbolMode)
    {
        UITextFont answering = Answering;
        if (answering != this)
            return answering.BreakIntoLines(text, out result, width, height, maxLines, useMarkup, symbolMode);
        if (width == 0f)
            width = UnlimitedBoxSide;
        if (height == 0f)
            height = UnlimitedBoxSide;
        int size = fontSize;
        int lineWidth = Mathf.FloorToInt(width * size);
        int boxHeight = Mathf.FloorToInt(height * size);
        if (lineWidth < 1 || boxHeight < 1)
        {
            result = "";
            return false;
        }
        int maxLineCount = Mathf.Min(maxLines > 0 ? maxLines : UnlimitedLines, Mathf.FloorToInt(height));
        if (maxLineCount <= 0)
        {
            result = "";
            return false;
        }
        if (string.IsNullOrEmpty(text))
        {
            result = "";
            return true;
        }
        bool dynamic = isDynamic;
        if (!dynamic && glyphSetValue == null)
        {
            result = "";
            return false;
        }
        RequestDynamicCharacters(text);
        StringBuilder builder = new StringBuilder();
        bool useSymbols = UsesSymbols(useMarkup, symbolMode);
        int length = text.Length;
        int remaining = lineWidth;
        int previousChar = 0;
        int start = 0;
        int offset = 0;
        bool lineIsEmpty = true;
        bool multiline = maxLines != 1;
        int lineCount = 1;
        for (; offset < length; ++offset)
        {
            char ch = text[offset];
            bool lastLine = !multiline || lineCount == maxLineCount;
            if (ch == '\n')
            {
                if (lastLine)
                    break;
                remaining = lineWidth;
                if (start < offset)
                    builder.Append(text, start, offset - start + 1);
                else
                    builder.Append(ch);
                lineIsEmpty = true;
                ++lineCount;
                start = offset + 1;
                previousChar = 0;
                continue;
            }
            if (ch == ' ' && previousChar != ' ' && start < offset)
            {
                builder.Append(text, start, offset - start + 1);
                lineIsEmpty = false;
                start = offset + 1;
                previousChar = ' ';
            }
            if (useMarkup && ch == '[' && offset + 2 < length)
            {
                if (text[offset + 1] == '-' && text[offset + 2] == ']')
                {
                    offset += 2;
                    continue;
                }
                if (offset + 7 < length && text[offset + 7] == ']' && IsColorCodeDigits(text, offset + 1))
                {
                    offset += 7;
                    continue;
                }
            }
            UITextSymbol symbol = useSymbols && !dynamic ? SymbolAt(text, offset, length) : null;
            int w = charSpacingValue;
            if (dynamic)
            {
                if (KnowsDynamicCharacter(ch))
                    w += Mathf.RoundToInt(scratchGlyphInfo.width);
            }
            else if (symbol != null)
            {
                w += symbol.advanceX;
            }
            else
            {
                BMGlyph glyph = glyphSetValue.FindGlyph(ch);
                if (glyph == null)
                    continue;
                w += GlyphWidth(glyph, previousChar);
            }
            remaining -= w;
            if (remaining >= 0)
            {
                previousChar = ch;
            }
            else if (lineIsEmpty || lastLine)
            {
                if (offset > start)
                    builder.Append(text, start, offset - start);
                if (lastLine)
                {
                    start = offset;
                    break;
                }
                FinishLine(ref builder);
                lineIsEmpty = true;
                ++lineCount;
                if (ch == ' ')
                {
                    start = offset + 1;
                    remaining = lineWidth;
                }
                else
                {
                    start = offset;
                    remaining = lineWidth - w;
                }
                previousChar = 0;
            }
            else
            {
                while (start < length && text[start] == ' ')
                    ++start;
                lineIsEmpty = true;
                remaining = lineWidth;
                offset = start - 1;
                previousChar = 0;
                ++lineCount;
                FinishLine(ref builder);
                continue;
            }
            if (symbol != null)
            {
                offset += symbol.matchLength - 1;
                previousChar = 0;
            }
        }
        if (start < offset)
            builder.Append(text, start, offset - start);
        result = builder.ToString();
        // Text left over because the line limit was reached has not fitted, whatever the limit.
        return !multiline || offset == length;
    }

    /// The six characters read as a colour and written back give themselves (upper-cased).
    static bool IsColorCodeDigits(string text, int offset)
    {
        Color col = UIUtility.ReadHexColor(text, offset);
        return UIUtility.HexColorText(col) == text.Substring(offset, 6).ToUpperInvariant();
    }

    /// Shifts the vertices of the line from startIndex on for an alignment; x is the pen at the
    /// line's end and lineWidth the width to align to, both in pixels.
    public void AlignLine(UIArrayList<Vector3> vertices, int startIndex, UITextAlignment alignment, int x, int lineWidth)
    {
        int size = fontSize;
        if (alignment == UITextAlignment.Left || size <= 0)
            return;
        float shift;
        if (alignment == UITextAlignment.Right)
        {
            shift = Mathf.Max(0, Mathf.RoundToInt(lineWidth - x)) / (float)size;
        }
        else
        {
            shift = Mathf.Max(0, Mathf.RoundToInt((lineWidth - x) * 0.5f)) / (float)size;
            if ((lineWidth & 1) == 1)
                shift += 0.5f / size;
        }
        for (int i = startIndex; i < vertices.count; ++i)
            vertices.items[i].x += shift;
    }

    /// Appends four vertices, texture coordinates and colours per printed character.
    public void PrintText(string text, Color32 color, UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                          UIArrayList<Color32> colors, bool useMarkup, UISymbolMode symbolMode,
                          UITextAlignment alignment, int lineWidth, bool premultiply)
    {
        UITextFont answering = Answering;
        if (answering != this)
        {
            answering.PrintText(text, color, vertices, texCoords, colors, useMarkup, symbolMode, alignment,
                                lineWidth, premultiply);
            return;
        }
        if (text == null)
            return;
        if (!hasGlyphs)
        {
            Debug.LogError(MissingGlyphsMessage, this);
            return;
        }
        RequestDynamicCharacters(text);
        colorStack.MakeEmpty();
        colorStack.Append(color);
        float scale = UnitScale;
        int lineStart = vertices.count;
        int x = 0, y = 0, prev = 0;
        int step = lineHeight;
        bool dynamic = isDynamic;
        Rect uv = uvRect;
        float invX = 0f, invY = 0f;
        if (!dynamic)
        {
            invX = uv.width / glyphSetValue.sheetWidth;
            invY = uv.height / glyphSetValue.sheetHeight;
        }
        bool useSymbols = UsesSymbols(useMarkup, symbolMode) && atlasEntry != null;
        for (int i = 0; i < text.Length; ++i)
        {
            char ch = text[i];
            if (ch == '\n')
            {
                if (alignment != UITextAlignment.Left)
                {
                    AlignLine(vertices, lineStart, alignment, x, lineWidth);
                    lineStart = vertices.count;
                }
                x = 0;
                y += step;
                prev = 0;
                continue;
            }
            if (ch < ' ')
            {
                prev = 0;
                continue;
            }
            if (useMarkup && ch == '[')
            {
                int n = UIUtility.ReadColorTag(text, i, colorStack, premultiply);
                if (n > 0)
                {
                    color = colorStack[colorStack.count - 1];
                    i += n - 1;
                    continue;
                }
            }
            if (dynamic)
            {
                if (!KnowsDynamicCharacter(ch))
                    continue;
                PrintDynamicCharacter(ref x, y, scale, color, vertices, texCoords, colors);
                continue;
            }
            Vector2 q0, q1, u0, u1;
            Color32 quadColor = color;
            UITextSymbol symbol = useSymbols ? SymbolAt(text, i, text.Length) : null;
            if (symbol == null)
            {
                BMGlyph glyph = glyphSetValue.FindGlyph(ch);
                if (glyph == null)
                    continue;
                if (prev != 0)
                    x += glyph.KerningAfter(prev);
                if (ch == ' ')
                {
                    x += charSpacingValue + glyph.advanceX;
                    prev = ' ';
                    continue;
                }
                q0 = new Vector2(scale * (x + glyph.drawOffsetX), -scale * (y + glyph.drawOffsetY));
                q1 = new Vector2(q0.x + scale * glyph.cellWidth, q0.y - scale * glyph.cellHeight);
                u0 = new Vector2(uv.x + invX * glyph.cellX, uv.y + uv.height - invY * glyph.cellY);
                u1 = new Vector2(u0.x + invX * glyph.cellWidth, u0.y - invY * glyph.cellHeight);
                x += charSpacingValue + glyph.advanceX;
                prev = ch;
                quadColor = ChannelColor(color, glyph.colourChannel);
            }
            else
            {
                q0 = new Vector2(scale * (x + symbol.drawOffsetX), -scale * (y + symbol.drawOffsetY));
                q1 = new Vector2(q0.x + scale * symbol.pixelWidth, q0.y - scale * symbol.pixelHeight);
                Rect r = symbol.uvRect;
                u0 = new Vector2(r.x, r.y + r.height);
                u1 = new Vector2(r.x + r.width, r.y);
                x += charSpacingValue + symbol.advanceX;
                i += symbol.matchLength - 1;
                prev = 0;
                if (symbolMode != UISymbolMode.Tinted)
                    quadColor = new Color32(255, 255, 255, color.a);
            }
            vertices.Append(new Vector3(q1.x, q0.y, 0f));
            vertices.Append(new Vector3(q1.x, q1.y, 0f));
            vertices.Append(new Vector3(q0.x, q1.y, 0f));
            vertices.Append(new Vector3(q0.x, q0.y, 0f));
            texCoords.Append(new Vector2(u1.x, u0.y));
            texCoords.Append(new Vector2(u1.x, u1.y));
            texCoords.Append(new Vector2(u0.x, u1.y));
            texCoords.Append(new Vector2(u0.x, u0.y));
            for (int k = 0; k < 4; ++k)
                colors.Append(quadColor);
        }
        if (alignment != UITextAlignment.Left && vertices.count > lineStart)
            AlignLine(vertices, lineStart, alignment, x, lineWidth);
    }

    /// A glyph on one channel of the sheet: the colour kept at 0.49 and that channel raised.
    static Color32 ChannelColor(Color32 color, int channel)
    {
        if (channel == ChannelAll || channel == ChannelAllAlternate)
            return color;
        Color k = (Color)color * ChannelKeep;
        if (channel == ChannelBlue)
            k.b += ChannelGain;
        else if (channel == ChannelGreen)
            k.g += ChannelGain;
        else if (channel == ChannelRed)
            k.r += ChannelGain;
        else if (channel == ChannelAlpha)
            k.a += ChannelGain;
        return k;
    }

    /// One character of the dynamic font from scratchGlyphInfo; spaces get a quad too.
    void PrintDynamicCharacter(ref int x, int y, float scale, Color32 color, UIArrayList<Vector3> vertices,
                               UIArrayList<Vector2> texCoords, UIArrayList<Color32> colors)
    {
        Rect vert = scratchGlyphInfo.vert;
        Rect uv = scratchGlyphInfo.uv;
        Vector2 q0 = new Vector2(scale * (x + vert.x), -scale * (y - (vert.y + vert.height) + dynamicBaseline));
        Vector2 q1 = new Vector2(q0.x + scale * vert.width, q0.y - scale * vert.height);
        Vector2 u0 = new Vector2(uv.x, uv.y);
        Vector2 u1 = new Vector2(uv.x + uv.width, uv.y + uv.height);
        x += charSpacingValue + (int)scratchGlyphInfo.width;
        for (int k = 0; k < 4; ++k)
            colors.Append(color);
        if (scratchGlyphInfo.flipped)
        {
            texCoords.Append(new Vector2(u0.x, u1.y));
            texCoords.Append(new Vector2(u0.x, u0.y));
            texCoords.Append(new Vector2(u1.x, u0.y));
            texCoords.Append(new Vector2(u1.x, u1.y));
        }
        else
        {
            texCoords.Append(new Vector2(u1.x, u0.y));
            texCoords.Append(new Vector2(u0.x, u0.y));
            texCoords.Append(new Vector2(u0.x, u1.y));
            texCoords.Append(new Vector2(u1.x, u1.y));
        }
        vertices.Append(new Vector3(q1.x, q0.y, 0f));
        vertices.Append(new Vector3(q0.x, q0.y, 0f));
        vertices.Append(new Vector3(q0.x, q1.y, 0f));
        vertices.Append(new Vector3(q1.x, q1.y, 0f));
    }
}
