// Lets one key act like a tap on its object: press, release and click to its components, as the
// event camera sends them for a touch; nothing while a text entry has the focus.
using OrvelEngine;

public class UIKeyPressRelay : MonoBehaviour
{
    public KeyCode relayKey = KeyCode.None;

    void Update()
    {
        if (UICamera.textEntryFocused || relayKey == KeyCode.None)
            return;
        if (Input.GetKeyDown(relayKey))
            gameObject.SendMessage("OnUIPress", true, UIUtility.DontRequireReceiver);
        if (Input.GetKeyUp(relayKey))
        {
            gameObject.SendMessage("OnUIPress", false, UIUtility.DontRequireReceiver);
            gameObject.SendMessage("OnUIClick", null, UIUtility.DontRequireReceiver);
        }
    }
}
