// What the import of one drawing leaves out: each element it skips and each feature it draws
// without is logged once per kind, naming the drawing, the element (its identifier, or its tag and
// place in the document) and what was dropped; at the end of the drawing, for each kind met in
// more than one element, how many more.
using System;
using System.Collections.Generic;
using System.Text;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ImportWarnings
    {
        const string kIdAttribute = "id";
        const string kMoreHead = "the same in ";
        const string kMoreTail = " more of its elements: ";

        readonly string m_Drawing;
        readonly Dictionary<string, int> m_Counts = new Dictionary<string, int>(StringComparer.Ordinal);
        readonly List<string> m_Kinds = new List<string>();
        readonly Dictionary<string, string> m_Texts = new Dictionary<string, string>(StringComparer.Ordinal);
        readonly Dictionary<string, XmlNode> m_LastElements = new Dictionary<string, XmlNode>(StringComparer.Ordinal);

        /// The element of the drawing being read; elements the importer makes for itself (basic
        /// shapes as paths, instances of references) are told by the drawing's element they came
        /// from.
        public XmlNode element;

        public ImportWarnings(string drawing)
        {
            m_Drawing = drawing;
        }

        /// A feature of the current element drawn without, or dropped: logged the first time its
        /// kind is met. The count at the end repeats the summary (what, without the element's own
        /// figures), or what itself.
        public void Dropped(string kind, string what, string summary = null)
        {
            if (Count(kind, summary ?? what))
                Debug.LogWarning(Line(what));
        }

        /// The current element left out of the drawing: logged as an error the first time its
        /// kind is met. The count at the end repeats the summary, or what itself.
        public void Skipped(string kind, string what, string summary = null)
        {
            if (Count(kind, summary ?? what))
                Debug.LogError(Line(what));
        }

        /// The whole drawing refused: logged as an error naming it.
        public void Refused(string why)
        {
            Debug.LogError(m_Drawing + ": " + why);
        }

        /// For each kind met in more than one element, how many more.
        public void LogTotals()
        {
            foreach (string kind in m_Kinds)
            {
                int count = m_Counts[kind];
                if (count > 1)
                    Debug.LogWarning(m_Drawing + ": " + kMoreHead + (count - 1) + kMoreTail + m_Texts[kind]);
            }
        }

        // An element counts once for a kind, however often it meets it.
        bool Count(string kind, string summary)
        {
            int count;
            m_Counts.TryGetValue(kind, out count);
            if (count > 0 && m_LastElements[kind] == element)
                return false;
            m_Counts[kind] = count + 1;
            m_LastElements[kind] = element;
            if (count > 0)
                return false;
            m_Kinds.Add(kind);
            m_Texts[kind] = summary;
            return true;
        }

        string Line(string what)
        {
            return m_Drawing + ": " + Describe(element) + ": " + what;
        }

        /// The element as a reader finds it in the drawing: its tag and identifier, or its tag and
        /// its place (the path of tags from the root, each with its number among the siblings of
        /// that tag).
        public static string Describe(XmlNode node)
        {
            if (node == null)
                return "the drawing";
            XmlAttribute id = node.Attributes != null ? node.Attributes[kIdAttribute] : null;
            if (id != null && id.Value.Length > 0)
                return node.Name + " \"" + id.Value + "\"";
            var place = new StringBuilder();
            for (XmlNode at = node; at != null && at.NodeType == XmlNodeType.Element; at = at.ParentNode)
            {
                int number = 1;
                for (XmlNode before = at.PreviousSibling; before != null; before = before.PreviousSibling)
                {
                    if (before.NodeType == XmlNodeType.Element && before.Name == at.Name)
                        ++number;
                }
                place.Insert(0, "/" + at.Name + (at.ParentNode is XmlDocument ? "" : "[" + number + "]"));
            }
            return node.Name + " at " + place;
        }
    }
}
