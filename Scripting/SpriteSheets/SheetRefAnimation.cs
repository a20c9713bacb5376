// A frame-list animation of the sprite on its own object, switching the renderer's material to
// each frame's atlas.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetRefAnimation : SheetAnimationBase
    {
        SheetSprite sprite;
        public List<SheetFrameRef> frames = new List<SheetFrameRef>();

        SheetSprite GetSprite()
        {
            if (sprite == null)
                sprite = GetComponent<SheetSprite>();
            return sprite;
        }

        public virtual void AddFrame(SheetFrameRef frame)
        {
            frames.Add(frame);
        }

        public override void ShowFrame(int index)
        {
            Renderer renderer = GetComponent<Renderer>();
            if (frames.Count == 0) {
                renderer.material = null;
                return;
            }
            SheetFrameRef entry = frames[index];
            GetSprite().ShowEntry(entry, SheetMaterials.Load(entry.atlasName));
        }

        public override void Refresh()
        {
            ShowFrame(current);
        }

        public override void UpdateCollider()
        {
        }

        public override void ClearFrames()
        {
            frames = new List<SheetFrameRef>();
        }

        public override int LastIndex()
        {
            return frames.Count - 1;
        }
    }
}
