// A receiver of the widget toolkit's event messages for the end-to-end run: it prints each one.
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class UIEventReceiverScript : MonoBehaviour
    {
        void Trace(string message) { Console.WriteLine("trace uievent " + name + " " + message); }

        void OnUIHover(bool isOver) { Trace("OnUIHover " + isOver); }
        void OnUIPress(bool isDown) { Trace("OnUIPress " + isDown); }
        void OnUISelect(bool selected) { Trace("OnUISelect " + selected); }
        void OnUIClick() { Trace("OnUIClick"); }
        void OnUIDoubleClick() { Trace("OnUIDoubleClick"); }
        void OnUIDrag(Vector2 delta) { Trace("OnUIDrag " + delta.x + " " + delta.y); }
        void OnUIDrop(GameObject dragged) { Trace("OnUIDrop " + (dragged != null ? dragged.name : "null")); }
    }
}
