// A font asset. The engine calls InvokeFontTextureRebuildCallback_Internal after a dynamic
// font rebuilt its texture, so scripts can refresh text they built from its characters.
namespace OrvelEngine
{
    public sealed class Font : Object
    {
        public delegate void FontTextureRebuildCallback();

        FontTextureRebuildCallback m_FontTextureRebuildCallback;

        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        void InvokeFontTextureRebuildCallback_Internal()
        {
            FontTextureRebuildCallback callback = m_FontTextureRebuildCallback;
            if (callback != null)
                callback();
        }
    }
}
