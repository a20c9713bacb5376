// The presentation attributes in force while importing; a group copies them to its children.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ImportStyle : ScriptableObject
    {
        const string kFillLabel = "fill type:  ";
        const string kOutlineLabel = ", outline:   ";

        public GradientRecord fillGradient;
        public Object strokeReference;
        public SplineOutlineType outlineType;
        public Color strokeColor = new Color(0f, 0f, 0f, 1f);
        public Color strokeColor2 = new Color(0f, 0f, 0f, 1f);
        public float strokeOpacity = 1f;
        public float strokeWidth = 1f;
        public int cornerMode = 1;
        public SplineFillType fillType = SplineFillType.Solid;
        public Color fillColor = new Color(0f, 0f, 0f, 1f);
        public Color fillColor2 = new Color(0f, 0f, 0f, 1f);
        public float fillOpacity = 1f;
        /// The element's own opacity; with the enclosing groups' (groupOpacity), the fill and
        /// stroke opacities it multiplies the colours' alphas.
        public float opacity = 1f;
        /// The product of the enclosing groups' opacities.
        public float groupOpacity = 1f;
        public bool hasFill = true;
        public bool hasStroke;
        public bool fillIsGradient;
        public bool flag4;

        public static ImportStyle Create()
        {
            return CreateInstance(typeof(ImportStyle)) as ImportStyle;
        }

        public void CopyFrom(ImportStyle other)
        {
            fillGradient = other.fillGradient;
            strokeReference = other.strokeReference;
            outlineType = other.outlineType;
            strokeColor = other.strokeColor;
            strokeColor2 = other.strokeColor2;
            strokeOpacity = other.strokeOpacity;
            strokeWidth = other.strokeWidth;
            cornerMode = other.cornerMode;
            fillType = other.fillType;
            fillColor = other.fillColor;
            fillColor2 = other.fillColor2;
            fillOpacity = other.fillOpacity;
            opacity = other.opacity;
            groupOpacity = other.groupOpacity;
            hasFill = other.hasFill;
            hasStroke = other.hasStroke;
            fillIsGradient = other.fillIsGradient;
            flag4 = other.flag4;
        }

        /// The alpha factor of the fill: its opacity, the element's and the groups'.
        public float FillAlpha()
        {
            return fillOpacity * opacity * groupOpacity;
        }

        /// The alpha of the stroke: its colour's (below 1 for a gradient's colour), its opacity,
        /// the element's and the groups'.
        public float StrokeAlpha()
        {
            return strokeColor.a * strokeOpacity * opacity * groupOpacity;
        }

        public string Describe()
        {
            return kFillLabel + fillType + kOutlineLabel + outlineType;
        }
    }
}
