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
        /// The element's own opacity. Not applied to shapes (an opacity declaration sets
        /// fillOpacity and strokeOpacity); with the fields below it tells the warnings what the
        /// drawing means.
        public float opacity = 1f;
        /// The product of the enclosing groups' opacities; for the warnings only.
        public float groupOpacity = 1f;
        /// The fill and stroke opacities the element states or inherits, without what an
        /// opacity declaration wrote over them; for the warnings only.
        public float declaredFillOpacity = 1f;
        public float declaredStrokeOpacity = 1f;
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
            declaredFillOpacity = other.declaredFillOpacity;
            declaredStrokeOpacity = other.declaredStrokeOpacity;
            hasFill = other.hasFill;
            hasStroke = other.hasStroke;
            fillIsGradient = other.fillIsGradient;
            flag4 = other.flag4;
        }

        /// The alpha of the stroke: its colour's (below 1 only for the colour of a gradient) and
        /// its opacity.
        public float StrokeAlpha()
        {
            return strokeColor.a * strokeOpacity;
        }

        /// The fill's alpha factor as the drawing means it: the fill opacity, the element's
        /// opacity and the groups', multiplied.
        public float MeantFillOpacity()
        {
            return declaredFillOpacity * opacity * groupOpacity;
        }

        /// The stroke's alpha factor as the drawing means it.
        public float MeantStrokeOpacity()
        {
            return declaredStrokeOpacity * opacity * groupOpacity;
        }

        public string Describe()
        {
            return kFillLabel + fillType + kOutlineLabel + outlineType;
        }
    }
}
