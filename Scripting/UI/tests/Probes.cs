// Components the toolkit's tests put on their objects.
using OrvelEngine;

namespace OrvelUITests
{
    /// Takes real-time steps when the test asks.
    public class RealTimeProbe : UIRealTimeBehaviour
    {
        public float Step()
        {
            return AdvanceRealTime();
        }
    }

    /// Counts the messages it receives.
    public class MessageProbe : MonoBehaviour
    {
        public int pings;
        public object lastArgument;

        void OnPing()
        {
            ++pings;
        }

        void OnPingWith(object argument)
        {
            ++pings;
            lastArgument = argument;
        }
    }
}
