// The importer's walk of a drawing: element kinds, groups, definitions and references.
//
// An element that cannot be read (bad numbers, colours or transforms) is logged and skipped with
// the objects it had made; the walk goes on with the next element and keeps what was built.
// References are instantiated through the document model: the definition's element gets the
// reference's offset and style as attributes, so no document text is ever spliced into markup.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        const string kGroupElement = "g";
        const string kDefinitionsElement = "defs";
        const string kReferenceElement = "use";
        const string kClipElement = "clipPath";
        const string kTitleElement = "title";
        const string kLinearGradientElement = "linearGradient";
        const string kRadialGradientElement = "radialGradient";
        const string kStopElement = "stop";
        const string kRectElement = "rect";
        const string kCircleElement = "circle";
        const string kEllipseElement = "ellipse";
        const string kLineElement = "line";
        const string kPolylineElement = "polyline";
        const string kPolygonElement = "polygon";
        const string kPathElement = "path";
        const string kPatternElement = "pattern";

        const string kIdAttribute = "id";
        const string kTransformAttribute = "transform";
        const string kPathDataAttribute = "d";
        const string kXAttribute = "x";
        const string kYAttribute = "y";
        const string kWidthAttribute = "width";
        const string kHeightAttribute = "height";
        const string kReferenceAttribute = "xlink:href";
        const string kLabelAttribute = "inkscape:label";
        const string kDisplayAttribute = "display";
        const string kClipAttribute = "clip-path";
        const string kStyleAttribute = "style";
        const string kHiddenValue = "none";
        const string kUserSpaceUnits = "userSpaceOnUse";
        const string kDefaultGroupName = "group";
        const string kTranslatePrefix = "translate(";

        const string kMissingElement = "The drawing has no root element   ";
        const string kElementName = "Element: ";
        const string kDepthMessage = "Depth: ";
        const string kContainerMessage = "Definitions, child nodes: ";
        const string kClipMessage = "Clip definitions, child nodes: ";
        const string kDefinitionWord = "defs";
        const string kClipWord = "clipPath";
        const string kDefinitionTail = " is now a definition";
        const string kReferenceMessage = "Clip reference: ";
        const string kReferenceKey = " names definition ";
        const string kCopiedMessage = "Copied definition: ";
        const string kExpansionMessage = "Expanded reference: ";
        const string kGroupMessage = "Group, child nodes: ";
        const string kGroupTransformMessage = "Group transform: ";
        const string kSkippedKind = "unreadable ";
        const string kGroupOpacity = "its opacity is given to each shape of the group on its own, as the shape's fill and stroke opacity: where they overlap, the ones below show through";
        const string kGroupStyleLost = "its style (colours, opacities, stroke) does not reach its members: standing at the top of the drawing's definitions or of a clip path, they start from the default style";
        const string kReferenceNotDrawn = "the reference is not drawn: it names no definition (a path, or a basic shape, of the drawing's definitions)";
        const string kSkippedElement = "the element cannot be read and was skipped";
        const string kNothingBuilt = "; nothing was built";
        const string kNestedReference = "a reference inside the instance of another reference is not drawn";

        // How deep the walk reads a drawing: each level of its element tree (and of references
        // instantiated inside one another) is a level of the walk's calls, so a drawing nested
        // deeper could overflow the stack. Real drawings nest a few levels (the icon themes'
        // and the content packages' drawings at most 8).
        public const int kMaxNesting = 256;

        enum ElementKind
        {
            Group,
            DefinitionContainer,
            Reference,
            ClipContainer,
            Ignored,
            LinearGradient,
            RadialGradient,
            GradientStop,
            Rect,
            Circle,
            Ellipse,
            Line,
            Polyline,
            Polygon,
            Path,
            Unwalked,
        }

        static Dictionary<string, ElementKind> elementKinds;

        static Dictionary<string, ElementKind> GetElementKinds()
        {
            if (elementKinds == null)
            {
                var kinds = new Dictionary<string, ElementKind>(StringComparer.Ordinal);
                kinds.Add(kGroupElement, ElementKind.Group);
                kinds.Add(kDefinitionsElement, ElementKind.DefinitionContainer);
                kinds.Add(kReferenceElement, ElementKind.Reference);
                kinds.Add(kClipElement, ElementKind.ClipContainer);
                kinds.Add(kTitleElement, ElementKind.Ignored);
                kinds.Add(kLinearGradientElement, ElementKind.LinearGradient);
                kinds.Add(kRadialGradientElement, ElementKind.RadialGradient);
                kinds.Add(kStopElement, ElementKind.GradientStop);
                kinds.Add(kRectElement, ElementKind.Rect);
                kinds.Add(kCircleElement, ElementKind.Circle);
                kinds.Add(kEllipseElement, ElementKind.Ellipse);
                kinds.Add(kLineElement, ElementKind.Line);
                kinds.Add(kPolylineElement, ElementKind.Polyline);
                kinds.Add(kPolygonElement, ElementKind.Polygon);
                kinds.Add(kPathElement, ElementKind.Path);
                kinds.Add(kPatternElement, ElementKind.Unwalked);
                elementKinds = kinds;
            }
            return elementKinds;
        }

        // Errors of the skip list: numbers, colours and transforms that cannot be read.
        static bool IsUnreadableElement(Exception e)
        {
            return e is FormatException || e is KeyNotFoundException || e is IndexOutOfRangeException ||
                   e is ArgumentOutOfRangeException || e is XmlException || e is OverflowException;
        }

        void ParseNode(XmlNode node, ImportElement element, bool keepPoint, int depth, int mode)
        {
            if (node == null)
            {
                Debug.Log(kMissingElement);
                return;
            }
            string name = node.Name != null ? node.Name.Trim() : null;
            if (verbose)
            {
                Debug.Log(kElementName + name);
                Debug.Log(kDepthMessage + depth);
            }
            if (element.style == null || depth <= 1)
                element.style = ImportStyle.Create();
            if (m_Context.nesting >= kMaxNesting)
                throw new DrawingTooDeepException(kMaxNesting);
            ImportWarnings warnings = m_Context.warnings;
            XmlNode outerElement = warnings.element;
            if (node.NodeType == XmlNodeType.Element && node.OwnerDocument == m_Context.document)
                warnings.element = node;
            ++m_Context.nesting;
            try
            {
                ReadNode(node, element, keepPoint, depth, mode, name);
            }
            finally
            {
                --m_Context.nesting;
                warnings.element = outerElement;
            }
        }

        // Destroys the objects made after the first count, last first, and takes them off the list.
        static void DestroyMadeSince(List<GameObject> made, int count)
        {
            for (int i = made.Count - 1; i >= count; --i)
            {
                if (made[i] != null)
                    SceneUtility.DestroyObjectWithMeshes(made[i]);
                made.RemoveAt(i);
            }
        }

        /// Walks the drawing from its root element; false when it nests too deep, in which case
        /// what was built of it is removed and one error names the drawing.
        bool WalkDocument(XmlNode root, ImportContext context)
        {
            try
            {
                ParseNode(root, context.root, false, 0, 0);
                return true;
            }
            catch (DrawingTooDeepException e)
            {
                DestroyMadeSince(context.createdObjects, 0);
                context.warnings.Refused(e.Message + kNothingBuilt);
                return false;
            }
        }

        // The node's kind, then its children unless it walks them itself; an element that cannot
        // be read is taken out with all it made.
        void ReadNode(XmlNode node, ImportElement element, bool keepPoint, int depth, int mode, string name)
        {
            ElementKind kind = ElementKind.Ignored;
            bool known = name != null && GetElementKinds().TryGetValue(name, out kind);
            List<GameObject> made = m_Context.createdObjects;
            int madeBefore = made.Count;
            Transform savedParent = element.parent;
            bool walksChildren = known ? !WalksOwnChildren(kind) : ReadUncoveredElement(node, name, mode);
            if (known && mode == 0 && IsDrawnKind(kind))
                NoteUndrawnProperties(node, kind == ElementKind.Group);
            try
            {
                if (known)
                    Dispatch(kind, node, element, keepPoint, ref depth, mode);
                if (!string.IsNullOrEmpty(element.styleText))
                    ApplyStyleText(element);
            }
            catch (Exception e)
            {
                if (!IsUnreadableElement(e))
                    throw;
                m_Context.warnings.Skipped(kSkippedKind + e.GetType().Name, kSkippedElement + ": " + e.Message, kSkippedElement);
                DestroyMadeSince(made, madeBefore);
                element.parent = savedParent;
                element.styleText = "";
                element.transformText = "";
                element.shapes = new List<ImportShape>();
                return;
            }

            if (!walksChildren || !node.HasChildNodes)
                return;
            foreach (XmlNode child in node.ChildNodes)
                ParseNode(child, element, keepPoint, depth + 1, mode);
        }

        static bool WalksOwnChildren(ElementKind kind)
        {
            return kind == ElementKind.Group || kind == ElementKind.DefinitionContainer || kind == ElementKind.ClipContainer ||
                   kind == ElementKind.LinearGradient || kind == ElementKind.RadialGradient || kind == ElementKind.Unwalked;
        }

        // The kinds that draw: groups, references and shapes.
        static bool IsDrawnKind(ElementKind kind)
        {
            return kind == ElementKind.Group || kind == ElementKind.Reference || kind >= ElementKind.Rect && kind <= ElementKind.Path;
        }

        void Dispatch(ElementKind kind, XmlNode node, ImportElement element, bool keepPoint, ref int depth, int mode)
        {
            switch (kind)
            {
                case ElementKind.Group:
                    ReadGroup(node, element, keepPoint, ref depth);
                    break;
                case ElementKind.DefinitionContainer:
                    ReadDefinitionContainer(node, element, 1);
                    break;
                case ElementKind.Reference:
                    ReadReference(node, element, ref depth, mode);
                    break;
                case ElementKind.ClipContainer:
                    ReadClipContainer(node, element, 2);
                    break;
                case ElementKind.LinearGradient:
                    ReadGradient(node, element, 0, keepPoint, depth);
                    break;
                case ElementKind.RadialGradient:
                    ReadGradient(node, element, 1, keepPoint, depth);
                    break;
                case ElementKind.GradientStop:
                    ReadGradientStop(node, element);
                    break;
                case ElementKind.Rect:
                    ReadRect(node, element, keepPoint, mode);
                    break;
                case ElementKind.Circle:
                    ReadCircle(node, element, keepPoint, mode);
                    break;
                case ElementKind.Ellipse:
                    ReadEllipse(node, element, keepPoint, mode);
                    break;
                case ElementKind.Line:
                    ReadLine(node, element, keepPoint, mode);
                    break;
                case ElementKind.Polyline:
                    ReadPolyline(node, element, keepPoint, false, mode);
                    break;
                case ElementKind.Polygon:
                    ReadPolyline(node, element, keepPoint, true, mode);
                    break;
                case ElementKind.Path:
                    ReadShapeElement(node, element, keepPoint, false, mode);
                    break;
            }
        }

        void ReadIdAttribute(XmlNode node, ImportElement element)
        {
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (attribute.Name == kIdAttribute)
                    element.id = attribute.Value;
            }
        }

        void ReadShapeElement(XmlNode node, ImportElement element, bool keepPoint, bool generated, int mode)
        {
            if (mode == 0)
            {
                element.shapes = new List<ImportShape>();
                ReadShapeAttributes(node, element, keepPoint, generated, 0);
                return;
            }
            if (mode == 1)
                ReadIdAttribute(node, element);
            Dictionary<string, ImportDefinition> known = m_Context.definitions;
            if (known.ContainsKey(element.id))
                return;
            var definition = new ImportDefinition();
            definition.outerXml = node.OuterXml;
            definition.userSpaceUnits = element.unitsText == kUserSpaceUnits;
            definition.inClipContainer = mode == 2;
            known.Add(element.id, definition);
            if (logDefinitions)
                Debug.Log((mode == 1 ? kDefinitionWord : kClipWord) + " " + element.id + kDefinitionTail);
        }

        void ReadShapeAttributes(XmlNode node, ImportElement element, bool keepPoint, bool generated, int mode)
        {
            NewShapeObject(element.parent, element, false, keepPoint, generated);
            if (!generated)
                element.transformText = "";
            // The transform reaches every subpath wherever the attribute stands: attribute order
            // carries no meaning in a document.
            XmlAttribute transform = node.Attributes[kTransformAttribute];
            if (transform != null)
                element.transformText = transform.Value;
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (CollectPresentationAttribute(attribute.Name, attribute.Value, element))
                {
                    ParseStyleText(element);
                    continue;
                }
                switch (attribute.Name)
                {
                    case kIdAttribute:
                        element.GetLastShape().gameObject.name = attribute.Value;
                        break;
                    case kPathDataAttribute:
                        ParsePathData(element, attribute, false);
                        break;
                }
            }
            FinishElementShapes(element);
        }

        void ReadDefinitionContainer(XmlNode node, ImportElement element, int mode)
        {
            Transform saved = element.parent;
            element.id = "";
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (attribute.Name == kIdAttribute)
                    element.id = attribute.Value;
            }
            if (verbose)
                Debug.Log(kContainerMessage + node.ChildNodes.Count);
            foreach (XmlNode child in node.ChildNodes)
                ParseNode(child, element, false, 0, mode);
            element.parent = saved;
        }

        void ReadClipContainer(XmlNode node, ImportElement element, int mode)
        {
            Transform saved = element.parent;
            element.id = "";
            ReadIdAttribute(node, element);
            if (logDefinitions)
                Debug.Log(kClipMessage + node.ChildNodes.Count);
            foreach (XmlNode child in node.ChildNodes)
                ParseNode(child, element, false, 0, mode);
            element.parent = saved;
        }

        void ReadReference(XmlNode node, ImportElement element, ref int depth, int mode)
        {
            float x = 0f, y = 0f, width = 0f, height = 0f;
            bool hasWidth = false, hasHeight = false;
            string href = "";
            string ownId = null;
            string ownTransform = "";
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (CollectPresentationAttribute(attribute.Name, attribute.Value, element))
                    continue;
                switch (attribute.Name)
                {
                    case kXAttribute:
                        x = ValueParser.ParseNumber(attribute.Value);
                        break;
                    case kYAttribute:
                        y = ValueParser.ParseNumber(attribute.Value);
                        break;
                    case kWidthAttribute:
                        width = ValueParser.ParseNumber(attribute.Value);
                        hasWidth = true;
                        break;
                    case kHeightAttribute:
                        height = ValueParser.ParseNumber(attribute.Value);
                        hasHeight = true;
                        break;
                    case kTransformAttribute:
                        element.transformText = attribute.Value;
                        ownTransform = attribute.Value;
                        break;
                    case kIdAttribute:
                        element.id = attribute.Value;
                        ownId = attribute.Value;
                        break;
                    case kReferenceAttribute:
                        href = attribute.Value;
                        break;
                }
            }
            if ((hasWidth && Mathf.Approximately(width, 0f)) || (hasHeight && Mathf.Approximately(height, 0f)))
                return;
            Dictionary<string, ImportDefinition> known = m_Context.definitions;
            if (mode == 2)
            {
                string key = ValueParser.GetReferenceId(href);
                if (logDefinitions)
                    Debug.Log(kReferenceMessage + element.id + kReferenceKey + key);
                ImportDefinition source;
                if (known.TryGetValue(key, out source))
                {
                    var copy = new ImportDefinition();
                    copy.CopyFrom(source);
                    if (logDefinitions)
                        Debug.Log(kCopiedMessage + element.id);
                    if (!known.ContainsKey(element.id))
                        known.Add(element.id, copy);
                }
                return;
            }
            // The definition the reference's own identifier names, else the one its href names.
            // A reference of a drawing names what it draws by its href (its own identifier names
            // the reference itself), and one without an identifier of its own would otherwise
            // draw whatever an earlier element left in the element state, or nothing.
            string named = ownId != null && known.ContainsKey(ownId) ? ownId : ValueParser.GetReferenceId(href);
            if (named.Length == 0 || !known.ContainsKey(named))
            {
                DroppedWith(kReferenceNotDrawn, " for " + href);
                return;
            }
            // A definition is one path-like element, whose child elements a drawing never shows,
            // so a reference inside an instance comes only from a drawing that would instantiate
            // without end: one that refers to the definition it stands in, or definitions that
            // each refer twice to the one before.
            if (m_Context.instancing > 0)
            {
                Dropped(kNestedReference, kNestedReference);
                return;
            }
            XmlElement instance = ExpandReference(element, named, ownTransform, x, y);
            ++m_Context.instancing;
            try
            {
                ParseNode(instance, element, false, depth, mode);
            }
            finally
            {
                --m_Context.instancing;
            }
        }

        /// The definition's element in a document of its own, with the reference's transform and
        /// offset and collected style placed before its own attributes. Raises XmlException when
        /// the definition's text is not an element.
        XmlElement ExpandReference(ImportElement element, string key, string transform, float x, float y)
        {
            string xml = m_Context.definitions[key].outerXml;
            XmlDocument document = XmlDocumentLoader.LoadText(xml);
            XmlElement root = document.DocumentElement;
            if (!string.IsNullOrEmpty(element.styleText))
                PrependAttribute(root, kStyleAttribute, element.styleText, ";");
            // The reference's own transform goes first, then its offset, then the definition's
            // transform: read into the element state only, it was lost at the instance's shape,
            // which starts its transform anew, and the instance drew where the definition stands.
            string placement = transform.Trim();
            if (!(Mathf.Approximately(x, 0f) && Mathf.Approximately(y, 0f)))
            {
                string offset = kTranslatePrefix + x.ToString("R", CultureInfo.InvariantCulture) + "," +
                                y.ToString("R", CultureInfo.InvariantCulture) + ")";
                placement = placement.Length > 0 ? placement + " " + offset : offset;
            }
            if (placement.Length > 0)
                PrependAttribute(root, kTransformAttribute, placement, " ");
            Debug.Log(kExpansionMessage + root.OuterXml);
            return root;
        }

        // Sets the attribute first in document order; a value the element already has follows
        // the new one after the separator.
        static void PrependAttribute(XmlElement target, string name, string value, string separator)
        {
            XmlAttribute existing = target.GetAttributeNode(name);
            if (existing != null)
            {
                value = value + separator + existing.Value;
                target.Attributes.Remove(existing);
            }
            XmlAttribute attribute = target.OwnerDocument.CreateAttribute(name);
            attribute.Value = value;
            target.Attributes.Prepend(attribute);
        }

        void ReadGroup(XmlNode node, ImportElement element, bool keepPoint, ref int depth)
        {
            Transform savedParent = element.parent;
            Transform groupTransform = NewShapeObject(savedParent, element, true, keepPoint, false);
            element.parent = groupTransform;
            element.id = "";
            ImportStyle groupStyle = ImportStyle.Create();
            if (depth > 1)
                groupStyle.CopyFrom(element.style);
            string label = "";
            bool hidden = false;
            string groupTransformText = "";
            foreach (XmlAttribute attribute in node.Attributes)
            {
                if (CollectPresentationAttribute(attribute.Name, attribute.Value, element))
                    continue;
                switch (attribute.Name)
                {
                    case kIdAttribute:
                        element.id = attribute.Value;
                        break;
                    case kLabelAttribute:
                        label = attribute.Value;
                        break;
                    case kDisplayAttribute:
                        hidden = attribute.Value == kHiddenValue;
                        break;
                    case kTransformAttribute:
                        groupTransformText = attribute.Value;
                        break;
                    case kClipAttribute:
                        element.clipReference = ValueParser.GetReferenceId(attribute.Value);
                        break;
                }
            }
            GameObject groupObject = groupTransform.gameObject;
            groupObject.name = element.id == "" ? kDefaultGroupName : label != "" ? label : element.id;
            bool styled = !string.IsNullOrEmpty(element.styleText);
            ParseStyleText(element);
            groupStyle = ImportStyle.Create();
            groupStyle.CopyFrom(element.style);
            // The group's opacity reaches its members as their fill and stroke opacities; what
            // the drawing means (the groups' opacities multiplied) is kept for the warnings.
            groupStyle.groupOpacity = element.style.groupOpacity * element.style.opacity;
            groupStyle.opacity = 1f;
            if (verbose)
                Debug.Log(kGroupMessage + node.ChildNodes.Count + ", depth " + depth + ".");
            if (node.HasChildNodes)
            {
                depth = depth + 1;
                // The members of a group at the top of a definition or clip container start from
                // the default style.
                if (depth <= 1 && styled)
                    Dropped(kGroupStyleLost, kGroupStyleLost);
                else if (element.style.opacity < 1f)
                    Dropped(kGroupOpacity, kGroupOpacity);
                // The group's own declarations were applied above and must not reach its members.
                element.styleText = "";
                foreach (XmlNode child in node.ChildNodes)
                {
                    element.style = ImportStyle.Create();
                    element.style.CopyFrom(groupStyle);
                    ParseNode(child, element, keepPoint, depth, 0);
                }
            }
            if (verbose)
                Debug.Log(kGroupTransformMessage + groupTransformText + " of " + groupObject.name);
            ApplyTransformText(groupObject, groupTransformText);
            element.transformText = "";
            if (hidden)
            {
                foreach (Transform below in groupObject.GetComponentsInSubtree<Transform>(true))
                    below.gameObject.SetActive(false);
                groupObject.SetActive(false);
            }
            element.parent = savedParent;
        }
    }
}
