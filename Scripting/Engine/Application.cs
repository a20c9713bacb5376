// The running application. The engine forwards each log entry to CallLogCallback, which hands it
// to the script's registered handler.
namespace OrvelEngine
{
    public sealed class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        static volatile LogCallback s_LogHandler;

        /// Receives every log entry from now on; null removes the handler.
        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogHandler = handler;
        }

        static void CallLogCallback(string message, string stackTrace, LogType type)
        {
            LogCallback handler = s_LogHandler;
            if (handler != null)
                handler(message, stackTrace, type);
        }
    }
}
