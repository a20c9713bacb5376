// Passes the kit messages its object receives on to another object, kind by kind. It never
// forwards to its own object, and a message that comes back to it while it is forwarding (two
// forwarders aimed at each other) is not forwarded again.
using OrvelEngine;

public class UIEventForwarder : MonoBehaviour
{
    public GameObject forwardTarget;
    public bool forwardHover;
    public bool forwardPress;
    public bool forwardClick;
    public bool forwardDoubleClick;
    public bool forwardSelect;
    public bool forwardDrag;
    public bool forwardDrop;
    public bool forwardInput;
    public bool forwardSubmit;
    public bool forwardScroll;

    /// One bit per message kind being forwarded right now.
    int forwarding;

    enum Kind
    {
        Hover,
        Press,
        Click,
        DoubleClick,
        Select,
        Drag,
        Drop,
        Input,
        Submit,
        Scroll,
    }

    void Forward(bool flag, Kind kind, string message, object argument)
    {
        int bit = 1 << (int)kind;
        if (!flag || forwardTarget == null || forwardTarget == gameObject || (forwarding & bit) != 0)
            return;
        forwarding |= bit;
        forwardTarget.SendMessage(message, argument, UIUtility.DontRequireReceiver);
        forwarding &= ~bit;
    }

    void OnUIHover(bool isOver) { Forward(forwardHover, Kind.Hover, "OnUIHover", isOver); }
    void OnUIPress(bool isDown) { Forward(forwardPress, Kind.Press, "OnUIPress", isDown); }
    void OnUIClick() { Forward(forwardClick, Kind.Click, "OnUIClick", null); }
    void OnUIDoubleClick() { Forward(forwardDoubleClick, Kind.DoubleClick, "OnUIDoubleClick", null); }
    void OnUISelect(bool selected) { Forward(forwardSelect, Kind.Select, "OnUISelect", selected); }
    void OnUIDrag(Vector2 delta) { Forward(forwardDrag, Kind.Drag, "OnUIDrag", delta); }
    void OnUIDrop(GameObject dragged) { Forward(forwardDrop, Kind.Drop, "OnUIDrop", dragged); }
    void OnUIInput(string text) { Forward(forwardInput, Kind.Input, "OnUIInput", text); }
    void OnUISubmit() { Forward(forwardSubmit, Kind.Submit, "OnUISubmit", null); }
    void OnUIScroll(float delta) { Forward(forwardScroll, Kind.Scroll, "OnUIScroll", delta); }
}
