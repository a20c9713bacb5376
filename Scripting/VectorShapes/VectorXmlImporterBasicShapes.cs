// The importer's basic shapes (rectangle, circle, ellipse, line, polyline, polygon), each read as
// a path element generated from its numbers, and the dot that replaces a sub-path of one point.
//
// The generated elements are built through the document model (an element with a style and a
// path data attribute), never by splicing the drawing's text into markup, and their numbers are
// written in the invariant culture, so that the path reader reads back what was written.
using System.Globalization;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const string kCentreXAttribute = "cx";
        const string kCentreYAttribute = "cy";
        const string kRadiusAttribute = "r";
        const string kRadiusXAttribute = "rx";
        const string kRadiusYAttribute = "ry";
        const string kLineX1Attribute = "x1";
        const string kLineY1Attribute = "y1";
        const string kLineX2Attribute = "x2";
        const string kLineY2Attribute = "y2";
        const string kPointsAttribute = "points";
        // The handle length of a quarter circle of radius 1 drawn as one cubic segment.
        const double kQuarterArcHandle = 0.5522847498307935;
        const int kLineCornerMode = 1;

        const string kLineMessage = "Line, as path: ";
        const string kPolylineMessage = "Polyline path: ";
        const string kRectMessage = "Rect, as path: ";
        const string kCircleMessage = "Circle, as path: ";
        const string kEllipseMessage = "Ellipse as path: ";
        const string kDotMessage = "Dot in place: ";
        const string kSquareCorners = "the rectangle is drawn with square corners, without its corner radii (rx, ry)";

        // Set while a line, polyline or polygon is read: its shapes take the line density.
        bool m_ReadingLine;

        static string Number(double value)
        {
            return ((float)value).ToString("R", CultureInfo.InvariantCulture);
        }

        static string Pair(double x, double y)
        {
            return Number(x) + "," + Number(y);
        }

        // The attribute's number (0 for text that is no number), in the invariant culture.
        static float NumberOf(XmlAttribute attribute)
        {
            return ValueParser.ParseNumber(attribute.Value);
        }

        // The reader's own attributes: presentation attributes are collected, the transform and
        // the identifier stored; false for the reader's names and everything else.
        bool ReadCommonAttribute(XmlAttribute attribute, ImportElement element, bool keepsClipId)
        {
            if (CollectPresentationAttribute(attribute.Name, attribute.Value, element))
                return true;
            if (attribute.Name == kTransformAttribute)
            {
                element.transformText = attribute.Value;
                return true;
            }
            if (attribute.Name == kIdAttribute)
            {
                if (!keepsClipId)
                    element.id = attribute.Value;
                return true;
            }
            return false;
        }

        // Goes through the node's attributes in document order: the common ones are taken as
        // ReadCommonAttribute takes them, the named numbers read (0 when missing).
        float[] ReadNumberAttributes(XmlNode node, ImportElement element, bool keepsClipId, params string[] names)
        {
            var numbers = new float[names.Length];
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (ReadCommonAttribute(attribute, element, keepsClipId))
                    continue;
                int i = System.Array.IndexOf(names, attribute.Name);
                if (i >= 0)
                    numbers[i] = NumberOf(attribute);
            }
            return numbers;
        }

        // A new reader starts without an identifier, except in a clip container, whose identifier
        // the clip definition keeps: an identifier an earlier element left in the state would
        // otherwise name the shape of one without its own, or register it as that definition.
        static void StartReader(ImportElement element, int mode)
        {
            if (mode != 2)
                element.id = "";
        }

        /// A path element of its own document carrying the collected style declarations (moved out
        /// of the element state) and the path data.
        XmlElement GeneratePath(ImportElement element, string pathData, string message)
        {
            var document = new XmlDocument();
            XmlElement path = document.CreateElement(kPathElement);
            if (!string.IsNullOrEmpty(element.styleText))
                path.SetAttribute(kStyleAttribute, element.styleText);
            element.styleText = "";
            path.SetAttribute(kPathDataAttribute, pathData);
            document.AppendChild(path);
            if (verbose)
                Debug.Log(message + path.OuterXml);
            return path;
        }

        void ReadGenerated(XmlElement path, ImportElement element, bool keepPoint, int mode, bool isLine)
        {
            // A dot read while a line's shapes are finished is no line itself.
            bool outer = m_ReadingLine;
            m_ReadingLine = isLine;
            try
            {
                ReadShapeElement(path, element, keepPoint, true, mode);
            }
            finally
            {
                m_ReadingLine = outer;
            }
        }

        void ReadRect(XmlNode node, ImportElement element, bool keepPoint, int mode)
        {
            StartReader(element, mode);
            float[] n = ReadNumberAttributes(node, element, mode == 2, kXAttribute, kYAttribute, kWidthAttribute, kHeightAttribute);
            float x = n[0], y = n[1], width = n[2], height = n[3];
            if (Mathf.Approximately(width, 0f) || Mathf.Approximately(height, 0f))
                return;
            XmlAttribute rx = node.Attributes[kRadiusXAttribute], ry = node.Attributes[kRadiusYAttribute];
            if ((rx != null && NumberOf(rx) > 0f) || (ry != null && NumberOf(ry) > 0f))
                Dropped(kSquareCorners, kSquareCorners);
            ReadGenerated(GeneratePath(element, BuildRectPath(x, y, width, height), kRectMessage), element, keepPoint, mode, false);
        }

        /// The rectangle's path data: its corners from (x, y) round, back to the first, closed.
        public static string BuildRectPath(float x, float y, float width, float height)
        {
            return "M" + Pair(x, y) + " L" + Pair(x + width, y) + " L" + Pair(x + width, y + height) + " L" +
                   Pair(x, y + height) + " L" + Pair(x, y) + " Z";
        }

        void ReadCircle(XmlNode node, ImportElement element, bool keepPoint, int mode)
        {
            StartReader(element, mode);
            float[] n = ReadNumberAttributes(node, element, mode == 2, kCentreXAttribute, kCentreYAttribute, kRadiusAttribute);
            float r = n[2];
            if (Mathf.Approximately(r, 0f))
                return;
            ReadEllipseOf(element, keepPoint, mode, n[0], n[1], r, r, kCircleMessage);
        }

        void ReadEllipse(XmlNode node, ImportElement element, bool keepPoint, int mode)
        {
            StartReader(element, mode);
            float[] n = ReadNumberAttributes(node, element, mode == 2, kCentreXAttribute, kCentreYAttribute, kRadiusXAttribute,
                                             kRadiusYAttribute);
            float rx = n[2], ry = n[3];
            if (Mathf.Approximately(rx, 0f) || Mathf.Approximately(ry, 0f))
                return;
            ReadEllipseOf(element, keepPoint, mode, n[0], n[1], rx, ry, kEllipseMessage);
        }

        // Four quarter arcs from the bottom point (in the drawing, y down) round and back to it,
        // as smooth curves: each point gets mirrored handles along the tangent.
        void ReadEllipseOf(ImportElement element, bool keepPoint, int mode, double cx, double cy, double rx, double ry,
                           string message)
        {
            double kx = kQuarterArcHandle * rx, ky = kQuarterArcHandle * ry;
            string data = "S " + Pair(cx - kx, cy + ry) + " " + Pair(cx, cy + ry) +
                          " S" + Pair(cx + rx, cy + ky) + " " + Pair(cx + rx, cy) +
                          " S " + Pair(cx + kx, cy - ry) + " " + Pair(cx, cy - ry) +
                          " S " + Pair(cx - rx, cy - ky) + " " + Pair(cx - rx, cy) +
                          " S " + Pair(cx - kx, cy + ry) + " " + Pair(cx, cy + ry) + " Z";
            XmlElement path = GeneratePath(element, data, message);
            element.style.cornerMode = kLineCornerMode;
            ReadGenerated(path, element, keepPoint, mode, false);
        }

        void ReadLine(XmlNode node, ImportElement element, bool keepPoint, int mode)
        {
            StartReader(element, mode);
            float[] n = ReadNumberAttributes(node, element, false, kLineX1Attribute, kLineY1Attribute, kLineX2Attribute,
                                             kLineY2Attribute);
            XmlElement path = GeneratePath(element, "M" + Pair(n[0], n[1]) + " L" + Pair(n[2], n[3]), kLineMessage);
            element.style.cornerMode = kLineCornerMode;
            // A line inside a container is built, not registered.
            ReadGenerated(path, element, keepPoint, 0, true);
        }

        void ReadPolyline(XmlNode node, ImportElement element, bool keepPoint, bool closed, int mode)
        {
            StartReader(element, mode);
            element.style.cornerMode = kLineCornerMode;
            string points = "";
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (ReadCommonAttribute(attribute, element, mode == 2))
                    continue;
                if (attribute.Name == kPointsAttribute)
                    points = attribute.Value;
            }
            XmlElement path = GeneratePath(element, "M" + points + (closed ? " Z" : ""), kPolylineMessage);
            element.style.cornerMode = kLineCornerMode;
            ReadGenerated(path, element, keepPoint, mode, true);
        }

        /// Replaces the one-point shape by a dot: a circle of the outline's width at the point, in
        /// the stroke's colour (or unfilled without a stroke), under the same parent and name.
        void ReplaceWithDot(ref ImportShape shape, ImportStyle style)
        {
            Color strokeColor = style.strokeColor;
            strokeColor.a = style.StrokeAlpha();
            bool stroked = style.hasStroke;
            string oldName = shape.gameObject.name;
            Vector3 p = shape.spline.GetPoint(0).GetWorldPosition();
            float w = shape.spline.GetOutline().GetWidthAtPoint(0);

            var document = new XmlDocument();
            XmlElement circle = document.CreateElement(kCircleElement);
            circle.SetAttribute(kCentreXAttribute, Number(p.x));
            circle.SetAttribute(kCentreYAttribute, Number(-p.y));
            circle.SetAttribute(kRadiusAttribute, Number(w));
            document.AppendChild(circle);
            if (verbose)
                Debug.Log(kDotMessage + oldName + " " + circle.OuterXml);

            Transform parent = shape.gameObject.transform.parent;
            // Taken out of the drawing and the made objects at once (the object itself goes at the
            // end of the frame), so that the finished import holds the dot alone under the name.
            if (m_Context != null)
                m_Context.createdObjects.Remove(shape.gameObject);
            shape.gameObject.transform.parent = null;
            SceneUtility.DestroyObjectWithMeshes(shape.gameObject);
            style.cornerMode = kLineCornerMode;
            ImportElement dotState = ImportElement.Create();
            dotState.style = style;
            ReadCircle(circle, dotState, false, 0);
            if (dotState.shapes.Count == 0)
                return;
            ImportShape dot = dotState.GetLastShape();
            dot.gameObject.transform.parent = parent;
            if (stroked)
            {
                dot.spline.SetFillType(SplineFillType.Solid);
                dot.spline.SetFillColor1(strokeColor);
            }
            else
            {
                dot.spline.SetFillType(SplineFillType.None);
            }
            // The circle was built with the style's fill; the dot's own fill needs a build.
            dot.spline.GetShape().Rebuild(true, true, true);
            dot.gameObject.name = oldName;
            shape = dot;
        }
    }
}
