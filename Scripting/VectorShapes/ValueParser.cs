// Numbers with units, references, tokens, text padding and a direction angle of drawing attributes.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Text.RegularExpressions;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class ValueParser
    {
        const float kPi = 3.1415927f;

        static readonly Regex stripExpression = new Regex(ParserTexts.kNamespaceDeclarationPattern,
                                                          RegexOptions.IgnoreCase | RegexOptions.CultureInvariant);

        // The number of a value such as 12.5px or 75%, read the same in every culture (invariant
        // decimal point, no thousands separators); 0 when it does not parse. The current culture
        // follows the locale, where 0.5 reads as 5 in a comma-decimal one, and a lenient parse
        // reads the list 1,5 as 15 in any.
        public static float ParseNumber(string text)
        {
            if (text == null)
                return 0f;
            float value;
            return float.TryParse(StripUnitSuffix(text), NumberStyles.Float, CultureInfo.InvariantCulture, out value) ? value : 0f;
        }

        // The text without its trailing unit characters and percent signs.
        public static string StripUnitSuffix(string text)
        {
            int end = text.Length;
            while (end > 0 && (text[end - 1] == ParserTexts.kPercent || IsUnitCharacter(text[end - 1])))
                --end;
            return end < text.Length ? text.Substring(0, end) : text;
        }

        public static bool IsUnitCharacter(char c)
        {
            return ParserTexts.kUnitCharacters.IndexOf(c) >= 0;
        }

        // The identifier a reference names: grad1 of "#grad1" and of "url(#grad1)"; "" without a
        // reference marker.
        public static string GetReferenceId(string text)
        {
            if (text.IndexOf(ParserTexts.kReferenceMarker) < 0)
                return "";
            string[] parts = text.Split(new[] { ParserTexts.kReferenceMarker }, 2);
            string reference = parts[1];
            string prefix = ParserTexts.kFunctionalReferencePrefix;
            if (text.Length >= prefix.Length && string.CompareOrdinal(text, 0, prefix, 0, prefix.Length) == 0)
            {
                int end = reference.LastIndexOf(ParserTexts.kFunctionalReferenceEnd);
                return end >= 0 ? reference.Substring(0, end) : reference;
            }
            return reference;
        }

        public static string GetLastPathSegment(string text)
        {
            string[] parts = text.Replace(ParserTexts.kEncodedSlash, ParserTexts.kSlash).Split('/');
            return parts[parts.Length - 1];
        }

        public static string[] RemoveEmptyTokens(string[] tokens)
        {
            var kept = new List<string>(tokens.Length);
            foreach (string token in tokens)
            {
                if (!string.IsNullOrEmpty(token))
                    kept.Add(token);
            }
            return kept.ToArray();
        }

        public static string StripPattern(string text)
        {
            return stripExpression.Replace(text, "");
        }

        // Alignment 0 or 1 pads on the left, 2 on the right; anything else leaves the text.
        public static string PadText(string text, int alignment, int width)
        {
            switch (alignment)
            {
                case 0:
                case 1:
                    return PadLeft(text, width);
                case 2:
                    return PadRight(text, width);
                default:
                    return text;
            }
        }

        public static string PadLeft(string text, int width)
        {
            string trimmed = text.Trim();
            return trimmed.Length >= width ? text : RepeatPad(width - trimmed.Length) + trimmed;
        }

        public static string PadRight(string text, int width)
        {
            string trimmed = text.Trim();
            return trimmed.Length >= width ? text : trimmed + RepeatPad(width - trimmed.Length);
        }

        public static string RepeatPad(int count)
        {
            var builder = new StringBuilder();
            for (int i = 0; i < count; ++i)
                builder.Append(ParserTexts.kPad);
            return builder.ToString();
        }

        // The direction from (x1, y1) to (x2, y2) in degrees clockwise from +y, in [0, 360).
        public static float GetDirectionAngle(float x1, float y1, float x2, float y2)
        {
            float angle;
            if (x2 - x1 == 0f)
                angle = y1 < y2 ? 0f : kPi;
            else
            {
                float a = Mathf.Atan((y2 - y1) / (x2 - x1));
                angle = x1 < x2 ? kPi / 2f - a : 3f * kPi / 2f - a;
            }
            return angle * 180f / kPi;
        }
    }
}
