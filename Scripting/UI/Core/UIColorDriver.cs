// Copies its own colour into the widget on its object every frame; without a widget it warns
// once and disables itself.
using OrvelEngine;

public class UIColorDriver : MonoBehaviour
{
    UIWidget boundWidget;
    public Color color = Color.white;

    void Start()
    {
        boundWidget = GetComponent<UIWidget>();
        if (boundWidget == null)
        {
            Debug.LogWarning("A colour driver needs a widget on its object: disabled", this);
            enabled = false;
            return;
        }
        ApplyColor();
    }

    void Update()
    {
        ApplyColor();
    }

    void ApplyColor()
    {
        if (boundWidget != null)
            boundWidget.color = color;
    }
}
