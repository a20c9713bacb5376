// One clip an animator layer is blending and its weight. The engine fills it.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public struct AnimationInfo
    {
#pragma warning disable 649
        int m_ClipInstanceID;
        float m_Weight;
#pragma warning restore 649

        /// The instance ID of the clip.
        public int clipInstanceID { get { return m_ClipInstanceID; } }
        public float weight { get { return m_Weight; } }

        /// The clip object; null when no object has the instance ID.
        public Object clipObject { get { return ClipInstanceToScriptingObject(m_ClipInstanceID); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object ClipInstanceToScriptingObject(int instanceID);
    }
}
