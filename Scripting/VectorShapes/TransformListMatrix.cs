// A transform list composed as the drawing means it, as one affine matrix (a, b, c, d, e, f: x' =
// a x + c y + e, y' = b x + d y + f, in drawing coordinates), and the matrix of a placement the
// importer can give an object (a turn about z, a scale per axis and a translation), so that the
// importer can tell where its reading of a list differs from the list.
using System;

namespace OrvelVectorShapes
{
    public static class TransformListMatrix
    {
        const double kRadiansPerDegree = Math.PI / 180.0;
        const double kTolerance = 1e-4;

        public static readonly double[] kIdentity = { 1, 0, 0, 1, 0, 0 };

        /// The list of function names and numbers (as the importer tokenizes it) composed from the
        /// left, each function acting before the ones left of it. False for a function it does
        /// not know or a function without its numbers.
        public static bool TryCompose(string[] tokens, out double[] matrix)
        {
            matrix = kIdentity;
            int i = 0;
            while (i < tokens.Length)
            {
                string name = tokens[i++];
                int first = i;
                while (i < tokens.Length && !IsFunctionName(tokens[i]))
                    ++i;
                var n = new double[i - first];
                for (int k = 0; k < n.Length; ++k)
                    n[k] = ValueParser.ParseNumber(tokens[first + k]);
                double[] step;
                if (!TryFunction(name, n, out step))
                    return false;
                matrix = Multiply(matrix, step);
            }
            return true;
        }

        /// The matrix of a placement: scale (sx, sy), then a turn by degrees (counter-clockwise
        /// with y up), then a translation, all in engine coordinates (y up), brought into drawing
        /// coordinates (y down).
        public static double[] FromPlacement(double degrees, double sx, double sy, double tx, double ty)
        {
            double cos = Math.Cos(degrees * kRadiansPerDegree), sin = Math.Sin(degrees * kRadiansPerDegree);
            // Engine: x' = cos sx x - sin sy y + tx, y' = sin sx x + cos sy y + ty; drawing y = -engine y.
            return new[] { cos * sx, -sin * sx, sin * sy, cos * sy, tx, -ty };
        }

        /// Whether two matrices agree, each entry within a small part of the matrix's size.
        public static bool Near(double[] m, double[] n)
        {
            double size = 1.0;
            for (int k = 0; k < 6; ++k)
                size = Math.Max(size, Math.Max(Math.Abs(m[k]), Math.Abs(n[k])));
            for (int k = 0; k < 6; ++k)
            {
                if (!(Math.Abs(m[k] - n[k]) <= kTolerance * size))
                    return false;
            }
            return true;
        }

        /// m applied after n.
        public static double[] Multiply(double[] m, double[] n)
        {
            return new[]
            {
                m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1], m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
                m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5],
            };
        }

        static bool IsFunctionName(string token)
        {
            return token.Length > 0 && char.IsLetter(token[0]) && token[0] != 'e' && token[0] != 'E';
        }

        static bool TryFunction(string name, double[] n, out double[] step)
        {
            step = null;
            switch (name)
            {
                case ParserTexts.kMatrix:
                    if (n.Length == 6)
                        step = n;
                    break;
                case ParserTexts.kTranslate:
                    if (n.Length == 1 || n.Length == 2)
                        step = new[] { 1, 0, 0, 1, n[0], n.Length == 2 ? n[1] : 0.0 };
                    break;
                case ParserTexts.kScale:
                    if (n.Length == 1 || n.Length == 2)
                        step = new[] { n[0], 0, 0, n.Length == 2 ? n[1] : n[0], 0, 0 };
                    break;
                case ParserTexts.kRotate:
                    if (n.Length == 1 || n.Length == 3)
                    {
                        double cos = Math.Cos(n[0] * kRadiansPerDegree), sin = Math.Sin(n[0] * kRadiansPerDegree);
                        step = new[] { cos, sin, -sin, cos, 0, 0 };
                        if (n.Length == 3)
                            step = Multiply(Multiply(new[] { 1, 0, 0, 1, n[1], n[2] }, step), new[] { 1, 0, 0, 1, -n[1], -n[2] });
                    }
                    break;
                case ParserTexts.kSkewX:
                    if (n.Length == 1)
                        step = new[] { 1, 0, Math.Tan(n[0] * kRadiansPerDegree), 1, 0, 0 };
                    break;
                case ParserTexts.kSkewY:
                    if (n.Length == 1)
                        step = new[] { 1, Math.Tan(n[0] * kRadiansPerDegree), 0, 1, 0, 0 };
                    break;
            }
            return step != null;
        }
    }
}
