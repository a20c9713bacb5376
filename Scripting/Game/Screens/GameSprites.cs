// The screens' sprites come from the game's baked widget atlas (a resource): an image widget that
// shows one of its sprites is switched to it, and keeps the atlas the scene gave it when the
// bundle has no such atlas.
using OrvelEngine;

public static class GameSprites
{
    public const string AtlasResource = "GameAtlas";
    public const string BadgeImage = "LevelBadge";

    static UIImageAtlas s_Atlas;

    public static UIImageAtlas Atlas
    {
        get
        {
            if (!s_Atlas)
            {
                GameObject atlasObject = Resources.Load(AtlasResource, typeof(GameObject)) as GameObject;
                s_Atlas = atlasObject ? atlasObject.GetComponent<UIImageAtlas>() : null;
            }
            return s_Atlas;
        }
    }

    /// Shows the sprite of the game's atlas on the widget.
    public static void Show(UIImageWidget widget, string spriteName)
    {
        UIImageAtlas atlas = Atlas;
        if (atlas && widget.imageAtlas != atlas)
            widget.imageAtlas = atlas;
        widget.imageName = spriteName;
    }
}
