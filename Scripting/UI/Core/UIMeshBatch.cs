// One draw call of a panel: a dynamic mesh of the panel's concatenated quads for one material,
// drawn with a private copy of that material (so each panel sets its own clipping and render
// queue), optionally after a depth-only pass. Two meshes alternate between rebuilds. Just
// before it is drawn the clipping rectangle becomes the shader's parameters: the main texture's
// offset and scale map panel space to -1..1 across the rectangle, and the sharpness vector
// gives the soft edge.
using OrvelEngine;

public class UIMeshBatch : MonoBehaviour
{
    public const string CutShaderSuffix = " (Cut)";
    public const string FeatherShaderSuffix = " (Feather)";
    public const string DepthShaderName = "UI/Depth Only";
    public const string ClipSharpnessProperty = "_ClipSharpness";
    /// The most vertices one draw call takes (16,249 quads).
    public const int MaximumVertices = 64999;
    const float UnsoftenedSharpness = 1000f;
    const string MeshANamePrefix = "_UIMeshA ";
    const string MeshBNamePrefix = "_UIMeshB ";
    /// Not saved with the scene.
    const int DontSaveHideFlags = 4;

    Transform cachedTransform;
    Material baseMaterialValue;
    Mesh meshA;
    Mesh meshB;
    MeshFilter meshFilter;
    MeshRenderer meshRenderer;
    Material drawMaterial;
    Material depthMaterial;
    int[] indices;
    ClipMode clipModeValue = ClipMode.Off;
    /// Centre x, centre y, half width, half height in the panel's local space.
    public Vector4 clipRect;
    public Vector2 clipFeather;
    bool depthPrepassValue;
    bool materialsDirty = true;
    bool useMeshA = true;
    int queueOffsetValue;
    // The clip variant the draw material uses (Off when none), and the variants reported missing.
    ClipMode activeClipMode = ClipMode.Off;
    bool cutVariantReported;
    bool featherVariantReported;

    public bool depthPrepass
    {
        get { return depthPrepassValue; }
        set
        {
            if (depthPrepassValue == value)
                return;
            depthPrepassValue = value;
            materialsDirty = true;
        }
    }

    public int queueOffset
    {
        get { return queueOffsetValue; }
        set
        {
            if (queueOffsetValue == value)
                return;
            queueOffsetValue = value;
            if (drawMaterial != null && baseMaterialValue != null)
                drawMaterial.renderQueue = baseMaterialValue.renderQueue + value;
        }
    }

    public Transform batchTransform
    {
        get
        {
            if (cachedTransform == null)
                cachedTransform = transform;
            return cachedTransform;
        }
    }

    public Material baseMaterial
    {
        get { return baseMaterialValue; }
        set { baseMaterialValue = value; }
    }

    /// The main texture of the draw material; null, and not set, before the material exists.
    public Texture drawTexture
    {
        get { return drawMaterial != null ? drawMaterial.mainTexture : null; }
        set
        {
            if (drawMaterial != null)
                drawMaterial.mainTexture = value;
        }
    }

    public int triangleCount
    {
        get
        {
            Mesh current = useMeshA ? meshA : meshB;
            return current != null ? current.vertexCount >> 1 : 0;
        }
    }

    public bool hasClipping
    {
        get { return clipModeValue != ClipMode.Off; }
    }

    public ClipMode clipMode
    {
        get { return clipModeValue; }
        set
        {
            if (clipModeValue == value)
                return;
            clipModeValue = value;
            materialsDirty = true;
        }
    }

    /// Tests and diagnostics: the mesh drawn now, the private material and the depth material.
    public Mesh currentMesh
    {
        get { return useMeshA ? meshA : meshB; }
    }

    public bool currentMeshIsA
    {
        get { return useMeshA; }
    }

    public Material material
    {
        get { return drawMaterial; }
    }

    public Material depthPassMaterial
    {
        get { return depthMaterial; }
    }

    /// The triangles of `vertexCount / 4` quads: (i, i+1, i+2) and (i+2, i+3, i) from each
    /// quad's first vertex i.
    public static int[] QuadIndices(int vertexCount)
    {
        int[] result = new int[(vertexCount >> 1) * 3];
        int at = 0;
        for (int i = 0; i + 3 < vertexCount; i += 4)
        {
            result[at++] = i;
            result[at++] = i + 1;
            result[at++] = i + 2;
            result[at++] = i + 2;
            result[at++] = i + 3;
            result[at++] = i;
        }
        return result;
    }

