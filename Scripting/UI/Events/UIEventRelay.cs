// Turns the event camera's messages on its object into callbacks, for code that reacts to a
// press or a drag on another object without a component of its own. Each callback gets the
// relay's object first and the message's argument second; unset callbacks ignore their message.
using OrvelEngine;

public class UIEventRelay : MonoBehaviour
{
    public delegate void ObjectCallback(GameObject go);
    public delegate void BoolCallback(GameObject go, bool state);
    public delegate void FloatCallback(GameObject go, float delta);
    public delegate void VectorCallback(GameObject go, Vector2 delta);
    public delegate void ObjectArgumentCallback(GameObject go, GameObject other);
    public delegate void StringCallback(GameObject go, string text);
    public delegate void KeyCallback(GameObject go, KeyCode key);

    /// Data the owner attaches for its callbacks.
    public object payload;
    public ObjectCallback submitCallback;
    public ObjectCallback clickCallback;
    public ObjectCallback doubleClickCallback;
    public BoolCallback hoverCallback;
    public BoolCallback pressCallback;
    public BoolCallback selectCallback;
    public FloatCallback scrollCallback;
    public VectorCallback dragCallback;
    public ObjectArgumentCallback dropCallback;
    public StringCallback inputCallback;
    public KeyCallback keyCallback;

    /// The object's relay, added when it has none.
    public static UIEventRelay Attach(GameObject go)
    {
        UIEventRelay relay = go.GetComponent<UIEventRelay>();
        if (relay == null)
            relay = go.AddComponent<UIEventRelay>();
        return relay;
    }

    void OnUISubmit()
    {
        if (submitCallback != null)
            submitCallback(gameObject);
    }

    void OnUIClick()
    {
        if (clickCallback != null)
            clickCallback(gameObject);
    }

    void OnUIDoubleClick()
    {
        if (doubleClickCallback != null)
            doubleClickCallback(gameObject);
    }

    void OnUIHover(bool isOver)
    {
        if (hoverCallback != null)
            hoverCallback(gameObject, isOver);
    }

    void OnUIPress(bool isDown)
    {
        if (pressCallback != null)
            pressCallback(gameObject, isDown);
    }

    void OnUISelect(bool selected)
    {
        if (selectCallback != null)
            selectCallback(gameObject, selected);
    }

    void OnUIScroll(float delta)
    {
        if (scrollCallback != null)
            scrollCallback(gameObject, delta);
    }

    void OnUIDrag(Vector2 delta)
    {
        if (dragCallback != null)
            dragCallback(gameObject, delta);
    }

    void OnUIDrop(GameObject dragged)
    {
        if (dropCallback != null)
            dropCallback(gameObject, dragged);
    }

    void OnUIInput(string text)
    {
        if (inputCallback != null)
            inputCallback(gameObject, text);
    }

    void OnUIKey(KeyCode key)
    {
        if (keyCallback != null)
            keyCallback(gameObject, key);
    }
}
