// A font asset. A dynamic font places the characters scripts ask for into its texture; the
// engine calls InvokeFontTextureRebuildCallback_Internal after such a font rebuilt its texture,
// so scripts can refresh text they built from its characters (every CharacterInfo read before
// is stale then).
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Font : Object
    {
        public delegate void FontTextureRebuildCallback();

        FontTextureRebuildCallback m_FontTextureRebuildCallback;

        public Font()
        {
            Internal_CreateFont(this, null);
        }

        public Font(string name)
        {
            Internal_CreateFont(this, name);
        }

        /// Adding and removing listeners lock the font, so two threads do not lose one.
        public void add_textureRebuildCallback(FontTextureRebuildCallback value)
        {
            lock (this)
                m_FontTextureRebuildCallback =
                    (FontTextureRebuildCallback)Delegate.Combine(m_FontTextureRebuildCallback, value);
        }

        public void remove_textureRebuildCallback(FontTextureRebuildCallback value)
        {
            lock (this)
                m_FontTextureRebuildCallback =
                    (FontTextureRebuildCallback)Delegate.Remove(m_FontTextureRebuildCallback, value);
        }

        /// The combined listeners; setting replaces them all (null silences every one).
        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        /// The material text in this font draws with; null when it has none.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The family names a dynamic font is made from.
        public extern string[] fontNames
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// A copy of the font's character records; setting replaces them.
        public extern CharacterInfo[] characterInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool dynamic
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool HasCharacter(char c);

        /// Makes every character of the text present in a dynamic font's texture at the size (0 the
        /// font's own) and style.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RequestCharactersInTexture(string characters, int size, FontStyle style);

        public void RequestCharactersInTexture(string characters, int size)
        {
            RequestCharactersInTexture(characters, size, FontStyle.Normal);
        }

        public void RequestCharactersInTexture(string characters)
        {
            RequestCharactersInTexture(characters, 0, FontStyle.Normal);
        }

        /// True with the record filled when the character is in the texture at the size and style;
        /// the record takes the size and style asked for.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, FontStyle style);

        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
        {
            return GetCharacterInfo(ch, out info, size, FontStyle.Normal);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info)
        {
            return GetCharacterInfo(ch, out info, 0, FontStyle.Normal);
        }

        /// Four vertices a character and one more quad.
        public static int VertexCountForText(string text)
        {
            return text.Length * 4 + 4;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateFont(Font font, string name);

        void InvokeFontTextureRebuildCallback_Internal()
        {
            FontTextureRebuildCallback callback = m_FontTextureRebuildCallback;
            if (callback != null)
                callback();
        }
    }
}
