// The importer's transform lists: a shape or group object at the origin takes the list's
// translation, rotation about z and uniform scale, or a matrix's, with the drawing's y flipped.
// Where the object's placement cannot hold the list (skews, rotation centres, scales of two sizes,
// functions in an order it does not compose), the drawing's warnings say so.
using System;
using System.Collections.Generic;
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
        const string kTransformKind = "transform";
        const string kSkewKind = "skew";
        const string kRotationCentreKind = "rotation centre";
        const string kScalingKind = "scaling";
        const string kMatrixKind = "matrix";
        const string kUnknownTransform = "a transform the importer does not read is drawn in part";
        const string kSkewDropped = "drawn without the skew of its transform (skewX, skewY)";
        const string kRotationCentreDropped = "its rotation about a centre is drawn about the drawing's origin";
        const string kScalingDropped = "its scaling by two numbers is drawn with the first one alone";
        const string kMatrixDropped = "its transform matrix is drawn as a turn and a scale per axis, without the skew or mix of the two it holds";
        const string kTransformOrder = "its transform list is drawn out of place: a translation after a turn or scaling is not turned or scaled, and nothing after a matrix is applied";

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
            var placement = new[] { -rotation.z, scale, scale, translation.x, translation.y };
            if (matrixAt >= 0)
                ApplyMatrixText(tokens, matrixAt, target, placement);
            NoteTransformLimits(tokens, placement);
            Transform t = target.transform;
            t.eulerAngles = t.eulerAngles - rotation;
            t.localScale = t.localScale * scale;
            Vector3 p = t.position + translation;
            t.position = new Vector3(p.x, -p.y, p.z);
        }

        // The function names and numbers of a transform list. Numbers need no separator where the
        // next one cannot continue the last, as in path data: minifying tools write
        // "translate(-421.71-535.79)" and "matrix(1 0 0-1 0 64)", whose numbers a split at the
        // separators alone would leave joined (a function short of its numbers, and the element
        // lost).
        static string[] TransformTokens(string transformText)
        {
            string[] pieces = ValueParser.RemoveEmptyTokens(
                transformBracketExpression.Replace(transformText, ParserTexts.kPad).Split(ParserTexts.kTransformSeparators));
            var tokens = new List<string>(pieces.Length);
            foreach (string piece in pieces)
            {
                int start = 0;
                while (start < piece.Length)
                {
                    int end = NumberEnd(piece, start);
                    if (end == start)
                    {
                        // A function name, or what follows a number that starts no other (a unit
                        // suffix stays with its number).
                        if (start == 0)
                            tokens.Add(piece);
                        else
                            tokens[tokens.Count - 1] += piece.Substring(start);
                        break;
                    }
                    tokens.Add(piece.Substring(start, end - start));
                    start = end;
                }
            }
            return tokens.ToArray();
        }

        // Reads the six numbers that follow the matrix keyword at tokens[keyword], wherever it
        // stands: the first six tokens of the list would read a function before the matrix, its
        // numbers and the keyword itself as the matrix. The placement (turn in degrees, scale x
        // and y, translation x and y, as read so far) takes the matrix's.
        void ApplyMatrixText(string[] tokens, int keyword, GameObject target, float[] placement)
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
            // The turn and the x scale come from the matrix's first column, the y scale from its
            // determinant, so that turns past a quarter, mirrors and scales of two sizes keep
            // their look (y up); a mirror puts its negative scale on x when a is negative.
            float det = a * d - b * c;
            float length = Mathf.Sqrt(a * a + b * b);
            float sx = det < 0f ? Mathf.Sign(a) * length : length;
            float angle = sx != 0f ? Mathf.Atan2(-b / sx, a / sx) * kDegreesPerRadian : 0f;
            float sy = sx != 0f ? det / sx : Mathf.Sqrt(c * c + d * d);
            t.eulerAngles = new Vector3(0f, 0f, angle);
            t.position = new Vector3(x, y, p.z);
            t.localScale = new Vector3(sx, sy, 1f);
            placement[0] += angle;
            placement[1] *= sx;
            placement[2] *= sy;
            placement[3] += e;
            placement[4] += f;
        }

        // Where the placement read from the list (turn in degrees, scale x and y, translation in
        // drawing coordinates) differs from the list, a warning says what of it is not drawn.
        void NoteTransformLimits(string[] tokens, float[] placement)
        {
            double[] exact;
            if (!TransformListMatrix.TryCompose(tokens, out exact))
            {
                DroppedWith(kUnknownTransform, ": " + string.Join(" ", tokens));
                return;
            }
            double[] drawn = TransformListMatrix.FromPlacement(placement[0], placement[1], placement[2], placement[3], -placement[4]);
            if (TransformListMatrix.Near(exact, drawn))
                return;
            string functions = " " + string.Join(" ", tokens) + " ";
            if (functions.Contains(" " + ParserTexts.kSkewX + " ") || functions.Contains(" " + ParserTexts.kSkewY + " "))
                Dropped(kSkewKind, kSkewDropped);
            else if (HasRotationCentre(tokens))
                Dropped(kRotationCentreKind, kRotationCentreDropped);
            else if (HasTwoScales(tokens))
                Dropped(kScalingKind, kScalingDropped);
            else if (functions.Contains(" " + ParserTexts.kMatrix + " "))
                Dropped(kMatrixKind, kMatrixDropped);
            else
                Dropped(kTransformKind, kTransformOrder);
        }

        static bool HasRotationCentre(string[] tokens)
        {
            int at = Array.IndexOf(tokens, ParserTexts.kRotate);
            return at >= 0 && at + 3 < tokens.Length && IsNumberToken(tokens[at + 2]) && IsNumberToken(tokens[at + 3]);
        }

        static bool HasTwoScales(string[] tokens)
        {
            for (int i = 0; i + 2 < tokens.Length; ++i)
            {
                if (tokens[i] == ParserTexts.kScale && IsNumberToken(tokens[i + 2]) &&
                    ValueParser.ParseNumber(tokens[i + 1]) != ValueParser.ParseNumber(tokens[i + 2]))
                    return true;
            }
            return false;
        }

        static bool IsNumberToken(string token)
        {
            return token.Length > 0 && !ColorParser.IsCommandLetter(token[0]);
        }
    }
}
