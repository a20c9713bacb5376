// The importer's gradients: linear and radial gradient elements read into two-colour gradient
// records (the stop below an offset of one half gives the second colour, the stop at or above it
// the first), their end points brought into engine coordinates, and a shape's fill written from
// one as an offset, a scale and an angle.
//
// A radial gradient runs from its focus (its centre when it has none) to its centre plus (r, 0);
// a gradient whose ends coincide keeps scale 1; a matrix reads the six numbers after its
// keyword; stop offsets take percentages (a missing one is 0) and stop colours keywords; an
// unreadable stop is logged and skipped; a gradient that refers to another starts from it (its
// stops and the attributes it states: centre, radius, focus, ends, transform), and its own
// attributes then replace what they state.
using System;
using System.Globalization;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const string kFocusXAttribute = "fx";
        const string kFocusYAttribute = "fy";
        const string kGradientTransformAttribute = "gradientTransform";
        const string kStopOffsetAttribute = "offset";
        const string kStopColorProperty = "stop-color";
        const string kStopOpacityProperty = "stop-opacity";
        const int kLinearGradient = 0;
        const int kRadialGradient = 1;
        const float kStopSides = 0.5f;
        const float kPercentScale = 0.01f;

        const string kGradientMessage = "Gradient element, child nodes:     ";
        const string kGradientRegistered = "Gradient registered:  ";
        const string kStopAttributeMessage = "Stop attribute ";
        const string kGradientTransformMessage = "Transform of gradient: ";
        const string kGradientTranslation = "Gradient translation: ";
        const string kGradientColorMessage = "Gradient fill colour: ";
        const string kGradientAngleMessage = "Gradient angle:  ";
        const string kStrayStop = "A gradient stop outside a gradient was ignored";
        const string kGradientUnitsAttribute = "gradientUnits";
        const string kSpreadMethodAttribute = "spreadMethod";
        const string kPadSpread = "pad";
        const string kRadialDrawn = "its radial gradient is drawn as a two-colour linear one, from the focus to one radius right of the centre";
        const string kStopsDrawn = "its gradient of more than two stops is drawn with two colours: the last stop before the middle and the last from the middle on";
        const string kUnitsDrawn = "its gradient in bounding-box units (the default) is placed as if in drawing units";
        const string kSpreadDrawn = "its gradient is drawn padded, without its spread method";
        const string kUnreadGradientReference = "its gradient takes its stops from a gradient not read before it, and is drawn black";
        const string kGradientOpacity = "its gradient fill is drawn in its stops' opacities alone, without the fill, element and group opacities";
        const string kGradientOpacityTogether = " (together ";
        const string kGradientOpacityTail = " the drawing gives it";
        const string kPartialGradientTransform = "its gradient transform is applied in its matrices and translations only";
        const string kSkewingGradientTransform = "its gradient is drawn without the skew (or the uneven scale) of its gradient transform's matrix: the matrix places the gradient's ends, not the slant or stretch of its colour bands";
        // The cosine of the angle between two directions up to which they count as square (half
        // a degree from it), and the relative difference up to which two scales count as even.
        const float kSkewTolerance = 0.01f;

        void ReadGradient(XmlNode node, ImportElement element, int kind, bool keepPoint, int depth)
        {
            GradientRecord gradient = GradientRecord.Create();
            element.gradient = gradient;
            gradient.kind = kind;
            var limits = new GradientLimits();
            var geometry = new GradientGeometry();
            // The referenced gradient comes first and the gradient's own attributes override it,
            // wherever the reference stands: attribute order carries no meaning in a document.
            XmlAttribute reference = node.Attributes[kReferenceAttribute];
            if (reference != null)
            {
                CopyGradientReference(gradient, reference.Value.Length > 0 ? reference.Value.Substring(1) : "", limits, geometry);
                // A radial gradient that takes a linear one's stops stays radial.
                gradient.kind = kind;
            }
            foreach (XmlAttribute attribute in node.Attributes)
            {
                string value = attribute.Value;
                switch (attribute.Name)
                {
                    case kIdAttribute:
                        gradient.id = value;
                        break;
                    case kGradientUnitsAttribute:
                        limits.units = value.Trim();
                        break;
                    case kSpreadMethodAttribute:
                        limits.spread = value.Trim();
                        break;
                    case kLineX1Attribute:
                        geometry.x1 = ValueParser.ParseNumber(value);
                        break;
                    case kLineY1Attribute:
                        geometry.y1 = ValueParser.ParseNumber(value);
                        break;
                    case kLineX2Attribute:
                        geometry.x2 = ValueParser.ParseNumber(value);
                        break;
                    case kLineY2Attribute:
                        geometry.y2 = ValueParser.ParseNumber(value);
                        break;
                    case kCentreXAttribute:
                        geometry.cx = ValueParser.ParseNumber(value);
                        break;
                    case kCentreYAttribute:
                        geometry.cy = ValueParser.ParseNumber(value);
                        break;
                    case kFocusXAttribute:
                        geometry.fx = ValueParser.ParseNumber(value);
                        break;
                    case kFocusYAttribute:
                        geometry.fy = ValueParser.ParseNumber(value);
                        break;
                    case kRadiusAttribute:
                        geometry.r = ValueParser.ParseNumber(value);
                        break;
                    case kGradientTransformAttribute:
                        geometry.transform = value;
                        break;
                }
            }
            geometry.SetEnds(gradient, kind == kRadialGradient);
            m_Context.gradientGeometry[gradient] = geometry;
            string transform = geometry.transform ?? "";
            if (logStyles)
                Debug.Log(kGradientMessage + node.ChildNodes.Count);
            int stops = 0;
            foreach (XmlNode child in node.ChildNodes)
            {
                if (child.NodeType == XmlNodeType.Element && child.Name == kStopElement)
                    ++stops;
            }
            if (stops > 0)
                limits.stops = stops;
            limits.partialTransform = HasUnappliedGradientFunction(transform);
            m_Context.gradientLimits[gradient] = limits;
            try
            {
                foreach (XmlNode child in node.ChildNodes)
                    ParseNode(child, element, keepPoint, depth + 1, 0);
                limits.skewingTransform = Skews(gradient, kind == kRadialGradient, transform);
                FinishGradientPoints(transform, element);
            }
            finally
            {
                element.gradient = null;
            }
            if (m_Context.gradients.ContainsKey(gradient.id))
                return;
            if (logStyles)
                Debug.Log(kGradientRegistered + gradient.id);
            m_Context.gradients.Add(gradient.id, gradient);
        }

        // Runs before the gradient's own attributes, which then replace what they state (its
        // identifier among them); the geometry starts from what the source states.
        void CopyGradientReference(GradientRecord gradient, string id, GradientLimits limits, GradientGeometry geometry)
        {
            GradientRecord source;
            if (!m_Context.gradients.TryGetValue(id, out source))
            {
                limits.unreadReference = id;
                return;
            }
            GradientLimits sourceLimits;
            if (m_Context.gradientLimits.TryGetValue(source, out sourceLimits))
                limits.TakeUnstatedFrom(sourceLimits);
            gradient.CopyFrom(source);
            GradientGeometry sourceGeometry;
            if (m_Context.gradientGeometry.TryGetValue(source, out sourceGeometry))
                geometry.CopyFrom(sourceGeometry);
        }

        void ReadGradientStop(XmlNode node, ImportElement element)
        {
            string offsetText = "", colorText = "", opacityText = "";
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (logStyles)
                    Debug.Log(kStopAttributeMessage + attribute.Name + " " + attribute.Value);
                switch (attribute.Name)
                {
                    case kStopOffsetAttribute:
                        offsetText = attribute.Value;
                        break;
                    case kStopColorProperty:
                        colorText = attribute.Value;
                        break;
                    case kStopOpacityProperty:
                        opacityText = attribute.Value;
                        break;
                    case kStyleAttribute:
                        foreach (StyleDeclaration declaration in ParseStyleDeclarations(attribute.Value))
                        {
                            if (declaration.property == kStopColorProperty)
                                colorText = declaration.value;
                            else if (declaration.property == kStopOpacityProperty)
                                opacityText = declaration.value;
                        }
                        break;
                }
            }
            GradientRecord gradient = element.gradient;
            if (gradient == null)
            {
                Debug.LogWarning(kStrayStop);
                return;
            }
            string trimmedColor = colorText.Trim();
            Color color = trimmedColor.Length > 0 ? ReadColor(trimmedColor) : ColorParser.ParseHexColor("");
            // Read as every number of the drawing is (ValueParser.ParseNumber): in the invariant
            // culture, for the runtime's culture follows the locale, and in a comma-decimal one
            // its plain parse reads 0.5 as 5.
            if (opacityText.Trim().Length > 0)
                color.a = float.Parse(opacityText.Trim(), NumberStyles.Float, CultureInfo.InvariantCulture);
            // A stop without an offset stands at 0, as SVG reads it (icon themes' drawings write
            // their first stops so): refused, the stop's colour would be lost to its gradient.
            float offset = offsetText.Trim().Length == 0 ? 0f : ParseStopOffset(offsetText.Trim());
            if (offset < kStopSides)
                gradient.color2 = color;
            else
                gradient.color1 = color;
        }

        // A number, or a percentage of one; raises FormatException on other text.
        static float ParseStopOffset(string text)
        {
            if (text[text.Length - 1] == ParserTexts.kPercent)
                return float.Parse(text.Substring(0, text.Length - 1), NumberStyles.Float, CultureInfo.InvariantCulture) *
                       kPercentScale;
            return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
        }

        // The current gradient's ends in engine coordinates: through its transform (in drawing
        // coordinates), then with y flipped.
        void FinishGradientPoints(string transform, ImportElement element)
        {
            GradientRecord gradient = element.gradient;
            if (string.IsNullOrEmpty(transform))
            {
                gradient.y1 = -gradient.y1;
                gradient.y2 = -gradient.y2;
                return;
            }
            Vector2 start = TransformGradientPoint(gradient.x1, gradient.y1, transform);
            gradient.SetStart(start.x, start.y);
            Vector2 end = TransformGradientPoint(gradient.x2, gradient.y2, transform);
            gradient.SetEnd(end.x, end.y);
        }

        /// The point through the transform list's matrices and translations (other functions are
        /// not applied), each matrix with the six numbers after its keyword, as an object's
        /// transform reads them. A function without its numbers raises IndexOutOfRangeException.
        Vector2 TransformGradientPoint(float x, float y, string transform)
        {
            if (string.IsNullOrEmpty(transform))
                return new Vector2(x, y);
            if (verbose)
                Debug.Log(kGradientTransformMessage + transform);
            string[] tokens = TransformTokens(transform);
            for (int i = 0; i < tokens.Length; ++i)
            {
                if (tokens[i] == ParserTexts.kMatrix)
                {
                    if (tokens.Length < i + 1 + kMatrixNumbers)
                        throw new IndexOutOfRangeException(kShortMatrix);
                    float a = ValueParser.ParseNumber(tokens[i + 1]), b = ValueParser.ParseNumber(tokens[i + 2]);
                    float c = ValueParser.ParseNumber(tokens[i + 3]), d = ValueParser.ParseNumber(tokens[i + 4]);
                    float e = ValueParser.ParseNumber(tokens[i + 5]), f = ValueParser.ParseNumber(tokens[i + 6]);
                    float nx = a * x + c * y + e;
                    y = b * x + d * y + f;
                    x = nx;
                    i += kMatrixNumbers;
                }
                else if (tokens[i] == ParserTexts.kTranslate)
                {
                    float tx = ValueParser.ParseNumber(tokens[i + 1]);
                    float ty = ValueParser.ParseNumber(tokens[i + 2]);
                    if (verbose)
                        Debug.Log(kGradientTranslation + tx + "," + ty);
                    x += tx;
                    y += ty;
                    i += 2;
                }
            }
            return new Vector2(x, y);
        }

        /// The shape's fill as the style's gradient: its colours, the middle of its ends as the
        /// offset, the inverse half length as the scale (1 for coinciding ends) and the direction.
        void ApplyGradientFill(ImportShape shape, ImportStyle style)
        {
            GradientRecord gradient = style.fillGradient;
            var start = new Vector2(gradient.x1, gradient.y1);
            var end = new Vector2(gradient.x2, gradient.y2);
            if (logStyles)
                Debug.Log(kGradientColorMessage + gradient.color1);
            NoteGradientLimits(gradient);
            // The stops' opacities are the colours' alphas: the fill, element and group
            // opacities do not reach them.
            float unapplied = style.MeantFillOpacity();
            if (!SameAlpha(unapplied, 1f))
                Dropped(kGradientOpacity, kGradientOpacity + kGradientOpacityTogether + AlphaText(unapplied) + ")" + kGradientOpacityTail,
                        kGradientOpacity + kGradientOpacityTail);
            ISplineFill fill = shape.spline.GetFill();
            fill.SetColor1(gradient.color1);
            fill.SetColor2(gradient.color2);
            fill.SetOverride(true);
            fill.SetGradientOffset((start + end) / 2f);
            float halfLength = (end - start).magnitude / 2f;
            fill.SetGradientScale(halfLength > 0f && !float.IsInfinity(halfLength) ? 1f / halfLength : 1f);
            float angle = ValueParser.GetDirectionAngle(start.x, start.y, end.x, end.y);
            if (logStyles)
                Debug.Log(kGradientAngleMessage + angle);
            fill.SetGradientAngle(angle);
        }

        // A gradient transform is applied to the gradient's ends in its matrices and
        // translations only.
        static bool HasUnappliedGradientFunction(string transform)
        {
            if (string.IsNullOrEmpty(transform))
                return false;
            foreach (string token in TransformTokens(transform))
            {
                if (token == ParserTexts.kRotate || token == ParserTexts.kScale || token == ParserTexts.kSkewX ||
                    token == ParserTexts.kSkewY)
                    return true;
            }
            return false;
        }

        // Whether the transform's matrices lose their look on the gradient drawn between the
        // transformed ends: a linear gradient's colour bands stay square to the line between its
        // ends, so the transform must keep the direction across the gradient square to the one
        // along it; a radial gradient's circles stay circles, so it must turn and scale alike in
        // every direction.
        bool Skews(GradientRecord gradient, bool radial, string transform)
        {
            if (string.IsNullOrEmpty(transform))
                return false;
            Vector2 origin = TransformGradientPoint(0f, 0f, transform);
            var along = new Vector2(gradient.x2 - gradient.x1, gradient.y2 - gradient.y1);
            if (radial || along.sqrMagnitude == 0f)
                along = new Vector2(1f, 0f);
            else
                along.Normalize();
            var across = new Vector2(-along.y, along.x);
            Vector2 a = TransformGradientPoint(along.x, along.y, transform) - origin;
            Vector2 b = TransformGradientPoint(across.x, across.y, transform) - origin;
            float la = a.magnitude, lb = b.magnitude;
            if (la == 0f || lb == 0f || float.IsNaN(la * lb) || float.IsInfinity(la * lb))
                return false;
            bool square = Mathf.Abs(Vector2.Dot(a, b)) <= kSkewTolerance * la * lb;
            return !square || (radial && Mathf.Abs(la - lb) > kSkewTolerance * Mathf.Max(la, lb));
        }

        // What of the gradient the shape's two-colour gradient does not draw.
        void NoteGradientLimits(GradientRecord gradient)
        {
            if (gradient.kind == kRadialGradient)
                Dropped(kRadialDrawn, kRadialDrawn);
            GradientLimits limits;
            if (m_Context == null || !m_Context.gradientLimits.TryGetValue(gradient, out limits))
                return;
            if (limits.stops > 2)
                Dropped(kStopsDrawn, kStopsDrawn);
            if (limits.units != kUserSpaceUnits)
                Dropped(kUnitsDrawn, kUnitsDrawn);
            if (limits.spread != null && limits.spread != kPadSpread)
                DroppedWith(kSpreadDrawn, " " + limits.spread);
            if (limits.partialTransform)
                Dropped(kPartialGradientTransform, kPartialGradientTransform);
            if (limits.skewingTransform)
                Dropped(kSkewingGradientTransform, kSkewingGradientTransform);
            if (limits.unreadReference != null && limits.stops == 0)
                DroppedWith(kUnreadGradientReference, ": " + limits.unreadReference);
        }
    }
}
