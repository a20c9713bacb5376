// Moves the sprite of its object to the atlas that holds a frame, with that atlas's material,
// then shows the frame: SetAtlasForFrame first, then SetFrame.
using OrvelEngine;
using OrvelSpriteSheets;

public class SpriteAtlasSwitcher : MonoBehaviour
{
    SheetSprite sprite;
    public bool loadMaterial = true;

    SheetSprite GetSprite()
    {
        if (sprite == null)
            sprite = GetComponent<SheetSprite>();
        return sprite;
    }

    public void SetAtlasForFrame(string frameName)
    {
        string atlasName = FrameAtlasMap.Lookup(frameName);
        GetSprite().atlasName = atlasName;
        if (!loadMaterial)
            return;
        Material material = SheetMaterials.Load(atlasName);
        Renderer renderer = GetComponent<Renderer>();
        if (renderer.sharedMaterial != material)
            renderer.sharedMaterial = material;
    }

    public void SetFrame(string frameName)
    {
        GetSprite().frameName = frameName;
        GetSprite().Refresh();
    }
}
