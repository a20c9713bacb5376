// The text-editing settings of a skin: the cursor's colour and blink speed and the selection
// colour.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    [Serializable]
    public sealed class GUISettings
    {
        // Nothing here reads the two click settings; skins keep them.
#pragma warning disable 414
        [SerializeField]
        bool m_DoubleClickSelectsWord = true;

        [SerializeField]
        bool m_TripleClickSelectsLine = true;
#pragma warning restore 414

        [SerializeField]
        Color m_CursorColor = Color.white;

        [SerializeField]
        float m_CursorFlashSpeed = -1f;

        [SerializeField]
        Color m_SelectionColor = new Color(0.5f, 0.5f, 1f, 1f);

        public Color cursorColor
        {
            get { return m_CursorColor; }
        }

        /// The period in seconds of the text cursor's blink (it shows in the first half of each);
        /// 0 keeps it shown, and a negative setting takes the system's period.
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0f ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
        }

        public Color selectionColor
        {
            get { return m_SelectionColor; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetCursorFlashSpeed();
    }
}
