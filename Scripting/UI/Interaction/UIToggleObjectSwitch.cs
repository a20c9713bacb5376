// Activates or deactivates an object with a toggle's state, then refreshes the panel above it.
using OrvelEngine;

public class UIToggleObjectSwitch : MonoBehaviour
{
    public GameObject controlledObject;
    public bool invertState;

    void Start()
    {
        UIToggleBox toggle = GetComponent<UIToggleBox>();
        if (toggle != null)
            OnToggleStateChanged(toggle.isOn);
    }

    void OnToggleStateChanged(bool state)
    {
        if (controlledObject == null)
            return;
        UIUtility.SetBranchActive(controlledObject, invertState ? !state : state);
        UIBatchPanel panel = UIUtility.FindUpward<UIBatchPanel>(controlledObject);
        if (panel != null)
            panel.RefreshNow();
    }
}
