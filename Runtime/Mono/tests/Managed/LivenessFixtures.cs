// A managed graph for the liveness scan: targets reached through statics, object fields, value
// types, arrays and cycles, others only through strings, enums or nothing.
namespace MonoTestFixtures
{
    public class LivenessTarget
    {
        public int id;
        public LivenessTarget(int id) { this.id = id; }
    }

    public enum LivenessKind { First, Second }

    public struct LivenessPair
    {
        public LivenessTarget target;
        public int count;
    }

    public class LivenessHolder
    {
        public LivenessTarget target;
        public string text;
        public LivenessHolder self;
        public LivenessPair pair;
        public LivenessKind kind;
        public object boxed;
    }

    public static class LivenessRoots
    {
        static object s_Object;
        public static string s_Text;
        static LivenessHolder s_Holder;
        static LivenessPair s_Pair;
        static LivenessTarget[] s_Many;
        public static LivenessHolder s_Unused;

        // Reachable ids: 1 (object field), 2 (holder), 3 (value type in holder), 4 (static value
        // type), 1000 + i for the array.
        public static void Build(int arrayLength)
        {
            s_Object = new LivenessTarget(1);
            s_Text = "not followed";
            s_Holder = new LivenessHolder();
            s_Holder.target = new LivenessTarget(2);
            s_Holder.self = s_Holder;
            s_Holder.text = "text";
            s_Holder.pair.target = new LivenessTarget(3);
            s_Holder.kind = LivenessKind.Second;
            s_Pair.target = new LivenessTarget(4);
            s_Many = new LivenessTarget[arrayLength];
            for (int i = 0; i < arrayLength; ++i)
                s_Many[i] = new LivenessTarget(1000 + i);
            s_Unused = null;
        }

        // A root reaching one new target (5) and one the statics reach (1).
        public static object MakeInstanceRoot()
        {
            LivenessHolder holder = new LivenessHolder();
            holder.target = new LivenessTarget(5);
            holder.boxed = s_Object;
            holder.self = holder;
            return holder;
        }

        public static void Clear()
        {
            s_Object = null;
            s_Holder = null;
            s_Pair.target = null;
            s_Many = null;
        }
    }
}
