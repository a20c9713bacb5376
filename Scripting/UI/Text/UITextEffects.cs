// The shadow and outline of a printed text: each pass turns the text quads of a block into an
// effect copy (moved and recoloured) and appends a fresh copy of the text after them, so the
// effect is drawn first and the text on top. A shadow doubles the quads, an outline makes five.
using OrvelEngine;

public static class UITextEffects
{
    /// Applies the effect to the quads appended from start on; (dx, dy) is the effect offset in
    /// the text's units with y pointing up in font pixels.
    public static void Add(UITextEffect effect, UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                           UIArrayList<Color32> colors, int start, float dx, float dy, Color32 effectColor)
    {
        if (effect == UITextEffect.Plain)
            return;
        int end = vertices.count;
        ApplyEffect(vertices, texCoords, colors, start, end, dx, -dy, effectColor);
        if (effect != UITextEffect.Outlined)
            return;
        float[] outlineSteps = { -dx, dy, dx, dy, -dx, -dy };
        for (int pass = 0; pass < outlineSteps.Length; pass += 2)
        {
            start = end;
            end = vertices.count;
            ApplyEffect(vertices, texCoords, colors, start, end, outlineSteps[pass], outlineSteps[pass + 1], effectColor);
        }
    }

    /// Copies the block [start, end) to the lists' ends, then moves the originals by (x, y) and
    /// gives them the effect colour.
    public static void ApplyEffect(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                   UIArrayList<Color32> colors, int start, int end, float x, float y, Color32 effectColor)
    {
        Vector3 shift = new Vector3(x, y, 0f);
        for (int i = start; i < end; ++i)
        {
            vertices.Append(vertices.items[i]);
            texCoords.Append(texCoords.items[i]);
            colors.Append(colors.items[i]);
            vertices.items[i] += shift;
            colors.items[i] = effectColor;
        }
    }
}
