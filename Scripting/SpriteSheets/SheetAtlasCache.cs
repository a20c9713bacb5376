// Every atlas of the process by name, built once from its two resources and kept for good. An
// atlas that fails to build is reported and not kept, so the next request tries again.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public static class SheetAtlasCache
    {
        static readonly Dictionary<string, SheetAtlas> atlases = new Dictionary<string, SheetAtlas>(StringComparer.Ordinal);

        public static SheetAtlas GetAtlas(string atlasName)
        {
            if (string.IsNullOrEmpty(atlasName))
                return null;
            SheetAtlas atlas;
            if (atlases.TryGetValue(atlasName, out atlas))
                return atlas;
            if (Resources.Load(atlasName + SheetTexts.kDescriptionSuffix) == null)
                return null;
            if (Resources.Load(atlasName) == null)
                return null;
            LoadAtlas(atlasName);
            atlases.TryGetValue(atlasName, out atlas);
            return atlas;
        }

        public static void LoadAtlas(string atlasName)
        {
            if (atlasName == null || atlases.ContainsKey(atlasName))
                return;
            try {
                TextAsset description = Resources.Load(atlasName + SheetTexts.kDescriptionSuffix, typeof(TextAsset)) as TextAsset;
                Texture texture = Resources.Load(atlasName, typeof(Texture)) as Texture;
                if (description == null)
                    throw new SheetJsonException(SheetTexts.kNoText);
                if (texture == null)
                    throw new SheetJsonException(SheetTexts.kNoTexture);
                atlases[atlasName] = new SheetAtlas(description.text, texture, atlasName);
            } catch (Exception failure) {
                Debug.LogError(SheetTexts.kAtlasLoadFailed + atlasName);
                Debug.LogError(failure.Message);
            }
        }
    }
}
