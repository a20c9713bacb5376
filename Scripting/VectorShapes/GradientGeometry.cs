// Where a gradient element places itself, as its attributes state it (before any transform and
// y flip), kept per gradient of an import. A gradient that refers to another starts from the
// other's stated attributes and replaces those it states itself, so that what it takes over is
// the other's centre, radius, focus, ends and transform, not the ends the other was finished with.
// Each kind reads its own attributes alone (a linear gradient's ends, a radial one's centre, focus
// and radius), so that one referring to a gradient of the other kind takes none of its geometry.
namespace OrvelVectorShapes
{
    public class GradientGeometry
    {
        // Linear: the start and end; null where unstated.
        public float? x1, y1, x2, y2;
        // Radial: the centre, the focus and the radius; null where unstated.
        public float? cx, cy, fx, fy, r;
        /// The gradient transform; null when unstated.
        public string transform;

        public void CopyFrom(GradientGeometry other)
        {
            x1 = other.x1;
            y1 = other.y1;
            x2 = other.x2;
            y2 = other.y2;
            cx = other.cx;
            cy = other.cy;
            fx = other.fx;
            fy = other.fy;
            r = other.r;
            transform = other.transform;
        }

        /// The record's ends in drawing coordinates. A linear gradient runs from its start to its
        /// end (0 where unstated); a radial one from its focus (its centre where unstated) to its
        /// centre plus (r, 0). Both radial ends come from the circle: the start at the first x
        /// plus r and the end y plus r would run a gradient without a focus from the drawing's
        /// origin to a point off its circle, drawing its colours across the wrong part of the shape.
        public void SetEnds(GradientRecord gradient, bool radial)
        {
            if (!radial)
            {
                gradient.x1 = x1 ?? 0f;
                gradient.y1 = y1 ?? 0f;
                gradient.x2 = x2 ?? 0f;
                gradient.y2 = y2 ?? 0f;
                return;
            }
            float centreX = cx ?? 0f, centreY = cy ?? 0f;
            gradient.x1 = fx ?? centreX;
            gradient.y1 = fy ?? centreY;
            gradient.x2 = centreX + (r ?? 0f);
            gradient.y2 = centreY;
        }
    }
}
