// Maps one bone of a model's skeleton to a bone of the human body.
namespace OrvelEngine
{
    public struct HumanBone
    {
        string m_BoneName;
        string m_HumanName;

        /// The name of the bone in the model.
        public string boneName { get { return m_BoneName; } set { m_BoneName = value; } }
        /// The name of the human body bone it stands for.
        public string humanName { get { return m_HumanName; } set { m_HumanName = value; } }
    }
}
