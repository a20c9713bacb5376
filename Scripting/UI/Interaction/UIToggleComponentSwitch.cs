// Enables or disables a behaviour component with a toggle: through the callback of a toggle on
// its own object, else through the state message of a toggle elsewhere.
using OrvelEngine;

public class UIToggleComponentSwitch : MonoBehaviour
{
    public Behaviour controlledComponent;
    public bool invertState;

    bool listening;

    void Start()
    {
        UIToggleBox toggle = GetComponent<UIToggleBox>();
        if (toggle == null)
            return;
        listening = true;
        toggle.onToggleStateChange += ApplyToggleState;
    }

    public void ApplyToggleState(bool state)
    {
        if (enabled && controlledComponent != null)
            controlledComponent.enabled = invertState ? !state : state;
    }

    void OnToggleStateChanged(bool state)
    {
        if (!listening)
            ApplyToggleState(state);
    }
}