    /// Whether lists of these lengths make a drawable mesh: equal, at least one quad, whole
    /// quads and at most MaximumVertices.
    public static bool IsDrawableGeometry(int vertexCount, int texCoordCount, int colorCount)
    {
        return vertexCount > 0 && texCoordCount == vertexCount && colorCount == vertexCount && (vertexCount & 3) == 0 &&
               vertexCount <= MaximumVertices;
    }

    Mesh NextMesh(ref bool rebuildIndices, int vertexCount)
    {
        useMeshA = !useMeshA;
        Mesh mesh = useMeshA ? meshA : meshB;
        if (mesh == null)
        {
            mesh = new Mesh();
            mesh.hideFlags = DontSaveHideFlags;
            mesh.name = (useMeshA ? MeshANamePrefix : MeshBNamePrefix) + baseMaterialValue.name;
            mesh.MarkDynamic();
            if (useMeshA)
                meshA = mesh;
            else
                meshB = mesh;
            rebuildIndices = true;
            return mesh;
        }
        if (!rebuildIndices && mesh.vertexCount == vertexCount)
            return mesh;
        rebuildIndices = true;
        mesh.Clear();
        return mesh;
    }

    /// Rebuilds the mesh from the panel's buffers; lists that disagree, are not whole quads, are
    /// empty or hold more than MaximumVertices empty the mesh and log the count.
    public void SetGeometry(UIArrayList<Vector3> v, UIArrayList<Vector3> n, UIArrayList<Vector4> t,
                            UIArrayList<Vector2> uv, UIArrayList<Color32> c)
    {
        int count = v.count;
        if (count > 0 && uv.count == count && c.count == count && (count & 3) == 0)
        {
            if (meshFilter == null)
            {
                meshFilter = GetComponent<MeshFilter>();
                if (meshFilter == null)
                    meshFilter = gameObject.AddComponent<MeshFilter>();
            }
            if (meshRenderer == null)
            {
                meshRenderer = GetComponent<MeshRenderer>();
                if (meshRenderer == null)
                {
                    meshRenderer = gameObject.AddComponent<MeshRenderer>();
                    UpdateMaterials();
                }
            }
            else if (drawMaterial != null && drawMaterial.mainTexture != baseMaterialValue.mainTexture)
            {
                UpdateMaterials();
            }
            if (count > MaximumVertices)
            {
                ClearFilterMesh();
                Debug.LogError("A draw call takes at most " + MaximumVertices + " vertices; not drawn: " + count, this);
                return;
            }
            int indexCount = (count >> 1) * 3;
            bool rebuildIndices = indices == null || indices.Length != indexCount;
            if (rebuildIndices)
                indices = QuadIndices(count);
            Mesh mesh = NextMesh(ref rebuildIndices, count);
            mesh.vertices = v.ToTrimmedArray();
            if (n != null)
                mesh.normals = n.ToTrimmedArray();
            if (t != null)
                mesh.tangents = t.ToTrimmedArray();
            mesh.uv = uv.ToTrimmedArray();
            mesh.colors32 = c.ToTrimmedArray();
            if (rebuildIndices)
                mesh.triangles = indices;
            mesh.RecalculateBounds();
            meshFilter.sharedMesh = mesh;
        }
        else
        {
            ClearFilterMesh();
            Debug.LogError("A draw call needs whole quads with one texture coordinate and colour per vertex; not drawn: " +
                           count + " vertices", this);
        }
    }

    void ClearFilterMesh()
    {
        if (meshFilter != null && meshFilter.sharedMesh != null)
            meshFilter.sharedMesh.Clear();
    }

