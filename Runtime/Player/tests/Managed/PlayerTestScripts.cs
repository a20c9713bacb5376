// Script components of the player's end-to-end test: each prints one "trace <label> <message>"
// line per call it gets, which the test reads from the player's output.
using System;
using System.Globalization;
using OrvelEngine;

namespace PlayerTestScripts
{
    public abstract class TracingScript : MonoBehaviour
    {
        protected abstract string Label { get; }

        protected void Trace(string message)
        {
            Console.WriteLine("trace " + Label + " " + message);
        }

        void Awake() { Trace("Awake"); }
        void OnEnable() { Trace("OnEnable"); }
        // Formatting a number needs the runtime's native library beside the data folder.
        void Start() { Trace("Start " + 1.25f.ToString("F2", CultureInfo.InvariantCulture)); }
        void FixedUpdate() { Trace("FixedUpdate"); }
        void Update() { Trace("Update"); }
        void LateUpdate() { Trace("LateUpdate"); }
    }

    public class EnabledScript : TracingScript
    {
        protected override string Label { get { return "enabled"; } }
    }

    public class DisabledScript : TracingScript
    {
        protected override string Label { get { return "disabled"; } }
    }

    public class ThrowingAwakeScript : TracingScript
    {
        protected override string Label { get { return "throwing"; } }

        void Awake()
        {
            Trace("Awake");
            throw new InvalidOperationException("awake failed");
        }
    }
}
