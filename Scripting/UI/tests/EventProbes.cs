// Components and scene helpers of the event camera's tests: a receiver that logs every kit
// message it gets, and an orthographic camera on which one world unit is one screen pixel.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    /// Logs "<object> <message> [argument]" for every kit message, in one list for all receivers.
    public class EventLog : MonoBehaviour
    {
        public static readonly List<string> lines = new List<string>();

        void Note(string message, object argument)
        {
            lines.Add(name + " " + message + (argument != null ? " " + argument : ""));
        }

        void OnUIHover(bool isOver) { Note("OnUIHover", isOver); }
        void OnUIPress(bool isDown) { Note("OnUIPress", isDown); }
        void OnUISelect(bool selected) { Note("OnUISelect", selected); }
        void OnUIClick() { Note("OnUIClick", null); }
        void OnUIDoubleClick() { Note("OnUIDoubleClick", null); }
        void OnUIDrag(Vector2 delta) { Note("OnUIDrag", "(" + delta.x + ", " + delta.y + ")"); }
        void OnUIDrop(GameObject dragged) { Note("OnUIDrop", dragged != null ? dragged.name : "null"); }
        void OnUIInput(string text) { Note("OnUIInput", text); }
        void OnUIScroll(float delta) { Note("OnUIScroll", delta); }
        void OnUIKey(KeyCode key) { Note("OnUIKey", (int)key); }
        void OnUITooltip(bool show) { Note("OnUITooltip", show); }
        void OnUISubmit() { Note("OnUISubmit", null); }

        /// The lines logged since the last call.
        public static string[] Take()
        {
            string[] taken = lines.ToArray();
            lines.Clear();
            return taken;
        }
    }

    /// Suppresses the click of the press it is dragged by.
    public class ClickSuppressor : MonoBehaviour
    {
        void OnUIDrag(Vector2 delta)
        {
            UICamera.activePointer.clickMode = UIClickMode.Suppressed;
        }
    }

    public static class EventScene
    {
        /// The test engine's screen in pixels.
        public const float ScreenWidth = 640f;
        public const float ScreenHeight = 1136f;

        /// An orthographic camera at the origin looking along +z, one unit a pixel, with an event
        /// camera on it.
        public static UICamera MakeCamera(string name, float depth)
        {
            GameObject go = new GameObject(name);
            Camera camera = go.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = camera.pixelHeight / 2f;
            camera.depth = depth;
            return go.AddComponent<UICamera>();
        }

        /// A box of w x h pixels around the screen pixel (x, y), z units in front of the camera,
        /// that logs the messages it gets.
        public static GameObject MakeBox(string name, float x, float y, float z, float w, float h)
        {
            GameObject go = new GameObject(name);
            go.transform.position = new Vector3(x - ScreenWidth / 2f, y - ScreenHeight / 2f, z);
            go.AddComponent<BoxCollider>().size = new Vector3(w, h, 1f);
            go.AddComponent<EventLog>();
            return go;
        }
    }
}

namespace OrvelUITests
{
    /// Counts the messages a messenger sends, with their argument's name.
    public class MessengerTarget : MonoBehaviour
    {
        public static readonly System.Collections.Generic.List<string> received =
            new System.Collections.Generic.List<string>();

        void OnPinged(GameObject sender)
        {
            received.Add(name + " from " + sender.name);
        }
    }
}
