// Moves the event camera's selection between objects with the arrow keys and Tab, and on click.
// Only the game object of each linked component is used.
using OrvelEngine;

public class UIFocusLinks : MonoBehaviour
{
    public Component focusOnClick;
    public Component focusUp;
    public Component focusDown;
    public Component focusLeft;
    public Component focusRight;
    public bool focusAtStart;

    void Start()
    {
        if (focusAtStart && UICamera.GetSelected() == null)
            UICamera.SetSelected(gameObject);
    }

    void OnUIKey(KeyCode key)
    {
        if (!enabled || !UIUtility.IsActiveInScene(gameObject))
            return;
        switch (key)
        {
            case KeyCode.UpArrow:
                Select(focusUp);
                break;
            case KeyCode.DownArrow:
                Select(focusDown);
                break;
            case KeyCode.RightArrow:
                Select(focusRight);
                break;
            case KeyCode.LeftArrow:
                Select(focusLeft);
                break;
            case KeyCode.Tab:
                if (Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift))
                    Select(FirstSet(focusLeft, focusUp, focusDown, focusRight));
                else
                    Select(FirstSet(focusRight, focusDown, focusUp, focusLeft));
                break;
        }
    }

    void OnUIClick()
    {
        if (enabled)
            Select(focusOnClick);
    }

    static Component FirstSet(Component a, Component b, Component c, Component d)
    {
        if (a != null)
            return a;
        if (b != null)
            return b;
        return c != null ? c : d;
    }

    static void Select(Component link)
    {
        if (link != null)
            UICamera.SetSelected(link.gameObject);
    }
}
