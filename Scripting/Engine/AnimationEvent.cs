// A script call placed at a time of an animation clip: the method name and its one argument.
namespace OrvelEngine
{
    public sealed class AnimationEvent
    {
        float m_Time;
        string m_FunctionName = "";
        string m_StringParameter = "";
        Object m_ObjectReferenceParameter;
        float m_FloatParameter;
        int m_IntParameter;
        int m_MessageOptions;

        public float time { get { return m_Time; } set { m_Time = value; } }
        public string functionName { get { return m_FunctionName; } set { m_FunctionName = value; } }
        public string stringParameter { get { return m_StringParameter; } set { m_StringParameter = value; } }
        public Object objectReferenceParameter
        {
            get { return m_ObjectReferenceParameter; }
            set { m_ObjectReferenceParameter = value; }
        }
        public float floatParameter { get { return m_FloatParameter; } set { m_FloatParameter = value; } }
        public int intParameter { get { return m_IntParameter; } set { m_IntParameter = value; } }
        /// 0 when a receiver is required, 1 when none is.
        public int messageOptions { get { return m_MessageOptions; } set { m_MessageOptions = value; } }
    }
}
