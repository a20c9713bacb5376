// Colours a widget along a ramp of colours by the amount of the slider on the same object,
// keeping the widget's alpha. Without a slider it warns once and disables itself.
using OrvelEngine;

public class UISliderColorRamp : MonoBehaviour
{
    public UIWidget rampWidget;
    public Color[] rampColors = { Color.red, Color.yellow, Color.green };
    UIValueSlider rampSlider;

    void Start()
    {
        rampSlider = GetComponent<UIValueSlider>();
        Update();
    }

    void Update()
    {
        if (rampSlider == null)
        {
            Debug.LogWarning("UISliderColorRamp needs a UIValueSlider on its object; it is disabled", this);
            enabled = false;
            return;
        }
        if (rampWidget == null || rampColors == null || rampColors.Length == 0)
            return;
        float v = rampSlider.amount * (rampColors.Length - 1);
        int i = Mathf.FloorToInt(v);
        Color c = rampColors[0];
        if (i >= 0)
        {
            if (i + 1 < rampColors.Length)
                c = Color.Lerp(rampColors[i], rampColors[i + 1], v - i);
            else if (i < rampColors.Length)
                c = rampColors[i];
            else
                c = rampColors[rampColors.Length - 1];
        }
        c.a = rampWidget.color.a;
        rampWidget.color = c;
    }
}
