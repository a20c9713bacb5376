// Behaviours whose fields the binding tests animate, and the report through which the tests read
// the fields back from the script's side.
using System.Globalization;
using OrvelEngine;

namespace AnimationTestFixtures
{
    public class AnimatedFields : MonoBehaviour
    {
        public float level;
        public bool visible;
        public int count;
        public byte raw;

    }

    /// A script deriving from the animated one: curves of the base script bind to it.
    public class DerivedAnimatedFields : AnimatedFields
    {
    }

    /// A script of another class, which curves of AnimatedFields never bind to.
    public class OtherFields : MonoBehaviour
    {
        public float level;
    }

    public static class FieldReport
    {
        /// What the fields of an AnimatedFields or an OtherFields hold, as the script sees them.
        public static string Report(MonoBehaviour behaviour)
        {
            AnimatedFields fields = behaviour as AnimatedFields;
            if (fields != null)
                return "level " + Text(fields.level) + " visible " + fields.visible + " count " + fields.count + " raw " +
                       fields.raw;
            OtherFields other = behaviour as OtherFields;
            return other != null ? "other level " + Text(other.level) : "none";
        }

        static string Text(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }
    }
}
