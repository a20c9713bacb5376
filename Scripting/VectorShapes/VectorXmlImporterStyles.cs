// The importer's styles: presentation attributes and style declarations folded into one text,
// parsed into the style in force and written into each finished shape.
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const string kMiterLimitProperty = "stroke-miterlimit";
        const string kLineJoinProperty = "stroke-linejoin";
        const string kLineCapProperty = "stroke-linecap";
        const string kOpacityProperty = "opacity";
        const string kFillProperty = "fill";
        const string kStrokeProperty = "stroke";
        const string kStrokeWidthProperty = "stroke-width";
        const string kStrokeOpacityProperty = "stroke-opacity";
        const string kFillOpacityProperty = "fill-opacity";
        const string kNoPaint = "none";
        const string kTransparentPaint = "transparent";
        const string kReferencePaintPrefix = "url";
        const string kDefaultMiterLimit = "4";
        const string kMiterJoin = "miter";
        const char kHexMarker = '#';
        const string kStyleTextMessage = "Style declarations: ";
        const string kStrokeWidthMessage = "Stroke width:  ";
        const string kUnreadColor = "a colour the importer does not read: '";
        const string kUnknownFillReference = "its fill names no gradient read before it and is drawn in the solid colour in force";
        const string kUnknownStrokeReference = "its stroke names no gradient read before it and is not drawn";
        const string kGradientStroke = "its gradient stroke is drawn in one colour, the middle of the gradient's two";
        const string kReplacedOpacity = "its opacities replace one another where the drawing multiplies them (its opacity, its groups' and its fill and stroke opacities)";
        const string kDrawnWith = ": drawn with ";
        const string kFillAlphaWord = "fill alpha ";
        const string kStrokeAlphaWord = "stroke alpha ";
        const string kMeantWord = " instead of ";
        const float kAlphaStep = 0.5f / 255f;

        static bool IsPresentationProperty(string name)
        {
            switch (name)
            {
                case kMiterLimitProperty:
                case kLineJoinProperty:
                case kLineCapProperty:
                case kOpacityProperty:
                case kFillProperty:
                case kStrokeProperty:
                case kStrokeWidthProperty:
                case kStrokeOpacityProperty:
                case kFillOpacityProperty:
                    return true;
                default:
                    return false;
            }
        }

        bool CollectPresentationAttribute(string name, string value, ImportElement element)
        {
            if (name == null)
                return false;
            bool presentation = IsPresentationProperty(name);
            if (!presentation && name != kStyleAttribute)
                return false;
            // A style attribute need not end its last declaration with ';'.
            if (!string.IsNullOrEmpty(element.styleText) && !element.styleText.EndsWith(";"))
                element.styleText += ";";
            element.styleText += presentation ? name + ":" + value + ";" : value;
            return true;
        }

        /// The property:value declarations of a style text, trimmed; a trailing fragment without
        /// ':' is dropped, and one that ends at its ':' has an empty value.
        public static IEnumerable<StyleDeclaration> ParseStyleDeclarations(string text)
        {
            if (string.IsNullOrEmpty(text))
                yield break;
            int i = 0;
            while (i < text.Length)
            {
                StyleDeclaration declaration = StyleDeclaration.Create();
                int colon = text.IndexOf(':', i);
                if (colon < 0)
                    yield break;
                int end = text.IndexOf(';', colon + 1);
                if (end < 0)
                    end = text.Length;
                declaration.property = text.Substring(i, colon - i).Trim();
                declaration.value = text.Substring(colon + 1, end - colon - 1).Trim();
                yield return declaration;
                i = end + 1;
            }
        }

        void ParseStyleText(ImportElement element)
        {
            if (string.IsNullOrEmpty(element.styleText))
                return;
            ImportStyle style = element.style;
            foreach (StyleDeclaration declaration in ParseStyleDeclarations(element.styleText))
            {
                string value = declaration.value;
                switch (declaration.property)
                {
                    case kMiterLimitProperty:
                        if (value != kDefaultMiterLimit)
                            style.cornerMode = 1;
                        break;
                    case kLineJoinProperty:
                        style.cornerMode = value == kMiterJoin ? 1 : 0;
                        break;
                    case kOpacityProperty:
                        // Replaces both opacities in force; the element's own opacity is kept
                        // for the warnings.
                        style.opacity = ValueParser.ParseNumber(value);
                        style.fillOpacity = style.opacity;
                        style.strokeOpacity = style.opacity;
                        break;
                    case kFillProperty:
                        ReadFill(style, value);
                        break;
                    case kStrokeProperty:
                        ReadStroke(style, value);
                        break;
                    case kStrokeWidthProperty:
                        string stripped = ValueParser.StripUnitSuffix(value);
                        if (verbose)
                            Debug.Log(kStrokeWidthMessage + stripped);
                        style.strokeWidth = ValueParser.ParseNumber(stripped);
                        break;
                    case kStrokeOpacityProperty:
                        style.strokeOpacity = ValueParser.ParseNumber(value);
                        style.declaredStrokeOpacity = style.strokeOpacity;
                        break;
                    case kFillOpacityProperty:
                        style.fillOpacity = ValueParser.ParseNumber(value);
                        style.declaredFillOpacity = style.fillOpacity;
                        break;
                }
            }
        }

        static bool IsNoPaint(string value)
        {
            return value == kNoPaint || value == kTransparentPaint;
        }

        // A colour that is neither a '#' colour nor a keyword of the table raises FormatException,
        // which skips the element. A reference that names no gradient read before it leaves the
        // fill solid in the colour in force.
        void ReadFill(ImportStyle style, string value)
        {
            if (IsNoPaint(value))
            {
                style.hasFill = false;
                return;
            }
            style.hasFill = true;
            // A later colour replaces an earlier gradient fill.
            if (!value.StartsWith(kReferencePaintPrefix, StringComparison.Ordinal))
            {
                SetSolidFill(style, ReadColor(value));
                return;
            }
            GradientRecord gradient = ReferencedGradient(value);
            if (gradient != null)
            {
                style.fillIsGradient = true;
                style.fillGradient = gradient;
            }
            else
                DroppedWith(kUnknownFillReference, ": " + value);
        }

        // The gradient a paint reference names, when one was read before it (a fallback colour
        // after the reference is not read).
        GradientRecord ReferencedGradient(string value)
        {
            string id = ValueParser.GetReferenceId(value);
            GradientRecord gradient;
            return m_Context.gradients.TryGetValue(id, out gradient) ? gradient : null;
        }

        static void SetSolidFill(ImportStyle style, Color color)
        {
            style.fillColor = color;
            style.fillIsGradient = false;
        }

        // A stroke has no gradient: one that names a gradient is drawn in the gradient's middle
        // colour, one that names anything else is not drawn, each with the drawing's warning. A
        // reference stroke does not end the import (nor skip the element, as the keyword lookup
        // would): 155 of the 846 drawings of Tango's icon theme stroke with gradients, and each
        // would lose the element, its fill included, and with the end of the import everything
        // after it.
        void ReadStroke(ImportStyle style, string value)
        {
            if (IsNoPaint(value))
            {
                style.hasStroke = false;
                return;
            }
            if (value.StartsWith(kReferencePaintPrefix, StringComparison.Ordinal))
            {
                GradientRecord gradient = ReferencedGradient(value);
                if (gradient == null)
                {
                    DroppedWith(kUnknownStrokeReference, ": " + value);
                    style.hasStroke = false;
                    return;
                }
                Dropped(kGradientStroke, kGradientStroke);
                style.strokeColor = Color.Lerp(gradient.color1, gradient.color2, 0.5f);
            }
            else
                style.strokeColor = ReadColor(value);
            style.hasStroke = true;
        }

        /// A '#' colour of three or six (or more) digits, or a colour keyword of the table; other
        /// text raises FormatException.
        static Color ReadColor(string value)
        {
            if (value.Length > 0 && value[0] == kHexMarker)
            {
                string digits = value.Substring(1);
                if (digits.Length == 3 || digits.Length >= 6)
                    return ColorParser.ParseHexColor(digits);
            }
            else if (ColorParser.BuildColorTable().ContainsKey(value))
                return ColorParser.ParseHexColor(ColorParser.GetNamedColorHex(value));
            throw new FormatException(kUnreadColor + value + "'");
        }

        void ApplyStyleText(ImportElement element)
        {
            if (logStyles)
                Debug.Log(kStyleTextMessage + element.styleText);
            ParseStyleText(element);
            element.styleText = "";
        }

        void ApplyStyle(ImportShape shape, ImportStyle style)
        {
            ISpline spline = shape.spline;
            spline.SetFillType(style.fillType);
            ISplineOutline outline = spline.GetOutline();
            outline.SetType(style.outlineType);
            outline.SetWidth(style.strokeWidth);
            outline.SetCornerMode((SplineCornerMode)style.cornerMode);
            if (style.fillType == SplineFillType.Gradient)
            {
                ApplyGradientFill(shape, style);
            }
            else
            {
                Color fill = style.fillColor;
                spline.SetFillColor1(new Color(fill.r, fill.g, fill.b, style.fillOpacity));
            }
            Color stroke = style.strokeColor;
            outline.SetColor1(new Color(stroke.r, stroke.g, stroke.b, style.StrokeAlpha()));
            NoteReplacedOpacities(style);
        }

        // An opacity replaces the fill and stroke opacities in force, and a fill or stroke
        // opacity replaces an opacity, where the drawing multiplies them (an element's opacity
        // with its groups' and with its own fill and stroke opacities): said where the alphas
        // drawn differ from the products.
        void NoteReplacedOpacities(ImportStyle style)
        {
            string differs = "";
            if (style.fillType == SplineFillType.Solid && !SameAlpha(style.fillOpacity, style.MeantFillOpacity()))
                differs = kFillAlphaWord + AlphaText(style.fillOpacity) + kMeantWord + AlphaText(style.MeantFillOpacity());
            if (style.outlineType != SplineOutlineType.None && !SameAlpha(style.strokeOpacity, style.MeantStrokeOpacity()))
                differs += (differs.Length > 0 ? ", " : "") + kStrokeAlphaWord + AlphaText(style.strokeOpacity) + kMeantWord +
                           AlphaText(style.MeantStrokeOpacity());
            if (differs.Length > 0)
                Dropped(kReplacedOpacity, kReplacedOpacity + kDrawnWith + differs, kReplacedOpacity);
        }

        static string AlphaText(float alpha)
        {
            return alpha.ToString("0.###", CultureInfo.InvariantCulture);
        }

        // Alphas closer than half a step of an 8-bit colour channel draw alike.
        static bool SameAlpha(float a, float b)
        {
            return Mathf.Abs(a - b) < kAlphaStep;
        }
    }
}
