// Switches an object's branch on or off when its own object is clicked, enabled or not.
using OrvelEngine;

public class UIClickActivator : MonoBehaviour
{
    public GameObject activationTarget;
    public bool activeState = true;

    void OnUIClick()
    {
        if (activationTarget != null)
            UIUtility.SetBranchActive(activationTarget, activeState);
    }
}
