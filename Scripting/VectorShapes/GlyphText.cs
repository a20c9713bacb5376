// A string spelled with glyph objects: every character is shown by a child object ("0", "1", ...)
// that takes its look from the template of that character among the glyph source's children.
// The glyphs are lined up by their box colliders and the line aligned inside the object's own
// collider. The pool of glyph objects grows and shrinks in steps, one step at a time until it
// settles; the text is then fitted and applied once.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class GlyphText : MonoBehaviour
    {
        /// The template that fills the fitted text up and makes new glyph objects.
        public const string kBlankGlyph = ParserTexts.kPad;
        public const int kLeft = 0;
        public const int kCentred = 1;
        public const int kRight = 2;
        const string kSlashKey = "slash";
        const string kBackslashKey = "backslash";
        const string kDuplicatePrefix = "Glyph text: the template name '";
        const string kDuplicateSuffix = "' is given twice; the first one is used";

        public Dictionary<string, GameObject> glyphTable = new Dictionary<string, GameObject>();
        public ShapeAligner alignmentTarget;
        public string text = "";
        public GameObject glyphSource;
        public ShapeCompanion companionCache;
        public ShapeGroup groupCache;
        public string fittedText;
        public bool reuseGlyphs;
        public bool glyphMissing;
        public bool sourceChanged;
        public bool rebuildOnStart;
        public bool live;
        public int poolStep = 4;
        public int alignment;
        public float spacing = 0.1f;

        void Start()
        {
            if (rebuildOnStart)
                Rebuild();
        }

        public bool GetLive()
        {
            return live;
        }

        public void SetLive(bool value)
        {
            bool was = live;
            live = value;
            if (value && !was)
                Rebuild();
        }

        public void SetAlignmentTarget(ShapeAligner value)
        {
            if (alignmentTarget == value)
                return;
            alignmentTarget = value;
            Rebuild();
        }

        public string GetText()
        {
            return text;
        }

        public void SetText(string value)
        {
            if (string.Equals(text, value, StringComparison.Ordinal))
                return;
            text = value;
            Rebuild();
        }

        public int GetAlignment()
        {
            return alignment;
        }

        public void SetAlignment(int value)
        {
            if (alignment == value)
                return;
            alignment = value;
            Rebuild();
        }

        public int GetPoolStep()
        {
            return poolStep;
        }

        public void SetPoolStep(int value)
        {
            if (poolStep == value)
                return;
            poolStep = Math.Max(value, 1);
            Rebuild();
        }

        public GameObject GetGlyphSource()
        {
            return glyphSource;
        }

        public void SetGlyphSource(GameObject value)
        {
            if (glyphSource == value)
                return;
            glyphSource = value;
            if (value == null)
                return;
            sourceChanged = true;
            BuildGlyphTable();
            Rebuild();
        }

        public float GetSpacing()
        {
            return spacing;
        }

        /// Re-places and re-aligns the glyphs without a rebuild.
        public void SetSpacing(float value)
        {
            if (Mathf.Approximately(spacing, value))
                return;
            spacing = value;
            Relayout();
            Align();
        }

        public ShapeCompanion GetCompanion()
        {
            if (companionCache == null)
                companionCache = GetComponent<ShapeCompanion>();
            return companionCache;
        }

        public ShapeGroup GetGroup()
        {
            if (groupCache == null)
                groupCache = GetComponent<ShapeGroup>();
            return groupCache;
        }

        public ShapeAligner GetAlignmentTarget()
        {
            if (alignmentTarget == null)
                alignmentTarget = GetComponent<ShapeAligner>();
            return alignmentTarget;
        }

        public void Rebuild()
        {
            if (!gameObject.activeSelf || !live || glyphSource == null)
                return;
            glyphMissing = false;
            EnsureGlyphTable();
            if (string.IsNullOrEmpty(text))
                text = kBlankGlyph;
            EnsureGlyphCount();
            fittedText = FitText(text, alignment, transform.childCount);
            ApplyText();
            Align();
            ShapeGroup group = GetGroup();
            if (group != null)
            {
                group.Rebuild();
                if (group.members != null && group.members.Count > 0)
                    group.ApplyChangedSettings();
            }
            ShapeCompanion companion = GetCompanion();
            if (companion != null && companion.refreshAfterChange)
                companion.Refresh();
        }

        /// The text fitted to the width: followed by blanks for the left and centred alignments,
        /// after them for the right one; a text as long as the width or longer as it is.
        public static string FitText(string text, int alignment, int width)
        {
            switch (alignment)
            {
                case kLeft:
                case kCentred:
                    return ValueParser.PadRight(text, width);
                case kRight:
                    return ValueParser.PadLeft(text, width);
                default:
                    return text;
            }
        }

        /// Grows the pool by a step while the text is longer than it, or shrinks it while more
        /// than a step of glyph objects is spare, until neither holds.
        public void EnsureGlyphCount()
        {
            int length = text != null ? text.Length : 0;
            while (true)
            {
                int n = transform.childCount;
                if (length > n)
                    ChangeGlyphCount(n, n + poolStep);
                else if (n > length + poolStep)
                    ChangeGlyphCount(n, poolStep + length % poolStep);
                else
                    return;
                if (transform.childCount == n)
                    return;
            }
        }

        /// Adds or removes glyph objects up or down to n, then rebuilds.
        public void SetGlyphCount(int n)
        {
            int count = transform.childCount;
            if (count == n)
                return;
            ChangeGlyphCount(count, n);
            Rebuild();
        }

        void ChangeGlyphCount(int count, int n)
        {
            if (n > count)
                AddGlyphs(count, n);
            else if (n < count)
                RemoveGlyphs(count, n);
        }

        void AddGlyphs(int from, int to)
        {
            if (glyphSource == null)
                return;
            for (int i = from; i < to; ++i)
            {
                if (!glyphTable.ContainsKey(kBlankGlyph))
                    BuildGlyphTable();
                GameObject blank;
                if (!glyphTable.TryGetValue(kBlankGlyph, out blank))
                    return;
                var glyph = (GameObject)Instantiate(blank);
                glyph.name = transform.childCount.ToString();
                glyph.transform.parent = transform;
                if (i < 2)
                {
                    glyph.transform.localRotation = Quaternion.identity;
                    glyph.transform.localScale = Vector3.one;
                    float y = (blank.transform.position - glyphSource.transform.position).y;
                    glyph.transform.localPosition = new Vector3(0f, y, 0f);
                }
                else
                {
                    Transform before = GetGlyph(i - 1).transform;
                    glyph.transform.rotation = before.rotation;
                    glyph.transform.localScale = before.localScale;
                    glyph.transform.localPosition = before.localPosition;
                }
            }
        }

        void RemoveGlyphs(int from, int to)
        {
            for (int i = from - 1; i >= to; --i)
                DestroyGlyph(GetGlyph(i));
        }

        // Taken out of the object at once (the object itself goes at the end of the frame), so
        // that the child count and the names left are the glyphs that stay.
        static void DestroyGlyph(GameObject glyph)
        {
            if (glyph == null)
                return;
            glyph.transform.parent = null;
            SceneUtility.DestroyObjectWithMeshes(glyph);
        }

        public GameObject GetGlyph(int i)
        {
            return SceneUtility.FindChild(gameObject, i.ToString());
        }

        public void BuildGlyphTable()
        {
            if (glyphSource == null)
                return;
            glyphTable = new Dictionary<string, GameObject>();
            Transform source = glyphSource.transform;
            for (int i = 0; i < source.childCount; ++i)
            {
                GameObject child = source.GetChild(i).gameObject;
                if (glyphTable.ContainsKey(child.name))
                    Debug.Log(kDuplicatePrefix + child.name + kDuplicateSuffix);
                else
                    glyphTable.Add(child.name, child);
            }
        }

        public void EnsureGlyphTable()
        {
            if (glyphTable == null || glyphTable.Count == 0)
                BuildGlyphTable();
        }

        /// The template key of a character: the two that cannot be part of an object's name get
        /// names of their own.
        public static string MapCharacter(string character)
        {
            if (character == "/")
                return kSlashKey;
            if (character == "\\")
                return kBackslashKey;
            return character;
        }

        public void ShiftAll(float dx)
        {
            for (int i = 0; i < transform.childCount; ++i)
            {
                GameObject glyph = GetGlyph(i);
                if (glyph == null)
                    continue;
                Vector3 p = glyph.transform.position;
                glyph.transform.position = new Vector3(p.x + dx, p.y, p.z);
            }
        }

        void ApplyText()
        {
            string s = string.IsNullOrEmpty(fittedText) ? kBlankGlyph : fittedText;
            GameObject previous = null;
            for (int i = 0; i < s.Length; ++i)
            {
                string key = MapCharacter(s.Substring(i, 1));
                GameObject glyph = GetGlyph(i);
                if (glyph == null)
                    continue;
                GameObject template;
                if (!glyphTable.TryGetValue(key, out template))
                {
                    glyphMissing = true;
                    continue;
                }
                if (reuseGlyphs)
                    CopyLook(glyph, template);
                else
                    glyph = ReplaceWithInstance(glyph, template);
                if (previous != null)
                    PlaceAfter(previous, glyph);
                previous = glyph;
            }
        }

        /// Puts the glyph right of its neighbour, their box colliders the spacing apart.
        void PlaceAfter(GameObject previous, GameObject glyph)
        {
            BoxCollider before = previous.GetComponent<BoxCollider>(), box = glyph.GetComponent<BoxCollider>();
            if (before == null || box == null)
                return;
            Vector3 own = glyph.transform.localPosition;
            float x = previous.transform.localPosition.x + before.center.x + before.size.x / 2f + spacing + box.size.x / 2f -
                      box.center.x;
            glyph.transform.localPosition = new Vector3(x, own.y, own.z);
        }

        /// Places every glyph of the fitted text after the one before it again.
        public void Relayout()
        {
            if (!live || fittedText == null)
                return;
            for (int i = 1; i < fittedText.Length; ++i)
            {
                GameObject previous = GetGlyph(i - 1), glyph = GetGlyph(i);
                if (previous != null && glyph != null)
                    PlaceAfter(previous, glyph);
            }
        }

        /// Shifts the glyphs so that the line sits left, centred or right in the object's collider
        /// (measured unrotated and unscaled), and hands the alignment to the alignment target.
        /// Without the colliders to measure, the glyphs stay where they are.
        public void Align()
        {
            Collider own = GetComponent<Collider>();
            if (own == null || transform.childCount == 0)
                return;
            Transform t = transform;
            Quaternion rotation = t.localRotation;
            Vector3 scale = t.localScale;
            Transform parent = t.parent;
            t.parent = null;
            t.rotation = Quaternion.identity;
            t.localScale = Vector3.one;
            float dx;
            if (AlignmentShift(own.bounds, out dx))
                ShiftAll(dx);
            t.parent = parent;
            t.localRotation = rotation;
            t.localScale = scale;
            ShapeAligner target = GetAlignmentTarget();
            if (target == null)
                return;
            target.alignment = alignment == kRight ? ShapeAligner.kRight : alignment == kCentred ? ShapeAligner.kCentre : ShapeAligner.kLeft;
            target.Reapply();
        }

        bool AlignmentShift(Bounds frame, out float dx)
        {
            dx = 0f;
            Collider first = GlyphCollider(0);
            switch (alignment)
            {
                case kLeft:
                    if (first == null)
                        return false;
                    dx = frame.min.x - first.bounds.min.x;
                    return true;
                case kCentred:
                    Collider end = GlyphCollider((text != null ? text.Length : 0) - 1);
                    if (first == null || end == null)
                        return false;
                    dx = frame.center.x - (first.bounds.min.x + end.bounds.max.x) / 2f;
                    return true;
                case kRight:
                    Collider last = GlyphCollider(transform.childCount - 1);
                    if (last == null)
                        return false;
                    dx = frame.max.x - last.bounds.max.x;
                    return true;
                default:
                    return false;
            }
        }

        Collider GlyphCollider(int i)
        {
            GameObject glyph = GetGlyph(i);
            return glyph != null ? glyph.GetComponent<Collider>() : null;
        }

        /// An instance of the template in the old glyph's place (name, pose, parent and scale);
        /// the old glyph is destroyed. Null for no glyph, the glyph itself for no template.
        public static GameObject ReplaceWithInstance(GameObject old, GameObject template)
        {
            if (old == null)
                return null;
            if (template == null)
                return old;
            Transform was = old.transform;
            Vector3 position = was.position, localScale = was.localScale;
            Quaternion rotation = was.rotation;
            Transform parent = was.parent;
            var instance = (GameObject)Instantiate(template, position, rotation);
            instance.name = old.name;
            DestroyGlyph(old);
            Transform made = instance.transform;
            made.parent = parent;
            made.position = position;
            made.rotation = rotation;
            made.localScale = localScale;
            return instance;
        }

        /// Re-skins the glyph as the template: its collider, and its parts' meshes (or, for the
        /// blank template, its shapes hidden).
        public static void CopyLook(GameObject target, GameObject template)
        {
            CopyBoxCollider(template, target);
            if (template.name == kBlankGlyph)
                HideShapes(target);
            else
                CopyMeshes(template, target);
        }

        public static void CopyMeshes(GameObject template, GameObject target)
        {
            foreach (Renderer renderer in target.GetComponentsInSubtree<Renderer>(false))
            {
                renderer.enabled = true;
                if (renderer.gameObject == target)
                    continue;
                GameObject part = SceneUtility.FindChild(template, renderer.gameObject.name);
                if (part == null)
                {
                    renderer.enabled = false;
                    continue;
                }
                MeshFilter to = renderer.GetComponent<MeshFilter>(), from = part.GetComponent<MeshFilter>();
                if (to == null || from == null)
                    return;
                to.sharedMesh = from.sharedMesh;
            }
        }

        /// Hides the shapes of the glyph and of its parts.
        public static void HideShapes(GameObject target)
        {
            foreach (VectorShape shape in target.GetComponentsInSubtree<VectorShape>(true))
                shape.SetRendererEnabled(false);
        }

        public static void CopyBoxCollider(GameObject template, GameObject target)
        {
            BoxCollider from = template.GetComponent<BoxCollider>(), to = target.GetComponent<BoxCollider>();
            if (from == null || to == null)
                return;
            to.size = from.size;
            to.center = from.center;
        }
    }
}
