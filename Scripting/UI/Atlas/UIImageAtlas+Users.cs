// Re-binding what draws from an atlas: image widgets re-bind their entry when their atlas is
// assigned again.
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
    }
}
