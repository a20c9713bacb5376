// What the importer leaves out of a drawing, told through the drawing's warnings (ImportWarnings):
// elements of kinds it does not draw, and the properties of a drawn element that it draws without.
// The readers of paths, styles, gradients and transforms report their own omissions through
// Dropped.
using System;
using System.Collections.Generic;
using System.Xml;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const string kSvgNamespace = "http://www.w3.org/2000/svg";
        const string kNoneValue = "none";
        const string kStyleSheetElement = "style";

        // Elements that draw something the importer does not: not drawn, their content not read.
        static readonly Dictionary<string, string> undrawnElements = new Dictionary<string, string>
        {
            { "text", "text is not drawn (turn it into paths in the drawing program)" },
            { "flowRoot", "text is not drawn (turn it into paths in the drawing program)" },
            { "image", "an image is not drawn" },
            { "foreignObject", "foreign content is not drawn" },
            { kStyleSheetElement, "a style sheet is not read: its elements are drawn with their own attributes alone" },
        };

        // Elements whose content a drawing never shows where it stands (it is shown through the
        // elements that refer to it): not walked while shapes are built. Inside definition and
        // clip containers they are walked as before.
        static readonly string[] referredContentElements = { "mask", "marker", "symbol" };
        // A filter holds effects, never shapes: never walked.
        const string kFilterElement = "filter";

        // Elements read without a word: containers whose content is drawn, and those that draw
        // nothing.
        static readonly string[] quietElements = { "svg", "a", "switch", "metadata", "desc" };

        // Properties of a drawn element the importer does not draw, with what the warning says
        // (which is also the warning's kind).
        static readonly Dictionary<string, string> undrawnProperties = new Dictionary<string, string>
        {
            { "mask", "drawn without its mask" },
            { "filter", "drawn without its filter effect (blur, shadow or other)" },
            { "clip-path", "drawn unclipped: clip paths are recorded, not applied" },
            { "stroke-dasharray", "its stroke is drawn solid, without its dashes" },
            { "marker", kWithoutMarkers },
            { "marker-start", kWithoutMarkers },
            { "marker-mid", kWithoutMarkers },
            { "marker-end", kWithoutMarkers },
        };

        const string kWithoutMarkers = "drawn without its markers";
        const string kHiddenByStyle = "drawn although it is hidden (display none or visibility hidden); only a group's display attribute hides";
        const string kDisplayProperty = "display";
        const string kVisibilityProperty = "visibility";
        const string kHiddenVisibility = "hidden";
        const string kCollapsedVisibility = "collapse";
        const string kUncoveredElement = "an element of a kind the importer does not read; what it holds is read as if it stood in its place";

        /// A feature of the element being read is drawn without, or dropped: the drawing's
        /// warnings log it the first time its kind is met.
        void Dropped(string kind, string what, string summary = null)
        {
            if (m_Context != null)
                m_Context.warnings.Dropped(kind, what, summary);
        }

        /// A feature drawn without, named with a detail of the element's own (a value, a name):
        /// the count at the end of the drawing says what alone, which is also the kind.
        void DroppedWith(string what, string detail)
        {
            Dropped(what, what + detail, what);
        }

        // An element of no kind the walk reads: whether its content is to be walked. Elements of
        // other vocabularies (an editor's own, metadata) are passed over without a word.
        bool ReadUncoveredElement(XmlNode node, string name, int mode)
        {
            if (node.NodeType != XmlNodeType.Element || (node.NamespaceURI != "" && node.NamespaceURI != kSvgNamespace))
                return true;
            string what;
            if (undrawnElements.TryGetValue(name, out what))
            {
                // A style sheet styles the drawing wherever it stands.
                if (mode == 0 || name == kStyleSheetElement)
                    Dropped(name, what);
                return false;
            }
            if (name == kFilterElement)
                return false;
            if (Array.IndexOf(referredContentElements, name) >= 0)
                return mode != 0;
            if (mode == 0 && Array.IndexOf(quietElements, name) < 0)
                Dropped(name, kUncoveredElement);
            return true;
        }

        // The element's attributes and style declarations that ask for what the importer does not
        // draw. A group's display attribute is read by the group.
        void NoteUndrawnProperties(XmlNode node, bool isGroup)
        {
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (attribute.Name == kStyleAttribute)
                {
                    // Read without making declaration records: this runs for every drawn element.
                    foreach (string declaration in attribute.Value.Split(';'))
                    {
                        int colon = declaration.IndexOf(':');
                        if (colon > 0)
                            NoteUndrawnProperty(declaration.Substring(0, colon).Trim(), declaration.Substring(colon + 1).Trim(), false);
                    }
                }
                else
                    NoteUndrawnProperty(attribute.Name, attribute.Value.Trim(), isGroup);
            }
        }

        void NoteUndrawnProperty(string name, string value, bool readsDisplay)
        {
            string what;
            if (undrawnProperties.TryGetValue(name, out what))
            {
                if (value.Length > 0 && value != kNoneValue)
                    Dropped(what, what);
            }
            else if ((name == kDisplayProperty && value == kHiddenValue && !readsDisplay) ||
                     (name == kVisibilityProperty && (value == kHiddenVisibility || value == kCollapsedVisibility)))
                Dropped(kHiddenByStyle, kHiddenByStyle);
        }
    }
}
