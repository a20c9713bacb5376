// A placement read from a drawing's rectangle and transform list: position, size, rotation and
// scale.
using System.Text.RegularExpressions;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class TransformRecord
    {
        const float kRadiansToDegrees = 57.29578f;
        const int kMatrixNumbers = 6;

        static readonly Regex bracketExpression = new Regex(ParserTexts.kTransformBracketPattern, RegexOptions.IgnoreCase);

        public string name = "";
        public string transformText;
        public float x;
        public float y;
        public float width;
        public float height;
        public float rotation;
        public float scale;

        public Vector2 position
        {
            get { return new Vector2(x, y); }
            set
            {
                x = value.x;
                y = value.y;
            }
        }

        public float right { get { return x + width; } }
        public float bottom { get { return y + height; } }

        public void Resolve()
        {
            if (string.IsNullOrEmpty(transformText))
                MoveToCentre();
            else
                ParseTransform(transformText);
            scale = 1f / width;
            y = -y;
            height = -height;
        }

        // Applies a transform list. A keyword without all its numbers raises
        // IndexOutOfRangeException and leaves the record partly updated.
        public void ParseTransform(string text)
        {
            string[] tokens = ValueParser.RemoveEmptyTokens(
                bracketExpression.Replace(text, ParserTexts.kPad).Split(ParserTexts.kTransformSeparators));
            Vector2 offset = Vector2.zero;
            float turn = 0f;
            float factor = 1f;
            for (int i = 0; i < tokens.Length; ++i)
            {
                if (tokens[i] == ParserTexts.kMatrix)
                {
                    ApplyMatrix(tokens, i);
                    break;
                }
                if (tokens[i] == ParserTexts.kTranslate)
                {
                    offset += new Vector2(ValueParser.ParseNumber(tokens[i + 1]), ValueParser.ParseNumber(tokens[i + 2]));
                    i += 2;
                }
                if (i < tokens.Length && tokens[i] == ParserTexts.kRotate)
                {
                    turn += ValueParser.ParseNumber(tokens[i + 1]);
                    i += 1;
                }
                if (i < tokens.Length && tokens[i] == ParserTexts.kScale)
                {
                    factor *= ValueParser.ParseNumber(tokens[i + 1]);
                    i += 1;
                }
            }
            position = new Vector2(x, y) + offset;
            rotation -= turn;
            scale *= factor;
        }

        // Applies the six numbers that follow the matrix keyword at tokens[0].
        public void ApplyMatrix(string[] tokens)
        {
            ApplyMatrix(tokens, 0);
        }

        // The numbers after the keyword wherever it stands, as the importer's transforms read
        // them: tokens 1 to 6 of a list would take a function before the matrix as its numbers.
        void ApplyMatrix(string[] tokens, int keyword)
        {
            var m = new float[kMatrixNumbers];
            for (int k = 0; k < kMatrixNumbers; ++k)
                m[k] = ValueParser.ParseNumber(tokens[keyword + 1 + k]);
            float a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5];
            position = new Vector2(x * a + y * c + e, x * b + y * d + f);
            rotation = Mathf.Sign(a) * Mathf.Sign(d) * Mathf.Atan2(c, a) * kRadiansToDegrees;
            MoveToCentre();
            scale = Mathf.Sign(a) * Mathf.Sqrt(a * a + c * c);
        }

        void MoveToCentre()
        {
            x = (x + (x + width)) / 2f;
            y = (y + (y + height)) / 2f;
        }
    }
}
