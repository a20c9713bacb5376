// Tweens the colour of the object's widget, its renderer's material and its light together; a
// light is on exactly while its colour is not black.
using OrvelEngine;

public class UIColorTween : UITweener
{
    /// The colour sum at or below which a light is switched off.
    const float DarkLightSum = 0.01f;

    public Color startValue = Color.white;
    public Color endValue = Color.white;

    UIWidget tintWidget;
    Material tintMaterial;
    Light tintLight;

    void Awake()
    {
        tintWidget = GetComponent<UIWidget>();
        Renderer objectRenderer = GetComponent<Renderer>();
        if (objectRenderer != null)
            tintMaterial = objectRenderer.material;
        tintLight = GetComponent<Light>();
    }

    /// The colour of the first target of widget, light and material; black without any.
    public Color CurrentValue
    {
        get
        {
            if (tintWidget != null)
                return tintWidget.color;
            if (tintLight != null)
                return tintLight.color;
            if (tintMaterial != null)
                return tintMaterial.color;
            return Color.black;
        }
        set
        {
            if (tintWidget != null)
                tintWidget.color = value;
            if (tintMaterial != null)
                tintMaterial.color = value;
            if (tintLight != null)
            {
                tintLight.color = value;
                tintLight.enabled = value.r + value.g + value.b > DarkLightSum;
            }
        }
    }

    protected override void ApplyValue(float value, bool finished)
    {
        CurrentValue = Color.Lerp(startValue, endValue, value);
    }

    public static UIColorTween BeginOn(GameObject go, float duration, Color color)
    {
        UIColorTween tween = BeginOn<UIColorTween>(go, duration);
        tween.startValue = tween.CurrentValue;
        tween.endValue = color;
        FinishAtOnceWithoutDuration(tween, duration);
        return tween;
    }
}
