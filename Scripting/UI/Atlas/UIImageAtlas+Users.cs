// Re-binding what draws from an atlas: image widgets re-bind their entry when their atlas is
// assigned again, fonts (loaded anywhere, not only in a scene) look their glyph sheet up again, and
// text widgets of such a font rebuild when given their font again.
using OrvelEngine;

public partial class UIImageAtlas
{
    partial void RefreshOwnUsers()
    {
        foreach (UIImageWidget widget in UIUtility.FindAllOfType<UIImageWidget>())
        {
            UIImageAtlas used = widget.imageAtlas;
            if (!AreLinked(used, this))
                continue;
            widget.imageAtlas = null;
            widget.imageAtlas = used;
        }
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(UITextFont)))
        {
            UITextFont font = (UITextFont)found;
            UIImageAtlas used = font.imageAtlas;
            if (!AreLinked(used, this))
                continue;
            font.imageAtlas = null;
            font.imageAtlas = used;
        }
        foreach (UITextWidget label in UIUtility.FindAllOfType<UITextWidget>())
        {
            UITextFont font = label.font;
            if (font == null || !AreLinked(font.imageAtlas, this))
                continue;
            label.font = null;
            label.font = font;
        }
    }
}
