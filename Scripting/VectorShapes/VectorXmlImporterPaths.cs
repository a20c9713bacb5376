// The importer's path data: commands and numbers, control points and handles, one shape object
// per subpath. The y of the drawing is negated; one drawing unit is one engine unit.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        static readonly char[] kNumberSeparators = { ' ', ',', '\t', '\n', '\r' };
        const string kNotANumber = "path data that is not a number at \"";

        const string kTokenMessage = "Path token: ";
        const string kSubpathMessage = "A new subpath starts   ";
        const string kEmptySubpath = "A subpath without points was left empty";
        const string kCurrentPoint = "Current point ";
        const string kOddNumbers = "an odd count of numbers for a line or move command: ";
        const string kShortCurve = "too few numbers for a curve command: ";
        const string kArcKind = "arc";
        const string kArcSkipped = "its arc commands (A, a) are skipped: the path goes on from the point before each";
        const string kQuadraticKind = "quadratic";
        const string kQuadraticSkipped = "its quadratic curve commands (Q, q, T, t) are skipped: the path goes on from the point before each";
        const string kUnknownCommand = "its path command ";
        const string kSkippedCommandTail = " is not one the importer reads and is skipped";
        const string kLeadingNumbers = "its path data before the first command is skipped";

        // The points of the sub-path being read, until its shape takes them.
        readonly SubPathPoints m_SubPath = new SubPathPoints();

        /// Each command letter with its argument text; text before the first letter is a token of
        /// its own.
        public static IEnumerable<string> SplitPathCommands(string text)
        {
            int start = 0;
            for (int i = 0; i < text.Length; ++i)
            {
                if (ColorParser.IsCommandLetter(text[i]))
                {
                    string token = text.Substring(start, i - start).Trim();
                    start = i;
                    if (token.Length > 0)
                        yield return token;
                    if (i == text.Length - 1)
                        yield return text[i].ToString();
                }
                else if (i == text.Length - 1)
                {
                    string token = text.Substring(start).Trim();
                    if (token.Length > 0)
                        yield return token;
                }
            }
        }

        /// The numbers of one command token, read in the invariant culture. Numbers need no
        /// separator where the next one cannot continue the last, as minifying tools write them:
        /// a sign, a second decimal point or the end of an exponent starts the next number
        /// ("11.202.798" is 11.202 and .798, "1e-3.5" is 1e-3 and .5). Text that starts no number
        /// raises FormatException.
        public static IEnumerable<float> ParseNumberList(string token)
        {
            string text = token.Substring(1);
            int i = 0;
            while (i < text.Length)
            {
                if (Array.IndexOf(kNumberSeparators, text[i]) >= 0)
                {
                    ++i;
                    continue;
                }
                int end = NumberEnd(text, i);
                if (end == i)
                    throw new FormatException(kNotANumber + text.Substring(i) + "\"");
                yield return float.Parse(text.Substring(i, end - i), NumberStyles.Float, CultureInfo.InvariantCulture);
                i = end;
            }
        }

        // The end of the number that starts at start (start itself when none does): a sign,
        // digits with at most one decimal point, and an exponent when digits follow its mark.
        static int NumberEnd(string text, int start)
        {
            int i = start;
            if (i < text.Length && (text[i] == '+' || text[i] == '-'))
                ++i;
            int digits = SkipDigits(text, ref i);
            if (i < text.Length && text[i] == '.')
            {
                ++i;
                digits += SkipDigits(text, ref i);
            }
            if (digits == 0)
                return start;
            if (i < text.Length && (text[i] == 'e' || text[i] == 'E'))
            {
                int exponent = i + 1;
                if (exponent < text.Length && (text[exponent] == '+' || text[exponent] == '-'))
                    ++exponent;
                if (SkipDigits(text, ref exponent) > 0)
                    i = exponent;
            }
            return i;
        }

        static int SkipDigits(string text, ref int i)
        {
            int first = i;
            while (i < text.Length && text[i] >= '0' && text[i] <= '9')
                ++i;
            return i - first;
        }

        void ParsePathData(ImportElement element, XmlAttribute attribute, bool useId)
        {
            try
            {
                ReadPathData(element, attribute, useId);
            }
            finally
            {
                // An error ends the import; the shape keeps the points read before it.
                m_SubPath.Commit();
            }
            element.transformText = "";
            if (mergeHoles)
                HoleMerger.MergeHoles(element, m_Context != null ? m_Context.createdObjects : null, m_Context != null ? m_Context.warnings : null);
        }

        void ReadPathData(ImportElement element, XmlAttribute attribute, bool useId)
        {
            string text = attribute.Value.TrimEnd();
            bool first = true;
            bool finished = false;
            foreach (string token in SplitPathCommands(text))
            {
                if (verbose)
                    Debug.Log(kTokenMessage + token);
                var numbers = new List<float>(ParseNumberList(token));
                char c = token[0];
                bool relative = char.IsLower(c);
                switch (char.ToUpperInvariant(c))
                {
                    case 'M':
                        if (first)
                        {
                            first = false;
                        }
                        else
                        {
                            if (verbose)
                                Debug.Log(kSubpathMessage);
                            element.pointIndex = 0;
                            if (!finished)
                                FinishSubpath(element, element.GetLastShape(), true);
                            NewShapeObject(element.parent, element, false, true, useId);
                            finished = false;
                        }
                        AddLinePoints(numbers, element, relative, false, false);
                        break;
                    case 'L':
                        AddLinePoints(numbers, element, relative, false, false);
                        break;
                    case 'H':
                        AddLinePoints(numbers, element, relative, false, true);
                        break;
                    case 'V':
                        AddLinePoints(numbers, element, relative, true, false);
                        break;
                    case 'C':
                        AddCubicPoints(numbers, element, relative);
                        break;
                    case 'S':
                        AddSmoothCubicPoints(numbers, element, relative);
                        break;
                    case 'Z':
                        element.GetLastShape().closed = true;
                        FinishSubpath(element, element.GetLastShape(), true);
                        finished = true;
                        break;
                    default:
                        NoteSkippedCommand(c);
                        break;
                }
            }
            if (!finished)
                FinishSubpath(element, element.GetLastShape(), false);
        }

        // Commands the reader does not draw are skipped with their numbers; their end points are
        // never the current point, so the path goes on from the point before them.
        void NoteSkippedCommand(char c)
        {
            switch (char.ToUpperInvariant(c))
            {
                case 'A':
                    Dropped(kArcKind, kArcSkipped);
                    break;
                case 'Q':
                case 'T':
                    Dropped(kQuadraticKind, kQuadraticSkipped);
                    break;
                default:
                    if (ColorParser.IsCommandLetter(c))
                        Dropped(kUnknownCommand + c, kUnknownCommand + c + kSkippedCommandTail);
                    else
                        Dropped(kLeadingNumbers, kLeadingNumbers);
                    break;
            }
        }

        void AddLinePoints(List<float> numbers, ImportElement element, bool relative, bool vertical, bool horizontal)
        {
            int step = vertical || horizontal ? 1 : 2;
            if (numbers.Count % step != 0)
                throw new FormatException(kOddNumbers + numbers.Count);
            for (int i = 0; i < numbers.Count; i += step)
            {
                Vector3 current = element.currentPoint;
                Vector3 p;
                if (vertical)
                    p = new Vector3(current.x, -numbers[i] + (relative ? current.y : 0f), 0f);
                else if (horizontal)
                    p = new Vector3(numbers[i] + (relative ? current.x : 0f), current.y, 0f);
                else
                {
                    p = new Vector3(numbers[i], -numbers[i + 1], 0f);
                    if (relative)
                        p += current;
                }
                if (verbose)
                    Debug.Log(kCurrentPoint + current.x + " " + current.y);
                AddPathPoint(element, Vector3.zero, p);
                if (straightenLines)
                    StraightenLastSegment(element);
                element.currentPoint = p;
                element.pointIndex += 1;
            }
        }

        void AddCubicPoints(List<float> numbers, ImportElement element, bool relative)
        {
            if (numbers.Count % 6 != 0)
                throw new FormatException(kShortCurve + numbers.Count);
            VectorShape shape = CurrentShape(element);
            for (int i = 0; i < numbers.Count; i += 6)
            {
                // A curve that opens a shape has no point before it whose handle it could set.
                if (element.pointIndex > 0)
                {
                    ShapeSplinePoint previous = m_SubPath.Point(shape, element.pointIndex - 1);
                    var first = new Vector3(numbers[i], -numbers[i + 1], 0f);
                    if (relative)
                        VectorShape.SetOutCtrl(previous, first);
                    else
                        shape.SetOutCtrlWorldPosition(previous, first);
                }
                var end = new Vector3(numbers[i + 4], -numbers[i + 5], 0f);
                var second = new Vector3(numbers[i + 2], -numbers[i + 3], 0f);
                Vector3 inCtrl = second - end;
                if (relative)
                    end += element.currentPoint;
                AddPathPoint(element, inCtrl, end);
                element.pointIndex += 1;
                element.currentPoint = end;
            }
        }

        void AddSmoothCubicPoints(List<float> numbers, ImportElement element, bool relative)
        {
            if (numbers.Count % 4 != 0)
                throw new FormatException(kShortCurve + numbers.Count);
            VectorShape shape = CurrentShape(element);
            bool opensShape = element.pointIndex <= 0;
            if (!opensShape)
                VectorShape.SetNatural(m_SubPath.Point(shape, element.pointIndex - 1), true);
            for (int i = 0; i < numbers.Count; i += 4)
            {
                var end = new Vector3(numbers[i + 2], -numbers[i + 3], 0f);
                Vector3 inCtrl = new Vector3(numbers[i], -numbers[i + 1], 0f) - end;
                if (relative)
                    end += element.currentPoint;
                AddPathPoint(element, inCtrl, end);
                element.pointIndex += 1;
                element.currentPoint = end;
            }
            int count = m_SubPath.Count(shape);
            if (opensShape && count > 0)
                VectorShape.SetNatural(m_SubPath.Point(shape, element.pointIndex % count), true);
        }

        // The shape the points of the sub-path being read go to.
        static VectorShape CurrentShape(ImportElement element)
        {
            return element.GetLastShape().spline.GetShape();
        }

        void AddPathPoint(ImportElement element, Vector3 inCtrl, Vector3 position)
        {
            m_SubPath.Add(CurrentShape(element), element.pointIndex, position, inCtrl);
        }

        void StraightenLastSegment(ImportElement element)
        {
            if (element.pointIndex <= 0)
                return;
            VectorShape shape = CurrentShape(element);
            ShapeSplinePoint previous = m_SubPath.Point(shape, element.pointIndex - 1);
            ShapeSplinePoint current = m_SubPath.Point(shape, element.pointIndex);
            shape.SetOutCtrlWorldPosition(previous, (shape.GetPointWorldPosition(previous) + shape.GetPointWorldPosition(current)) / 2f);
        }

        void FinishSubpath(ImportElement element, ImportShape shape, bool keepTransform)
        {
            m_SubPath.Commit();
            ISpline spline = shape.spline;
            if (spline.GetPointCount() == 0)
            {
                if (verbose)
                    Debug.Log(kEmptySubpath);
                return;
            }
            spline.SetForceFillFringe(forceFillFringe);
            if (SceneUtility.RemoveClosingDuplicate(spline.GetShape(), verbose))
                shape.closed = true;
            MergeShapePoints(element);
            ApplyTransformText(shape.gameObject, element.transformText);
            if (!keepTransform)
                element.transformText = "";
        }

        void MergeShapePoints(ImportElement element)
        {
            VectorShape shape = element.GetLastShape().spline.GetShape();
            if (mergeDistance > 0f && shape.GetPointCount() < 4)
                return;
            while (true)
            {
                bool merged = false;
                for (int i = 0; i < shape.GetPointCount(); ++i)
                    merged = SceneUtility.MergeCoincidentPoints(shape, i - 1, i, mergeDistance, verbose);
                if (!merged || shape.GetPointCount() <= 3)
                    break;
            }
        }
    }
}
