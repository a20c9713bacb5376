// One frame of a flip-book animation: the object it shows, how much longer than the sequence's
// spacing it stays, its place in the animator's frame list, and the visibility last applied.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class AnimationFrame : IObjectRecord
    {
        public GameObject gameObject;
        public ShapeOutlineGroup outlines;
        /// Extra seconds this frame stays visible, on top of the sequence's spacing.
        public float hold;
        /// The frame's position in the animator's frame list.
        public int index;
        /// Makes the next visibility change apply even when the state looks unchanged.
        public bool dirty;
        public bool visible;

        public AnimationFrame(GameObject gameObject)
        {
            this.gameObject = gameObject;
        }

        public OrvelEngine.Object GetRecordObject()
        {
            return gameObject;
        }

        public bool IsVisible()
        {
            return visible;
        }

        public void SetVisible(bool on)
        {
            if (on == visible && !dirty)
                return;
            dirty = false;
            visible = on;
            if (gameObject != null)
                gameObject.SetActive(on);
        }

        /// The outlines of the frame's shapes, built from its object when none are cached.
        public ShapeOutlineGroup GetOutlines()
        {
            if (outlines != null && outlines.outlines.Count > 0)
                return outlines;
            outlines = new ShapeOutlineGroup(gameObject);
            return outlines;
        }

        public void SetOutlines(ShapeOutlineGroup group)
        {
            outlines = group;
        }
    }
}
