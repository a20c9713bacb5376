// The atlas's material: its sheet texture, the premultiplied-alpha flag its shader gives and the
// unit switch that needs the sheet's size.
using OrvelEngine;

public partial class UIImageAtlas
{
    [SerializeField] Material atlasMaterialValue;
    /// -1 still to be computed, 0 straight alpha, 1 premultiplied alpha.
    int premultipliedState = -1;

    public Material atlasMaterial
    {
        get { return answeringAtlas.atlasMaterialValue; }
        set
        {
            UIImageAtlas atlas = answeringAtlas;
            if (atlas.atlasMaterialValue == null)
            {
                atlas.premultipliedState = 0;
                atlas.atlasMaterialValue = value;
                return;
            }
            atlas.RefreshUsers();
            atlas.premultipliedState = -1;
            atlas.atlasMaterialValue = value;
            atlas.RefreshUsers();
        }
    }

    public bool isPremultiplied
    {
        get
        {
            UIImageAtlas atlas = answeringAtlas;
            if (atlas.premultipliedState == -1)
                atlas.premultipliedState = UIUtility.UsesPremultipliedAlpha(atlas.atlasMaterialValue) ? 1 : 0;
            return atlas.premultipliedState == 1;
        }
    }

    public Texture atlasTexture
    {
        get
        {
            Material m = atlasMaterial;
            return m != null ? m.mainTexture : null;
        }
    }

    public UIAtlasUnits entryUnits
    {
        get { return answeringAtlas.entryUnitsValue; }
        set
        {
            UIImageAtlas atlas = answeringAtlas;
            if (atlas.entryUnitsValue == value)
                return;
            Texture sheet = atlas.atlasTexture;
            if (sheet == null)
            {
                Debug.LogError("The atlas units cannot change until the atlas material has a texture", atlas);
                return;
            }
            atlas.ConvertEntries(value, sheet.width, sheet.height);
        }
    }
}
