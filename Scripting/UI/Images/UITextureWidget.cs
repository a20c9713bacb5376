// A widget drawing a whole texture, or a rectangle of it, as one quad outside any atlas: with a
// material given to it, or with one it makes for itself and destroys with itself.
using OrvelEngine;

public class UITextureWidget : UIWidget
{
    /// The shader looked up when the widget has none.
    public const string DefaultShaderName = "UI/Colored";
    /// The shader of the material the widget makes for itself.
    public const string OwnMaterialShaderName = "UI/Colored";
    /// Hide flags of the widget's own material: kept out of saved scenes.
    const int OwnMaterialHideFlags = 4;

    [SerializeField] Shader m_WidgetShader;
    [SerializeField] Texture m_WidgetTexture;
    [SerializeField] Material m_AssignedMaterial;
    Material ownMaterial;
    [SerializeField] Rect m_TextureRect = new Rect(0f, 0f, 1f, 1f);
    bool creatingMaterial;
    int premultipliedState = -1;

    /// The part of the texture shown, in texture coordinates.
    public Rect textureRect
    {
        get { return m_TextureRect; }
        set
        {
            if (m_TextureRect == value)
                return;
            m_TextureRect = value;
            Invalidate();
        }
    }

    public Shader widgetShader
    {
        get
        {
            if (m_WidgetShader == null)
            {
                Material m = material;
                if (m != null)
                    m_WidgetShader = m.shader;
                if (m_WidgetShader == null)
                    m_WidgetShader = Shader.Find(DefaultShaderName);
            }
            return m_WidgetShader;
        }
        set
        {
            if (m_WidgetShader == value)
                return;
            m_WidgetShader = value;
            Material m = material;
            if (m != null)
                m.shader = value;
            premultipliedState = -1;
        }
    }

    public bool HasOwnMaterial
    {
        get { return ownMaterial != null; }
    }

    public override Material material
    {
        get
        {
            if (m_AssignedMaterial != null)
                return m_AssignedMaterial;
            if (ownMaterial != null)
                return ownMaterial;
            if (creatingMaterial)
                return null;
            creatingMaterial = true;
            if (m_WidgetShader == null)
                m_WidgetShader = Shader.Find(OwnMaterialShaderName);
            DestroyOwnMaterial();
            Material made = new Material(m_WidgetShader);
            made.hideFlags = OwnMaterialHideFlags;
            made.mainTexture = m_WidgetTexture;
            ownMaterial = made;
            premultipliedState = 0;
            creatingMaterial = false;
            return ownMaterial;
        }
        set
        {
            if (m_AssignedMaterial == value)
                return;
            DestroyOwnMaterial();
            m_AssignedMaterial = value;
            premultipliedState = -1;
            Invalidate();
        }
    }

    public bool IsPremultiplied
    {
        get
        {
            if (premultipliedState == -1)
                premultipliedState = UIUtility.UsesPremultipliedAlpha(material) ? 1 : 0;
            return premultipliedState == 1;
        }
    }

    public override Texture texture
    {
        get
        {
            if (m_AssignedMaterial != null)
                return m_AssignedMaterial.mainTexture;
            return m_WidgetTexture != null ? m_WidgetTexture : null;
        }
        set
        {
            LeavePanel();
            Material m = material;
            if (m == null)
                return;
            panel = null;
            m_WidgetTexture = value;
            m.mainTexture = value;
            if (enabled)
                JoinPanel();
        }
    }

    protected override void OnDestroy()
    {
        base.OnDestroy();
        DestroyOwnMaterial();
    }

    public void DestroyOwnMaterial()
    {
        if (ownMaterial == null)
            return;
        UIUtility.DestroySafely(ownMaterial);
        ownMaterial = null;
    }

    public override void SnapToPixels()
    {
        Texture tex = texture;
        if (tex != null)
            widgetTransform.localScale = new Vector3(tex.width * m_TextureRect.width, tex.height * m_TextureRect.height, 1f);
        base.SnapToPixels();
    }

    public override void FillGeometry(UIArrayList<Vector3> vertices, UIArrayList<Vector2> texCoords,
                                      UIArrayList<Color32> colors)
    {
        Color c = color;
        UIBatchPanel p = currentPanel;
        if (p != null)
            c.a *= p.alpha;
        if (IsPremultiplied)
            c = UIUtility.PremultiplyRgb(c);
        UIImageGeometry.FillStretched(m_TextureRect, c, vertices, texCoords, colors);
    }
}
