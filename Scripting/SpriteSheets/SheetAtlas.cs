// An atlas: its texture and the frames its description lists, looked up by name with or without
// an image-file suffix.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public sealed class SheetAtlas
    {
        readonly Dictionary<string, SheetFrame> frames;
        readonly Texture texture;
        public readonly string name;
        readonly SheetAtlasInfo info;
        readonly string[] frameSuffixes;
        readonly float height;
        readonly float width;

        /// Raises SheetJsonException (or the conversion's own error) when the description cannot
        /// be read or lacks a required entry.
        public SheetAtlas(string description, Texture texture, string name)
        {
            frames = new Dictionary<string, SheetFrame>(StringComparer.Ordinal);
            frameSuffixes = new string[SheetTexts.kFrameSuffixes.Length + 1];
            frameSuffixes[0] = "";
            SheetTexts.kFrameSuffixes.CopyTo(frameSuffixes, 1);
            this.texture = texture;
            this.name = name;

            Dictionary<string, object> root = SheetValues.AsObject(SheetJson.Decode(description), "root");
            Dictionary<string, object> frameTable = SheetValues.ObjectEntry(root, SheetTexts.kFrames);
            Dictionary<string, object> meta = SheetValues.ObjectEntry(root, SheetTexts.kMeta);
            Dictionary<string, object> size = SheetValues.ObjectEntry(meta, SheetTexts.kSize);
            height = SheetValues.ToFloat(SheetValues.Entry(size, SheetTexts.kHeight));
            width = SheetValues.ToFloat(SheetValues.Entry(size, SheetTexts.kWidth));
            info = new SheetAtlasInfo();
            info.atlasSize = new SheetSize(width, height);
            info.textureSize = new SheetSize((float)texture.width, (float)texture.height);
            info.scale = SheetValues.ToFloat(SheetValues.Entry(meta, SheetTexts.kScale));
            info.version = SheetValues.ToInt(SheetValues.Entry(meta, SheetTexts.kVersion));
            foreach (KeyValuePair<string, object> member in frameTable)
                frames[member.Key] = new SheetFrame(member.Key, SheetValues.AsObject(member.Value, member.Key), this);
        }

        public bool TryGetFrameExact(string key, out SheetFrame frame)
        {
            return frames.TryGetValue(key, out frame);
        }

        /// The frame of the name, tried as given first and then with each image-file suffix.
        public SheetFrame FindFrame(string frameName)
        {
            if (frameName == null)
                return null;
            foreach (string suffix in frameSuffixes) {
                SheetFrame frame;
                if (TryGetFrameExact(frameName + suffix, out frame))
                    return frame;
            }
            return null;
        }

        public bool HasFrame(string frameName)
        {
            return FindFrame(frameName) != null;
        }

        /// As FindFrame, with a warning when there is no such frame.
        public SheetFrame GetFrame(string frameName)
        {
            SheetFrame frame = FindFrame(frameName);
            if (frame == null)
                Debug.LogWarning(SheetTexts.kFrameMissingStart + frameName + SheetTexts.kFrameMissingMiddle + name +
                                 SheetTexts.kFrameMissingEnd);
            return frame;
        }

        public int FrameCount { get { return frames.Count; } }
        public Texture GetTexture() { return texture; }
        public float GetWidth() { return width; }
        public float GetHeight() { return height; }
        public SheetAtlasInfo GetInfo() { return info; }
    }
}
