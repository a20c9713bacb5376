// Makes the slider on the same object show and edit the interface sound volume. Without a
// slider it warns once and disables itself.
using OrvelEngine;

public class UIEffectsVolumeSlider : MonoBehaviour
{
    UIValueSlider volumeSlider;

    void Awake()
    {
        volumeSlider = GetComponent<UIValueSlider>();
        if (volumeSlider == null)
        {
            Debug.LogWarning("UIEffectsVolumeSlider needs a UIValueSlider on its object; it is disabled", this);
            enabled = false;
            return;
        }
        volumeSlider.amount = UIUtility.effectsVolume;
        volumeSlider.changeTarget = gameObject;
    }

    void OnUISliderChange(float amount)
    {
        if (volumeSlider != null)
            UIUtility.effectsVolume = amount;
    }
}
