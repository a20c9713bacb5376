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

    /// Hears a slider's change messages: each amount, and the slider announcing it.
    public class SliderChangeProbe : MonoBehaviour
    {
        public readonly System.Collections.Generic.List<float> amounts = new System.Collections.Generic.List<float>();
        public UIValueSlider announcer;

        void OnUISliderChange(float amount)
        {
            amounts.Add(amount);
            announcer = UIValueSlider.notifyingSlider;
        }

        void Heard(float amount)
        {
            amounts.Add(-amount);
        }
    }
}
