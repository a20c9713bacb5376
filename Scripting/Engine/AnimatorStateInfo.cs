// What an animator layer is playing: the state's name and path hashes, time and length.
// The engine fills it.
namespace OrvelEngine
{
    public struct AnimatorStateInfo
    {
#pragma warning disable 649
        int m_Name;
        int m_Path;
        float m_NormalizedTime;
        float m_Length;
        int m_Tag;
        int m_Loop;
#pragma warning restore 649

        public int nameHash { get { return m_Name; } }
        public int pathHash { get { return m_Path; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public float length { get { return m_Length; } }
        public int tagHash { get { return m_Tag; } }
        public bool loop { get { return m_Loop != 0; } }
    }
}
