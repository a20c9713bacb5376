// What a GUI control shows: a text, an image (a texture) and a tooltip. Native GUI code reads
// the three fields directly.
using System;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class GUIContent
    {
        [SerializeField]
        string m_Text = string.Empty;

        [SerializeField]
        Object m_Image;

        [SerializeField]
        string m_Tooltip = string.Empty;

        // The empty content, for controls that show nothing.
        public static GUIContent none = new GUIContent("");

        public GUIContent()
        {
        }

        public GUIContent(string text)
        {
            m_Text = text;
        }

        public GUIContent(string text, string tooltip)
        {
            m_Text = text;
            m_Tooltip = tooltip;
        }

        public GUIContent(GUIContent src)
        {
            m_Text = src.m_Text;
            m_Image = src.m_Image;
            m_Tooltip = src.m_Tooltip;
        }

        public string text
        {
            get { return m_Text; }
            set { m_Text = value; }
        }

        public string tooltip
        {
            get { return m_Tooltip; }
            set { m_Tooltip = value; }
        }

        // The image (a texture object).
        internal Object imageObject
        {
            get { return m_Image; }
            set { m_Image = value; }
        }
    }
}
