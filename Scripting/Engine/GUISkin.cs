// A set of GUI styles: one for each built-in control, any number of custom styles found by name,
// the font they use and the text-editing settings. The engine's built-in skin is one of these,
// baked into the default resources.
using System;
using System.Collections;
using System.Collections.Generic;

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

        [SerializeField]
        GUIStyle m_horizontalSlider;

        [SerializeField]
        GUIStyle m_horizontalSliderThumb;

        [SerializeField]
        GUIStyle m_verticalSlider;

        [SerializeField]
        GUIStyle m_verticalSliderThumb;

        [SerializeField]
        GUIStyle m_horizontalScrollbar;

        [SerializeField]
        GUIStyle m_horizontalScrollbarThumb;

        [SerializeField]
        GUIStyle m_horizontalScrollbarLeftButton;

        [SerializeField]
        GUIStyle m_horizontalScrollbarRightButton;

        [SerializeField]
        GUIStyle m_verticalScrollbar;

        [SerializeField]
        GUIStyle m_verticalScrollbarThumb;

        [SerializeField]
        GUIStyle m_verticalScrollbarUpButton;

        [SerializeField]
        GUIStyle m_verticalScrollbarDownButton;

        [SerializeField]
        GUIStyle m_ScrollView;

        // Data that still names the array "customStyles" is read into it.
        [SerializeField]
        GUIStyle[] m_CustomStyles;

        [SerializeField]
        GUISettings settingsObject = new GUISettings();

        // Every style by name, compared ignoring case; built when first needed.
        Dictionary<string, GUIStyle> styleLookup;

        /// The skin made current last.
        internal static GUISkin current;

        internal delegate void SkinChangedCallback();

        /// Called whenever a skin becomes current.
        internal static SkinChangedCallback skinChangedHandler;

        static GUIStyle fallbackStyleInstance;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        void OnEnable()
        {
            Apply();
        }

        /// The font of every style that names none; setting it rebuilds the style table.
        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFont(m_Font);
                Apply();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }

        public GUIStyle horizontalSlider
        {
            get { return m_horizontalSlider; }
            set { m_horizontalSlider = value; Apply(); }
        }

        public GUIStyle horizontalSliderThumb
        {
            get { return m_horizontalSliderThumb; }
            set { m_horizontalSliderThumb = value; Apply(); }
        }

        public GUIStyle verticalSlider
        {
            get { return m_verticalSlider; }
            set { m_verticalSlider = value; Apply(); }
        }

        public GUIStyle verticalSliderThumb
        {
            get { return m_verticalSliderThumb; }
            set { m_verticalSliderThumb = value; Apply(); }
        }

        public GUIStyle horizontalScrollbar
        {
            get { return m_horizontalScrollbar; }
            set { m_horizontalScrollbar = value; Apply(); }
        }

        public GUIStyle horizontalScrollbarThumb
        {
            get { return m_horizontalScrollbarThumb; }
            set { m_horizontalScrollbarThumb = value; Apply(); }
        }

        public GUIStyle horizontalScrollbarLeftButton
        {
            get { return m_horizontalScrollbarLeftButton; }
            set { m_horizontalScrollbarLeftButton = value; Apply(); }
        }

        public GUIStyle horizontalScrollbarRightButton
        {
            get { return m_horizontalScrollbarRightButton; }
            set { m_horizontalScrollbarRightButton = value; Apply(); }
        }

        public GUIStyle verticalScrollbar
        {
            get { return m_verticalScrollbar; }
            set { m_verticalScrollbar = value; Apply(); }
        }

        public GUIStyle verticalScrollbarThumb
        {
            get { return m_verticalScrollbarThumb; }
            set { m_verticalScrollbarThumb = value; Apply(); }
        }

        public GUIStyle verticalScrollbarUpButton
        {
            get { return m_verticalScrollbarUpButton; }
            set { m_verticalScrollbarUpButton = value; Apply(); }
        }

        public GUIStyle verticalScrollbarDownButton
        {
            get { return m_verticalScrollbarDownButton; }
            set { m_verticalScrollbarDownButton = value; Apply(); }
        }

        public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; Apply(); } }

        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }

        public GUISettings settings { get { return settingsObject; } }

        /// What GetStyle answers for a name the skin has no style of: red text, stretching in height.
        internal static GUIStyle fallbackStyle
        {
            get
            {
                if (fallbackStyleInstance == null)
                    fallbackStyleInstance = new GUIStyle();
                return fallbackStyleInstance;
            }
        }

        // Every style slot with its name in the style table, in field order.
        string[] BuiltinStyleNames()
        {
            return new[]
            {
                "box", "button", "toggle", "label", "textfield", "textarea", "window", "horizontalslider",
                "horizontalsliderthumb", "verticalslider", "verticalsliderthumb", "horizontalscrollbar",
                "horizontalscrollbarthumb", "horizontalscrollbarleftbutton", "horizontalscrollbarrightbutton",
                "verticalscrollbar", "verticalscrollbarthumb", "verticalscrollbarupbutton",
                "verticalscrollbardownbutton", "scrollview",
            };
        }

        GUIStyle[] BuiltinStyles()
        {
            if (m_box == null) m_box = new GUIStyle();
            if (m_button == null) m_button = new GUIStyle();
            if (m_toggle == null) m_toggle = new GUIStyle();
            if (m_label == null) m_label = new GUIStyle();
            if (m_textField == null) m_textField = new GUIStyle();
            if (m_textArea == null) m_textArea = new GUIStyle();
            if (m_window == null) m_window = new GUIStyle();
            if (m_horizontalSlider == null) m_horizontalSlider = new GUIStyle();
            if (m_horizontalSliderThumb == null) m_horizontalSliderThumb = new GUIStyle();
            if (m_verticalSlider == null) m_verticalSlider = new GUIStyle();
            if (m_verticalSliderThumb == null) m_verticalSliderThumb = new GUIStyle();
            if (m_horizontalScrollbar == null) m_horizontalScrollbar = new GUIStyle();
            if (m_horizontalScrollbarThumb == null) m_horizontalScrollbarThumb = new GUIStyle();
            if (m_horizontalScrollbarLeftButton == null) m_horizontalScrollbarLeftButton = new GUIStyle();
            if (m_horizontalScrollbarRightButton == null) m_horizontalScrollbarRightButton = new GUIStyle();
            if (m_verticalScrollbar == null) m_verticalScrollbar = new GUIStyle();
            if (m_verticalScrollbarThumb == null) m_verticalScrollbarThumb = new GUIStyle();
            if (m_verticalScrollbarUpButton == null) m_verticalScrollbarUpButton = new GUIStyle();
            if (m_verticalScrollbarDownButton == null) m_verticalScrollbarDownButton = new GUIStyle();
            if (m_ScrollView == null) m_ScrollView = new GUIStyle();
            return new[]
            {
                m_box, m_button, m_toggle, m_label, m_textField, m_textArea, m_window, m_horizontalSlider,
                m_horizontalSliderThumb, m_verticalSlider, m_verticalSliderThumb, m_horizontalScrollbar,
                m_horizontalScrollbarThumb, m_horizontalScrollbarLeftButton, m_horizontalScrollbarRightButton,
                m_verticalScrollbar, m_verticalScrollbarThumb, m_verticalScrollbarUpButton,
                m_verticalScrollbarDownButton, m_ScrollView,
            };
        }

        /// Rebuilds the style table after a change of the skin's styles.
        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("The skin's custom styles are null.");
            IndexStyles();
        }

        // Empty built-in slots get a new style; the built-in styles take their table names, and the
        // custom styles follow under their own names (a later one of a name replaces an earlier).
        void IndexStyles()
        {
            GUIStyle[] styles = BuiltinStyles();
            string[] names = BuiltinStyleNames();
            styleLookup = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            for (int i = 0; i < styles.Length; ++i)
            {
                styleLookup[names[i]] = styles[i];
                styles[i].name = names[i];
            }
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        styleLookup[style.name] = style;
                }
            }
            fallbackStyle.stretchHeight = true;
            fallbackStyle.normal.textColor = Color.red;
        }

        /// The style of the name, ignoring case, or null; null on a destroyed skin, with an error.
        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is NULL");
                return null;
            }
            if (styleLookup == null)
                IndexStyles();
            GUIStyle style;
            return styleName != null && styleLookup.TryGetValue(styleName, out style) ? style : null;
        }

        /// The style of the name; a name the skin has no style of is warned about and answered with
        /// the red fallback style, so that drawing goes on.
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Event current = Event.current;
            Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " +
                             (current != null ? current.type.ToString() : "outside an event"));
            return fallbackStyle;
        }

        /// Makes this the current skin; its font becomes the styles' default font.
        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(m_Font);
            if (skinChangedHandler != null)
                skinChangedHandler();
        }

        /// Every style of the skin, built-in and custom.
        public IEnumerator GetEnumerator()
        {
            if (styleLookup == null)
                IndexStyles();
            return styleLookup.Values.GetEnumerator();
        }
    }
}
