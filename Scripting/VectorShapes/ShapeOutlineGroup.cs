// The outlines of every vector shape on one game object (its own components, not its
// children's) under one bounding rectangle, moved, scaled and fitted into rectangles together.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeOutlineGroup
    {
        public List<ShapeOutline> outlines = new List<ShapeOutline>();
        public Rect bounds;

        public ShapeOutlineGroup(GameObject gameObject)
        {
            if (gameObject == null)
                return;
            foreach (VectorShape shape in gameObject.GetComponents<VectorShape>())
            {
                var outline = new ShapeOutline(shape);
                outlines.Add(outline);
                if (outlines.Count == 1)
                {
                    bounds = outline.GetBounds();
                    continue;
                }
                Rect r = outline.GetBounds();
                bounds = ShapeOutline.Include(ShapeOutline.Include(bounds, r.x, r.y), r.x + r.width, r.y + r.height);
            }
        }

        public Vector2 GetCenter()
        {
            return bounds.center;
        }

        public void SetCenter(Vector2 c)
        {
            Vector2 centre = bounds.center;
            if (centre.Equals(c))
                return;
            Vector2 d = centre - c;
            bounds.center = c;
            foreach (ShapeOutline outline in outlines)
                outline.SetCenter(outline.GetCenter() - d);
        }

        public void Scale(float s)
        {
            if (Mathf.Approximately(s, 1f))
                return;
            Vector2 c = bounds.center;
            bounds = ShapeOutline.ScaledAboutCentre(bounds, s);
            foreach (ShapeOutline outline in outlines)
            {
                outline.SetCenter((outline.GetCenter() - c) * s + c);
                outline.Scale(s);
            }
        }

        /// A uniform scale that makes the group's longer side as long as the target's same side.
        /// A group whose measured side is zero has nothing to scale and stays as it is.
        public void FitInto(Rect target)
        {
            float own, wanted;
            if (bounds.width < bounds.height)
            {
                own = bounds.height;
                wanted = target.height;
            }
            else
            {
                own = bounds.width;
                wanted = target.width;
            }
            if (Mathf.Approximately(own, wanted) || own == 0f)
                return;
            Scale(wanted / own);
        }

        /// Fits the group into the target, left-aligned and centred vertically.
        public void PlaceInto(Rect target)
        {
            FitInto(target);
            SetCenter(new Vector2(target.x + bounds.width / 2f, target.center.y));
        }
    }
}
