// The transition an animator layer is in: its name hashes and progress. The engine fills it.
namespace OrvelEngine
{
    public struct AnimatorTransitionInfo
    {
#pragma warning disable 649
        int m_Name;
        int m_UserName;
        float m_NormalizedTime;
#pragma warning restore 649

        public int nameHash { get { return m_Name; } }
        public int userNameHash { get { return m_UserName; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
    }
}
