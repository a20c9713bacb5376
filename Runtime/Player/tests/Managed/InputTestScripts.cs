// Script components of the player's input, camera and mouse-message tests: each prints "trace
// <label> ..." lines the tests read from the player's output.
using System;
using System.Globalization;
using System.Reflection;
using OrvelEngine;

namespace PlayerTestScripts
{
    // Traces the frame's touches and, once, what bad key codes and touch indexes raise.
    public class TouchProbeScript : MonoBehaviour
    {
        int m_Frame;

        static void Trace(string message) { Console.WriteLine("trace touch " + message); }

        static string Raised(Action action)
        {
            try
            {
                action();
                return "nothing";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + " " + exception.Message;
            }
        }

        void Start()
        {
            Trace("GetKey(570): " + Raised(() => Input.GetKey((KeyCode)570)));
            Trace("GetKey(-1): " + Raised(() => Input.GetKeyDown((KeyCode)(-1))));
            Trace("GetKey(0): " + Input.GetKey(KeyCode.None));
            Trace("GetTouch(0): " + Raised(() => Input.GetTouch(0)));
            Trace("GetMouseButton(1000): " + Input.GetMouseButton(1000) + " " + Input.GetMouseButtonDown(1000) + " " +
                  Input.GetMouseButtonUp(-1000));

            // The keyboard's text while it has its native keyboard, nothing after it was freed,
            // and a keyboard without one frees nothing.
            TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("hello", TouchScreenKeyboardType.Default, false);
            string opened = keyboard.text;
            keyboard.text = "changed";
            Trace("keyboard: '" + opened + "' '" + keyboard.text + "' done " + keyboard.done);
            MethodInfo destroy = typeof(TouchScreenKeyboard).GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic);
            destroy.Invoke(keyboard, null);
            destroy.Invoke(keyboard, null);
            keyboard.active = true;
            Trace("destroyed keyboard: '" + keyboard.text + "' done " + keyboard.done);
            typeof(iPhoneKeyboard).GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic)
                .Invoke(new iPhoneKeyboard(), null);
            Trace("keyboard without native keyboard destroyed");
        }

        void Update()
        {
            ++m_Frame;
            int count = Input.touchCount;
            for (int i = 0; i < count; ++i)
            {
                Touch touch = Input.GetTouch(i);
                Trace(string.Format(CultureInfo.InvariantCulture, "frame {0} finger {1} {2} taps {3}", m_Frame,
                                    touch.fingerId, touch.phase, touch.tapCount));
            }
            if (count > 0)
                Trace(string.Format("frame {0} GetTouch({1}): {2}", m_Frame, count, Raised(() => Input.GetTouch(count))));
        }
    }

    // Traces the camera queries once: the main camera, the camera list and a ray through the
    // screen point of the collider of the object named in the field; and a light's colour.
    public class CameraProbeScript : MonoBehaviour
    {
        public string rayTarget = "";

        static void Trace(string message) { Console.WriteLine("trace camera " + message); }

        static string F(float value) { return value.ToString("F3", CultureInfo.InvariantCulture); }
        static string V(Vector3 value) { return "(" + F(value.x) + ", " + F(value.y) + ", " + F(value.z) + ")"; }

        void Start()
        {
            Trace("main null: " + (Camera.main == null));
            Camera[] all = Camera.allCameras;
            Trace("count " + Camera.allCamerasCount + " all " + all.Length + " depths " + all[0].depth + " " + all[1].depth);
            Camera[] shortArray = new Camera[] { all[1] };
            try
            {
                Camera.GetAllCameras(shortArray);
                Trace("short array: nothing raised");
            }
            catch (ArgumentException exception)
            {
                Trace("short array: " + exception.Message + " kept " + (shortArray[0] == all[1]));
            }
            Trace("exact array: " + Camera.GetAllCameras(new Camera[2]));

            Camera camera = all[0];
            Transform target = GameObject.Find(rayTarget).transform;
            Vector3 screen = camera.WorldToScreenPoint(target.position);
            Ray ray = camera.ScreenPointToRay(screen);
            RaycastHit hit;
            bool hitSomething = Physics.Raycast(ray, out hit, camera.farClipPlane);
            Light lamp = GameObject.Find("Lamp").GetComponent<Light>();
            lamp.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            Trace("light colour " + lamp.color);

            Trace("ray hit " + hitSomething + " " + (hitSomething ? hit.collider.gameObject.name : "") + " point " +
                  V(hit.point) + " normal " + V(hit.normal) + " distance " + F(hit.distance) + " from origin " +
                  F((hit.point - ray.origin).magnitude));
        }
    }

    // Traces every mouse message its object gets, with the frame number of its Update count.
    public class MouseReceiverScript : MonoBehaviour
    {
        int m_Frame;

        void Trace(string message) { Console.WriteLine("trace mouse " + name + " " + m_Frame + " " + message); }

        void Update() { ++m_Frame; }
        void OnMouseDown() { Trace("OnMouseDown"); }
        void OnMouseUp() { Trace("OnMouseUp"); }
        void OnMouseClick() { Trace("OnMouseClick"); }
        void OnMouseDrag() { Trace("OnMouseDrag"); }
        void OnMouseEnter() { Trace("OnMouseEnter"); }
        void OnMouseOver() { Trace("OnMouseOver"); }
        void OnMouseExit() { Trace("OnMouseExit"); }
    }
}
