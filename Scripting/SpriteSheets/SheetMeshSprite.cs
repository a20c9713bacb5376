// The common machinery of the sprite mesh components: a mesh (as modelled, UVs over the unit
// square) shows one atlas frame by having its UVs rewritten from the template's. Vertex
// positions are never touched. In shared mode the template itself receives the first frame
// applied to it; otherwise the component writes into a private copy of the template.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetMeshSprite : MonoBehaviour
    {
        public string atlasName;
        protected Mesh templateMesh;
        Vector2[] savedUv;
        bool rotatedApplied;
        public bool shareMesh = false;
        // The copy this component made. A clone of the object carries a reference to the
        // original's copy on its holder, so the name alone must not decide what is destroyed.
        Mesh ownCopy;

        static readonly List<Mesh> sharedModified = new List<Mesh>();

        const float kQuarterTurn = -90f;

        protected virtual void OnAwake()
        {
            Prepare();
        }

        void Awake()
        {
            OnAwake();
        }

        void OnDestroy()
        {
            RestoreSharedMesh();
        }

        public virtual Mesh GetTemplateMesh()
        {
            if (templateMesh == null)
                templateMesh = GetMesh();
            return templateMesh;
        }

        public virtual Mesh GetMesh()
        {
            return GetComponent<MeshFilter>().sharedMesh;
        }

        public virtual void SetMesh(Mesh mesh)
        {
            GetComponent<MeshFilter>().sharedMesh = mesh;
        }

        public SheetAtlas GetAtlas()
        {
            return SheetAtlasCache.GetAtlas(atlasName);
        }

        /// The atlas's frame of the name, or null (silently) when there is no such atlas or frame.
        public SheetFrame FindFrame(string frameName)
        {
            SheetAtlas atlas = GetAtlas();
            if (atlas != null && atlas.HasFrame(frameName))
                return atlas.FindFrame(frameName);
            return null;
        }

        bool SharedMode
        {
            get { return shareMesh && Application.isPlaying; }
        }

        bool AlreadyShared()
        {
            return sharedModified.Contains(GetTemplateMesh()) || sharedModified.Contains(GetMesh());
        }

        public void Prepare()
        {
            Mesh template = GetTemplateMesh();
            if (SharedMode) {
                if (!AlreadyShared())
                    savedUv = template.uv;
                SetMesh(template);
                return;
            }
            Mesh current = GetMesh();
            if (current != null && ownCopy != null && current == ownCopy)
                DestroyImmediate(current);
            ownCopy = CloneMesh(template);
            ownCopy.name = template.name + SheetTexts.kCopySuffix;
            SetMesh(ownCopy);
        }

        public static Mesh CloneMesh(Mesh source)
        {
            Mesh copy = new Mesh();
            copy.vertices = source.vertices;
            copy.triangles = source.triangles;
            copy.uv = source.uv;
            copy.normals = source.normals;
            copy.colors = source.colors;
            copy.tangents = source.tangents;
            copy.name = source.name;
            copy.boneWeights = source.boneWeights;
            copy.bindposes = source.bindposes;
            return copy;
        }

        /// Shows the frame (the whole texture for null).
        public void ApplyFrame(SheetFrame frame)
        {
            Rect target;
            if (frame == null) {
                target = new Rect(0f, 0f, 1f, 1f);
            } else {
                Rect uv = frame.GetUvRect();
                if (frame.IsRotated()) {
                    target = new Rect(-(uv.y + uv.height), uv.x, uv.height, uv.width);
                    rotatedApplied = true;
                } else {
                    target = uv;
                    rotatedApplied = false;
                }
            }
            if (SharedMode) {
                if (AlreadyShared())
                    return;
                sharedModified.Add(GetTemplateMesh());
            }
            ScaleUv(target.width, target.height);
            OffsetUv(target.x, target.y);
        }

        void ScaleUv(float sx, float sy)
        {
            if (GetMesh() == null) {
                SetMesh(GetTemplateMesh());
                Prepare();
            }
            Mesh current = GetMesh();
            Vector2[] source = GetTemplateMesh().uv;
            Vector2[] uv = new Vector2[current.vertexCount];
            for (int i = 0; i < uv.Length && i < source.Length; i++)
                uv[i] = new Vector2(source[i].x * sx, source[i].y * sy);
            current.uv = uv;
        }

        void OffsetUv(float ox, float oy)
        {
            Mesh current = GetMesh();
            Vector2[] source = current.uv;
            Vector2[] uv = new Vector2[current.vertexCount];
            Quaternion turn = Quaternion.Euler(0f, 0f, kQuarterTurn);
            for (int i = 0; i < uv.Length && i < source.Length; i++) {
                Vector2 moved = new Vector2(source[i].x + ox, source[i].y + oy);
                if (rotatedApplied) {
                    Vector3 turned = turn * new Vector3(moved.x, moved.y, 0f);
                    moved = new Vector2(turned.x, turned.y);
                }
                uv[i] = moved;
            }
            current.uv = uv;
        }

        /// Gives a shared template back the UVs it had before its first frame.
        public void RestoreSharedMesh()
        {
            if (!SharedMode || savedUv == null)
                return;
            Mesh current = GetMesh();
            if (current != null)
                current.uv = savedUv;
            if (GetTemplateMesh() != null)
                GetTemplateMesh().uv = savedUv;
            sharedModified.Clear();
        }
    }
}
