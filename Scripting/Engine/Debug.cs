// The scripts' way to write log entries: plain entries, warnings and errors reach the engine's
// central log with the caller's stack trace.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Debug
    {
        const int kLogLevel = 0;
        const int kWarningLevel = 1;
        const int kErrorLevel = 2;
        const string kNullMessage = "Null";

        public static void DrawLine(Vector3 start, Vector3 end, Color color)
        {
            INTERNAL_CALL_DrawLine(ref start, ref end, ref color, 0.0f, true);
        }

        public static void Log(object message)
        {
            Internal_Log(kLogLevel, message != null ? message.ToString() : kNullMessage, null);
        }

        public static void LogError(object message)
        {
            Internal_Log(kErrorLevel, message != null ? message.ToString() : kNullMessage, null);
        }

        public static void LogError(object message, Object context)
        {
            Internal_Log(kErrorLevel, message.ToString(), context);
        }

        public static void LogWarning(object message)
        {
            Internal_Log(kWarningLevel, message.ToString(), null);
        }

        public static void LogWarning(object message, Object context)
        {
            Internal_Log(kWarningLevel, message.ToString(), context);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DrawLine(ref Vector3 start, ref Vector3 end, ref Color color, float duration,
                                                  bool depthTest);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Log(int level, string msg, Object obj);
    }
}
