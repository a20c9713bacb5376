// Shows a button's state by the atlas entry of an image widget: at rest, hovered, pressed, or
// not interactive (the object's collider switched off).
using OrvelEngine;

public class UIStateImageButton : MonoBehaviour
{
    public UIImageWidget stateImage;
    public string normalImageName;
    public string hoverImageName;
    public string pressedImageName;
    public string disabledImageName;

    public bool isInteractive
    {
        get
        {
            Collider own = GetComponent<Collider>();
            return own != null && own.enabled;
        }
        set
        {
            Collider own = GetComponent<Collider>();
            if (own == null || own.enabled == value)
                return;
            own.enabled = value;
            RefreshStateImage();
        }
    }

    void OnEnable()
    {
        if (stateImage == null)
            stateImage = GetComponentInSubtree<UIImageWidget>();
        RefreshStateImage();
    }

    public void RefreshStateImage()
    {
        if (stateImage == null)
            return;
        if (!isInteractive)
            Show(disabledImageName);
        else
            Show(UICamera.IsHovered(gameObject) ? hoverImageName : normalImageName);
    }

    void Show(string imageName)
    {
        stateImage.imageName = imageName;
        stateImage.SnapToPixels();
    }

    void OnUIHover(bool over)
    {
        if (isInteractive && stateImage != null)
            Show(over ? hoverImageName : normalImageName);
    }

    void OnUIPress(bool pressed)
    {
        if (!pressed)
            RefreshStateImage();
        else if (stateImage != null)
            Show(pressedImageName);
    }
}
