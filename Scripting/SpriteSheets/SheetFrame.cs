// One frame of an atlas: where its pixels lie in the texture, its untrimmed size and its
// rectangle in texture coordinates (origin bottom-left). Immutable once built.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public sealed class SheetFrame
    {
        public readonly string name;
        public readonly string baseName;
        SheetPixelRect frameRect;
        SheetPixelSize sourceSize;
        SheetPixelRect spriteSourceRect;
        public readonly SheetAtlas atlas;
        Rect uvRect;
        bool trimmed;
        bool rotated;
        float unitWidth;
        float unitHeight;
        float scale;

        public SheetFrame(string name, Dictionary<string, object> entry, SheetAtlas atlas)
        {
            this.name = name;
            this.atlas = atlas;
            uvRect = new Rect(0f, 0f, 0f, 0f);
            if (name.Length > SheetTexts.kSuffixLength && name.Contains(SheetTexts.kSuffixMarker))
                baseName = name.Substring(0, name.Length - SheetTexts.kSuffixLength);
            foreach (KeyValuePair<string, object> member in entry) {
                switch (member.Key) {
                case SheetTexts.kFrameRect:
                    frameRect = new SheetPixelRect(SheetValues.AsObject(member.Value, member.Key));
                    break;
                case SheetTexts.kSourceSize:
                    sourceSize = new SheetPixelSize(SheetValues.AsObject(member.Value, member.Key));
                    break;
                case SheetTexts.kSpriteSourceRect:
                    spriteSourceRect = new SheetPixelRect(SheetValues.AsObject(member.Value, member.Key));
                    break;
                case SheetTexts.kTrimmed:
                    trimmed = SheetValues.ToFlag(member.Value);
                    break;
                case SheetTexts.kRotated:
                    rotated = SheetValues.ToFlag(member.Value);
                    break;
                }
            }
            if (frameRect == null)
                throw new SheetJsonException(SheetTexts.kMissingEntry + SheetTexts.kFrameRect + " in " + name);
            if (sourceSize == null)
                throw new SheetJsonException(SheetTexts.kMissingEntry + SheetTexts.kSourceSize + " in " + name);
            scale = atlas.GetInfo().scale;
            unitWidth = sourceSize.width / scale;
            unitHeight = sourceSize.height / scale;
            ComputeUvRect();
        }

        void ComputeUvRect()
        {
            double inverseWidth = 1.0 / atlas.GetWidth();
            double inverseHeight = 1.0 / atlas.GetHeight();
            float width = (float)((rotated ? frameRect.height : frameRect.width) * inverseWidth);
            float height = (float)((rotated ? frameRect.width : frameRect.height) * inverseHeight);
            float x = (float)(frameRect.x * inverseWidth);
            float y = (float)(1.0 - frameRect.y * inverseHeight - height);
            uvRect = new Rect(x, y, width, height);
        }

        const float kGuiQuarterTurn = -90f;

        /// Draws the frame into a rectangle of the GUI: a trimmed frame at its place inside the
        /// untrimmed image, a turned one turned back (left as stored with keepUpright).
        public void DrawToGui(Rect target, bool keepUpright = false)
        {
            Texture texture = atlas.GetTexture();
            if (texture == null)
                return;
            float x = target.x, y = target.y, width = target.width, height = target.height;
            if (trimmed && spriteSourceRect == null) {
                Debug.LogError(SheetTexts.kNoTrimPlace + name);
                return;
            }
            if (trimmed) {
                float s = width / sourceSize.width;
                x += spriteSourceRect.x * s;
                y += spriteSourceRect.y * s;
                width = spriteSourceRect.width * s;
                height = spriteSourceRect.height * s;
            }
            if (!rotated) {
                GUI.DrawTextureRegion(new Rect(x, y, width, height), texture, uvRect, true);
                return;
            }
            Matrix4x4 saved = GUI.matrix;
            Rect turned = new Rect(x + width / 2f - height / 2f, y + height / 2f - width / 2f, height, width);
            if (!keepUpright)
                GUIUtility.RotateAroundPivot(kGuiQuarterTurn, turned.center);
            GUI.DrawTextureRegion(turned, texture, uvRect, true);
            GUI.matrix = saved;
        }

        public float GetScale() { return scale; }
        public Rect GetUvRect() { return uvRect; }
        public float GetUnitWidth() { return unitWidth; }
        public float GetUnitHeight() { return unitHeight; }
        public bool IsRotated() { return rotated; }
        public bool IsTrimmed() { return trimmed; }
        public SheetPixelRect GetFrameRect() { return frameRect; }
        public SheetPixelSize GetSourceSize() { return sourceSize; }
        /// Null when the description gave none.
        public SheetPixelRect GetSpriteSourceRect() { return spriteSourceRect; }
    }
}