    void UpdateMaterials()
    {
        if (drawMaterial == null)
        {
            drawMaterial = new Material(baseMaterialValue);
            drawMaterial.hideFlags = DontSaveHideFlags;
            drawMaterial.CopyPropertiesFromMaterial(baseMaterialValue);
            drawMaterial.renderQueue = baseMaterialValue.renderQueue + queueOffsetValue;
        }
        ApplyClipShader();
        if (depthPrepassValue)
        {
            if (depthMaterial == null)
            {
                Shader depthShader = Shader.Find(DepthShaderName);
                if (depthShader != null)
                {
                    depthMaterial = new Material(depthShader);
                    depthMaterial.hideFlags = DontSaveHideFlags;
                }
                else
                {
                    // A material needs a shader: without the depth-only one the widgets are drawn
                    // without their depth pass rather than not at all.
                    Debug.LogError("The depth-only shader " + DepthShaderName + " was not found; no depth pass", this);
                }
            }
            if (depthMaterial != null)
                depthMaterial.mainTexture = baseMaterialValue.mainTexture;
        }
        else if (depthMaterial != null)
        {
            UIUtility.DestroySafely(depthMaterial);
            depthMaterial = null;
        }
        if (depthMaterial != null)
        {
            Material[] current = meshRenderer.sharedMaterials;
            if (current == null || current.Length != 2 || current[1] != drawMaterial)
                meshRenderer.sharedMaterials = new Material[] { depthMaterial, drawMaterial };
        }
        else if (meshRenderer.sharedMaterial != drawMaterial)
        {
            meshRenderer.sharedMaterials = new Material[] { drawMaterial };
        }
    }

    // The draw material's shader for the clip mode: the base shader's cut or feather variant.
    // A missing variant draws unclipped with the base shader; it is reported once per draw call
    // and variant, naming the mode asked for, and the mode stays as the panel set it. Turning the
    // mode off would make the panel's next push of its mode look the variant up and log again at
    // every frame, and the error would name the mode Off, not the one that has no variant: a
    // missing shader of the shipped data does not change while running, so one error that names
    // it says all. With clipping off the base shader is put back: a draw call that clipped
    // before would otherwise keep the clipped variant and go on cutting at the last rectangle,
    // which no longer reaches the shader.
    void ApplyClipShader()
    {
        Shader baseShader = baseMaterialValue.shader;
        string baseName = baseShader != null ? baseShader.name.Replace(CutShaderSuffix, "").Replace(FeatherShaderSuffix, "") : "";
        activeClipMode = ClipMode.Off;
        if (clipModeValue == ClipMode.Off)
        {
            drawMaterial.shader = baseShader;
            return;
        }
        bool feather = clipModeValue == ClipMode.Feather;
        Shader variant = Shader.Find(baseName + (feather ? FeatherShaderSuffix : CutShaderSuffix));
        if (variant != null)
        {
            drawMaterial.shader = variant;
            activeClipMode = clipModeValue;
            return;
        }
        drawMaterial.shader = baseShader;
        bool reported = feather ? featherVariantReported : cutVariantReported;
        if (!reported)
        {
            Debug.LogError(baseName + " has no shader variant for clip mode " + clipModeValue + "; drawn unclipped", this);
            if (feather)
                featherVariantReported = true;
            else
                cutVariantReported = true;
        }
    }

    void OnWillRenderObject()
    {
        if (materialsDirty)
        {
            materialsDirty = false;
            // The materials go on the renderer SetGeometry takes or adds (and are built when it
            // adds one); before that this draw call has no renderer to give them to.
            if (meshRenderer != null && baseMaterialValue != null)
                UpdateMaterials();
        }
        if (drawMaterial != null && activeClipMode != ClipMode.Off)
            ApplyClipParameters(drawMaterial, clipRect, clipFeather);
    }

    /// The clipping rectangle (centre, half size) and soft edge as the clip shaders read them.
    public static void ApplyClipParameters(Material m, Vector4 r, Vector2 f)
    {
        m.mainTextureOffset = new Vector2(-r.x / r.z, -r.y / r.w);
        m.mainTextureScale = new Vector2(1f / r.z, 1f / r.w);
        m.SetVector(ClipSharpnessProperty, ClipSharpness(r, f));
    }

    public static Vector4 ClipSharpness(Vector4 r, Vector2 f)
    {
        Vector2 sharpness = new Vector2(UnsoftenedSharpness, UnsoftenedSharpness);
        if (f.x > 0f)
            sharpness.x = r.z / f.x;
        if (f.y > 0f)
            sharpness.y = r.w / f.y;
        return new Vector4(sharpness.x, sharpness.y, 0f, 0f);
    }

    void OnDestroy()
    {
        UIUtility.DestroyEditorAware(meshA);
        UIUtility.DestroyEditorAware(meshB);
        UIUtility.DestroyEditorAware(drawMaterial);
        UIUtility.DestroyEditorAware(depthMaterial);
    }
}
