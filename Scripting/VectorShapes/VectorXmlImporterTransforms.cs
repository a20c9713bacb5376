// The importer's transform lists: a shape or group object at the origin takes the list's
// translation, rotation about z and uniform scale, or a matrix's, with the drawing's y flipped.
using System;
using System.Text.RegularExpressions;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const float kDegreesPerRadian = 57.29578f;
        const int kMatrixNumbers = 6;
        const string kTransformMessage = "Transform of the object: ";
        const string kTranslationMessage = "Translation:  ";
        const string kRotationMessage = "Rotation:  ";
        const string kScalingMessage = "Scaling:  ";
        const string kMatrixSeparator = " | ";
        const string kShortMatrix = "a matrix needs six numbers";

        static readonly Regex transformBracketExpression =
            new Regex(ParserTexts.kTransformBracketPattern, RegexOptions.IgnoreCase | RegexOptions.CultureInvariant);

        /// A list whose function lacks its numbers raises IndexOutOfRangeException before the
        /// object is changed.
        void ApplyTransformText(GameObject target, string transformText)
        {
            if (string.IsNullOrEmpty(transformText))
                return;
            if (verbose)
                Debug.Log(kTransformMessage + transformText);
            string[] tokens = TransformTokens(transformText);
            Vector3 translation = Vector3.zero;
            Vector3 rotation = Vector3.zero;
            float scale = 1f;
            int matrixAt = -1;
            for (int i = 0; i < tokens.Length; ++i)
            {
                if (tokens[i] == ParserTexts.kMatrix)
                {
                    matrixAt = i;
                    break;
                }
                if (tokens[i] == ParserTexts.kTranslate)
                {
                    float tx = ValueParser.ParseNumber(tokens[i + 1]);
                    float ty = ValueParser.ParseNumber(tokens[i + 2]);
                    i += 2;
                    if (verbose)
                        Debug.Log(kTranslationMessage + tx + "," + ty);
                    translation += new Vector3(tx, ty, 0f);
                }
                if (i < tokens.Length && tokens[i] == ParserTexts.kRotate)
                {
                    i += 1;
                    float angle = ValueParser.ParseNumber(tokens[i]);
                    if (verbose)
                        Debug.Log(kRotationMessage + angle);
                    rotation += new Vector3(0f, 0f, angle);
                }
                if (i < tokens.Length && tokens[i] == ParserTexts.kScale)
                {
                    i += 1;
                    float s = ValueParser.ParseNumber(tokens[i]);
                    if (verbose)
                        Debug.Log(kScalingMessage + s);
                    scale *= s;
                }
            }
            if (matrixAt >= 0)
                ApplyMatrixText(tokens, matrixAt, target);
            Transform t = target.transform;
            t.eulerAngles = t.eulerAngles - rotation;
            t.localScale = t.localScale * scale;
            Vector3 p = t.position + translation;
            t.position = new Vector3(p.x, -p.y, p.z);
        }

        // The function names and numbers of a transform list.
        static string[] TransformTokens(string transformText)
        {
            return ValueParser.RemoveEmptyTokens(
                transformBracketExpression.Replace(transformText, ParserTexts.kPad).Split(ParserTexts.kTransformSeparators));
        }

        // Reads the six numbers that follow the matrix keyword at tokens[keyword].
        void ApplyMatrixText(string[] tokens, int keyword, GameObject target)
        {
            if (verbose)
                Debug.Log(string.Join(kMatrixSeparator, tokens) + kMatrixSeparator);
            if (tokens.Length < keyword + 1 + kMatrixNumbers)
                throw new IndexOutOfRangeException(kShortMatrix);
            var m = new float[kMatrixNumbers];
            for (int k = 0; k < kMatrixNumbers; ++k)
                m[k] = ValueParser.ParseNumber(tokens[keyword + 1 + k]);
            float a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5];
            Transform t = target.transform;
            Vector3 p = t.position;
            float x = a * p.x + c * p.y + e;
            float y = b * p.x + d * p.y + f;
            float angle = Mathf.Sign(a) * Mathf.Sign(d) * Mathf.Atan2(c, a) * kDegreesPerRadian;
            t.eulerAngles = new Vector3(0f, 0f, angle);
            float sx = Mathf.Sqrt(a * a + c * c);
            float sy = Mathf.Sqrt(b * b + d * d);
            t.position = new Vector3(x, y, p.z);
            t.localScale = new Vector3(Mathf.Sign(a) * sx, Mathf.Sign(d) * sy, 1f);
        }
    }
}
