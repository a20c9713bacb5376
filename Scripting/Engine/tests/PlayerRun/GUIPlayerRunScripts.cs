// Script components of the GUI's player runs: each prints "trace gui ..." lines that the tests
// read from the player's output.
using System;
using System.Reflection;
using OrvelEngine;

namespace GUIPlayerRun
{
    static class Trace
    {
        public static void Line(string message)
        {
            Console.WriteLine("trace gui " + message);
        }
    }

    /// Draws behind the other probe (a larger depth): takes the hot control on a press, releases it
    /// on the release, and leaves the GUI disabled at a depth of its own when its call ends.
    public class BackDispatchProbe : MonoBehaviour
    {
        void OnGUI()
        {
            EventType type = Event.current.type;
            int id = GUIUtility.GetControlID(FocusType.Passive);
            Trace.Line("back " + Event.current.rawType);
            if (type == EventType.MouseDown)
            {
                GUIUtility.hotControl = id;
                Trace.Line("back took hot " + id);
            }
            else if (type == EventType.MouseUp && GUIUtility.hotControl == id)
            {
                GUIUtility.hotControl = 0;
            }
            GUI.enabled = false;
            GUI.depth = 2;
        }
    }

    /// Draws in front (depth 0): prints what it finds of the other probe's settings and the hot
    /// control.
    public class FrontDispatchProbe : MonoBehaviour
    {
        void OnGUI()
        {
            Trace.Line("front " + Event.current.rawType + " enabled " + GUI.enabled + " depth " + GUI.depth +
                       " hot " + GUIUtility.hotControl);
            GUI.depth = 0;
        }
    }
}

namespace GUIPlayerRun
{
    /// A label, a box, a button, a toggle and a texture in the built-in skin: prints each click of
    /// the button and each change of the toggle, and where presses land.
    public class BasicControlsProbe : MonoBehaviour
    {
        public Texture swatch;
        int m_Clicks;
        bool m_On;

        void OnGUI()
        {
            if (Event.current.type == EventType.MouseDown)
                Trace.Line("press at " + Event.current.mousePosition.x + " " + Event.current.mousePosition.y);
            GUI.Label(new Rect(40, 40, 560, 60), "Label text");
            GUI.Box(new Rect(40, 120, 560, 200), "Box");
            if (GUI.Button(new Rect(40, 360, 400, 120), "Press"))
                Trace.Line("clicked " + (++m_Clicks));
            bool on = GUI.Toggle(new Rect(40, 520, 400, 60), m_On, "Toggle");
            if (on != m_On)
                Trace.Line("toggle " + on);
            m_On = on;
            GUI.DrawTexture(new Rect(460, 360, 140, 120), swatch);
        }
    }
}

namespace GUIPlayerRun
{
    /// An image twice as wide as high (four bands of colour) drawn to fit and cropped into squares,
    /// drawn as a square, and no image at all.
    public class TextureFitProbe : MonoBehaviour
    {
        public Texture bands;

        void OnGUI()
        {
            GUI.DrawTexture(new Rect(40, 40, 200, 200), bands, ScaleMode.ScaleToFit);
            GUI.DrawTexture(new Rect(300, 40, 200, 200), bands, ScaleMode.ScaleAndCrop);
            GUI.DrawTexture(new Rect(40, 300, 200, 100), bands, ScaleMode.ScaleToFit, true, 1f);
            GUI.DrawTexture(new Rect(300, 300, 200, 200), null);
        }
    }
}

namespace GUIPlayerRun
{
    /// A window whose two buttons (60 high) and label the automatic layout places; its title drags
    /// it. Prints each click and where the window moved to.
    public class LayoutWindowProbe : MonoBehaviour
    {
        Rect m_Window = new Rect(100f, 200f, 360f, 240f);

        void OnGUI()
        {
            Rect before = m_Window;
            m_Window = GUI.Window(7, m_Window, Contents, "Window");
            if (m_Window != before)
                Trace.Line("window at " + m_Window.x + " " + m_Window.y);
        }

        void Contents(int id)
        {
            GUIStyle button = GUI.skin.button;
            if (GUI.Button(GUILayoutUtility.ReserveRect(new GUIContent("First"), button, GUIAutoLayout.Height(60f)), "First"))
                Trace.Line("button First");
            if (GUI.Button(GUILayoutUtility.ReserveRect(new GUIContent("Second"), button, GUIAutoLayout.Height(60f)), "Second"))
                Trace.Line("button Second");
            GUIAutoLayout.Label("Drag the title");
            GUI.DragWindow();
        }
    }
}

namespace GUIPlayerRun
{
    /// A slider over 0..100 and a scroll view onto a column of three colours (red, green, blue,
    /// 300 high each) in the built-in skin; prints each new slider value and scroll position.
    public class SliderScrollProbe : MonoBehaviour
    {
        public Texture red;
        public Texture green;
        public Texture blue;
        float m_Value;
        Vector2 m_Scroll;

        void OnGUI()
        {
            float value = GUI.HorizontalSlider(new Rect(40f, 100f, 400f, 12f), m_Value, 0f, 100f);
            if (value != m_Value)
                Trace.Line("slider " + value);
            m_Value = value;
            Vector2 scroll = GUI.BeginScrollView(new Rect(40f, 300f, 300f, 300f), m_Scroll, new Rect(0f, 0f, 280f, 900f));
            GUI.DrawTexture(new Rect(0f, 0f, 280f, 300f), red);
            GUI.DrawTexture(new Rect(0f, 300f, 280f, 300f), green);
            GUI.DrawTexture(new Rect(0f, 600f, 280f, 300f), blue);
            GUI.EndScrollView();
            if (scroll != m_Scroll)
                Trace.Line("scroll " + scroll.x + " " + scroll.y);
            m_Scroll = scroll;
        }
    }
}

namespace GUIPlayerRun
{
    /// Asks for user authorization as a game would: modes granted from the start answer at once; a
    /// mode that is not waits for the engine's dialog, while a second request is done at once and
    /// the script's own reply is refused. Prints what it sees on the way and, once the dialog was
    /// answered, whether the mode is granted.
    public class AuthorizationProbe : MonoBehaviour
    {
        const int kGrantedFromStart = 3;
        const int kAskedFor = 4;

        static string Mode() { return "request mode " + Application.GetUserAuthorizationRequestMode(); }

        System.Collections.IEnumerator Start()
        {
            yield return Application.RequestUserAuthorization(kGrantedFromStart);
            Trace.Line("granted modes answered, " + Mode());
            AsyncOperation request = Application.RequestUserAuthorization(kAskedFor);
            Trace.Line("asked: " + Mode() + ", granted " + Application.HasUserAuthorization(kAskedFor));
            yield return Application.RequestUserAuthorization(8);
            Trace.Line("second request answered, " + Mode());
            typeof(Application).GetMethod("ReplyToUserAuthorizationRequest", BindingFlags.Static | BindingFlags.NonPublic,
                                          null, new[] { typeof(bool) }, null).Invoke(null, new object[] { true });
            Trace.Line("own reply: " + Mode() + ", granted " + Application.HasUserAuthorization(kAskedFor));
            yield return request;
            Trace.Line("answered: granted " + Application.HasUserAuthorization(kAskedFor) + ", " + Mode());
        }
    }
}
