// Copies its own alpha into the widget and the panel on its object every frame, so that an
// animation of this field fades them (the panel clamps it to 0..1).
using OrvelEngine;

public class UIAlphaDriver : MonoBehaviour
{
    UIWidget boundWidget;
    UIBatchPanel boundPanel;
    public float alpha = 1f;

    void Start()
    {
        boundWidget = GetComponent<UIWidget>();
        boundPanel = GetComponent<UIBatchPanel>();
        ApplyAlpha();
    }

    void Update()
    {
        ApplyAlpha();
    }

    void ApplyAlpha()
    {
        if (boundWidget != null)
            boundWidget.alpha = alpha;
        if (boundPanel != null)
            boundPanel.alpha = alpha;
    }
}
