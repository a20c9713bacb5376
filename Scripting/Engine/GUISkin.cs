// A set of GUI styles and the font they use. The engine's built-in skin is one of these, baked
// into the default resources.
using System;

namespace OrvelEngine
{
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField]
        Font m_Font;

        [SerializeField]
        GUIStyle m_box;

        [SerializeField]
        GUIStyle m_button;

        [SerializeField]
        GUIStyle m_toggle;

        [SerializeField]
        GUIStyle m_label;

        [SerializeField]
        GUIStyle m_textField;

        [SerializeField]
        GUIStyle m_textArea;

        [SerializeField]
        GUIStyle m_window;

        public Font font { get { return m_Font; } set { m_Font = value; } }
        public GUIStyle box { get { return m_box; } set { m_box = value; } }
        public GUIStyle button { get { return m_button; } set { m_button = value; } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; } }
        public GUIStyle label { get { return m_label; } set { m_label = value; } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; } }
        public GUIStyle window { get { return m_window; } set { m_window = value; } }

        /// The skin made current last.
        internal static GUISkin current;

        /// Makes this the current skin; its font becomes the styles' default font.
        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(m_Font);
        }
    }
}
