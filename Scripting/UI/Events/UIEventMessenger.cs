// Sends a named message to a receiver object, or to every active object below it, on a chosen
// pointer event, so that screens are wired without code. Reacts only while enabled.
using System.Collections.Generic;
using OrvelEngine;

public class UIEventMessenger : MonoBehaviour
{
    /// The messenger's own object when null at send time.
    public GameObject messageReceiver;
    public string outgoingMessage;
    public UIMessageTrigger sendTrigger = UIMessageTrigger.Click;
    public bool includeChildren;
    bool triggerStarted;
    bool triggerHighlighted;

    void Start()
    {
        triggerStarted = true;
    }

    void OnEnable()
    {
        if (triggerStarted && triggerHighlighted)
            OnUIHover(UICamera.IsHovered(gameObject));
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if ((isOver && sendTrigger == UIMessageTrigger.HoverOver) ||
            (!isOver && sendTrigger == UIMessageTrigger.HoverOut))
            SendConfiguredMessage();
        triggerHighlighted = isOver;
    }

    void OnUIPress(bool isDown)
    {
        if (!enabled)
            return;
        if ((isDown && sendTrigger == UIMessageTrigger.PressDown) ||
            (!isDown && sendTrigger == UIMessageTrigger.Release))
            SendConfiguredMessage();
    }

    void OnUIClick()
    {
        if (enabled && sendTrigger == UIMessageTrigger.Click)
            SendConfiguredMessage();
    }

    void OnUIDoubleClick()
    {
        if (enabled && sendTrigger == UIMessageTrigger.DoubleClick)
            SendConfiguredMessage();
    }

    public void SendConfiguredMessage()
    {
        if (string.IsNullOrEmpty(outgoingMessage))
            return;
        if (messageReceiver == null)
            messageReceiver = gameObject;
        if (!includeChildren)
        {
            messageReceiver.SendMessage(outgoingMessage, gameObject, UIUtility.DontRequireReceiver);
            return;
        }
        List<Transform> receivers = new List<Transform>();
        CollectActive(messageReceiver.transform, receivers);
        for (int i = 0; i < receivers.Count; ++i)
            if (receivers[i] != null)
                receivers[i].gameObject.SendMessage(outgoingMessage, gameObject, UIUtility.DontRequireReceiver);
    }

    /// The receiver first, then its active descendants in hierarchy order.
    static void CollectActive(Transform t, List<Transform> into)
    {
        UIUtility.WalkHierarchy(t, delegate(Transform at) {
            if (at != t && !at.gameObject.activeInHierarchy)
                return false;
            into.Add(at);
            return true;
        });
    }
}
