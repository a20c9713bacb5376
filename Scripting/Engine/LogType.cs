// The kind of a log entry, as the engine's log numbers it.
namespace OrvelEngine
{
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4
    }
}
