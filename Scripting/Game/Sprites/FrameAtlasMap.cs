// Which atlas holds a frame, for moving sprites between atlases (SpriteAtlasSwitcher). The game's
// content ships no sprite-sheet atlases, so nothing adds pairs yet: a frame not added reads as no atlas.
using System;
using System.Collections.Generic;

public static class FrameAtlasMap
{
    static readonly Dictionary<string, string> atlasOfFrame = new Dictionary<string, string>(StringComparer.Ordinal);

    /// Adds the pair; a frame name already present raises the dictionary's ArgumentException.
    public static void Add(string frameName, string atlasName)
    {
        atlasOfFrame.Add(frameName, atlasName);
    }

    /// The atlas name, or the empty text for a frame not in the map.
    public static string Lookup(string frameName)
    {
        string atlasName;
        return frameName != null && atlasOfFrame.TryGetValue(frameName, out atlasName) ? atlasName : "";
    }
}
