// Lays a text out with a font into glyph quads, character records and line records. An unchanged
// request costs nothing; each list is copied from the native generator on its first read after
// a generation and then reused.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TextGenerator : IDisposable
    {
        const int kDefaultCapacity = 50;
        const int kVerticesPerCharacter = 4;
        const int kLineCapacity = 20;
        // Fit modes 2 to 4 search for the size that fits.
        const int kFirstFittingMode = 2;
        const int kLastFittingMode = 4;

#pragma warning disable 649
        // The native generator; zero when there is none (before Init, after Dispose).
        IntPtr m_Ptr;
#pragma warning restore 649
        string m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated;
        readonly ArrayBackedList<UIVertex> m_Verts;
        readonly ArrayBackedList<UICharInfo> m_Characters;
        readonly ArrayBackedList<UILineInfo> m_Lines;
        bool m_CachedVerts;
        bool m_CachedCharacters;
        bool m_CachedLines;

        public TextGenerator() : this(kDefaultCapacity)
        {
        }

        public TextGenerator(int initialCapacity)
        {
            m_Verts = new ArrayBackedList<UIVertex>((initialCapacity + 1) * kVerticesPerCharacter);
            m_Characters = new ArrayBackedList<UICharInfo>(initialCapacity + 1);
            m_Lines = new ArrayBackedList<UILineInfo>(kLineCapacity);
            Init();
        }

        ~TextGenerator()
        {
            Dispose();
        }

        /// Whether a native generator stands behind the object.
        public bool hasNativeGenerator
        {
            get { return m_Ptr != IntPtr.Zero; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        /// Releases the native generator; harmless when it is gone already.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();

        /// The next Populate generates even when its input is unchanged.
        public void Invalidate()
        {
            m_HasGenerated = false;
        }

        /// False, and nothing changed, when the text and settings equal those of the last generation.
        public bool Populate(string str, TextGenerationSettings settings)
        {
            if (m_HasGenerated && string.Equals(str, m_LastString) && settings.Equals(m_LastSettings))
                return false;
            return ForcePopulate(str, settings);
        }

        /// Generates whatever the last input was; true when the layout produced a result.
        public bool ForcePopulate(string str, TextGenerationSettings settings)
        {
            m_LastString = str;
            m_HasGenerated = true;
            m_CachedVerts = false;
            m_CachedCharacters = false;
            m_CachedLines = false;
            m_LastSettings = settings;
            return Populate_Internal(str, SanitizedSettings(settings));
        }

        /// Size, style and fit modes a font that is not dynamic cannot honour are cleared, with a warning.
        public TextGenerationSettings SanitizedSettings(TextGenerationSettings settings)
        {
            if (settings.font != null && settings.font.dynamic)
                return settings;
            if (settings.fontSize != 0 || settings.fontStyle != FontStyle.Normal)
            {
                Debug.LogWarning("Font size and style overrides are only supported for dynamic fonts; the font's own size and style are used.");
                settings.fontSize = 0;
                settings.fontStyle = FontStyle.Normal;
            }
            if (settings.fitMode >= kFirstFittingMode && settings.fitMode <= kLastFittingMode)
            {
                Debug.LogWarning("Fitting the font size to the extents is only supported for dynamic fonts; the text is laid out bounded.");
                settings.fitMode = 0;
            }
            return settings;
        }

        public ArrayBackedList<UIVertex> verts
        {
            get
            {
                if (!m_CachedVerts)
                {
                    m_Verts.SetCount(vertexCount);
                    GetVerts(m_Verts.items);
                    m_CachedVerts = true;
                }
                return m_Verts;
            }
        }

        public ArrayBackedList<UICharInfo> characters
        {
            get
            {
                if (!m_CachedCharacters)
                {
                    m_Characters.SetCount(characterCount);
                    GetCharacters(m_Characters.items);
                    m_CachedCharacters = true;
                }
                return m_Characters;
            }
        }

        public ArrayBackedList<UILineInfo> lines
        {
            get
            {
                if (!m_CachedLines)
                {
                    m_Lines.SetCount(lineCount);
                    GetLines(m_Lines.items);
                    m_CachedLines = true;
                }
                return m_Lines;
            }
        }

        /// (0, 0, generated width, generated height).
        public extern Rect rectExtents
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public Vector2 generatedExtents
        {
            get
            {
                Rect extents = rectExtents;
                return new Vector2(extents.width, extents.height);
            }
        }

        /// The counts of the last generation; 0 when it produced nothing.
        public extern int vertexCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int characterCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int lineCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Copy the first records of the last generation into the array; the number copied.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetVerts(UIVertex[] vertices);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetCharacters(UICharInfo[] characters);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetLines(UILineInfo[] lines);

        bool Populate_Internal(string str, TextGenerationSettings settings)
        {
            return INTERNAL_CALL_Populate_Internal(this, str, settings.font, ref settings.color, settings.fontSize,
                                                   settings.fontStyle, settings.richText, settings.fitMode,
                                                   settings.anchor, ref settings.extents, ref settings.pivot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Populate_Internal(TextGenerator self, string str, Font font, ref Color color,
                                                           int fontSize, FontStyle fontStyle, bool richText,
                                                           int fitMode, int anchor, ref Vector2 extents,
                                                           ref Vector2 pivot);
    }
}
