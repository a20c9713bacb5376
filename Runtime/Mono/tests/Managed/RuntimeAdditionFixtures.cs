// Shim declarations of the runtime additions (the class library has none of them) and the
// classes of the class-kind queries.
#pragma warning disable 0436
using System.Runtime.CompilerServices;

namespace System
{
    public static class Environment
    {
        public static extern bool SocketSecurityEnabled { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string EmbeddingHostName { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}

namespace System.IO
{
    public static class OrvelLogWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToOrvelLog(string message);
    }
}

namespace MonoTestFixtures
{
    public static class RuntimeAdditionChecks
    {
        public static bool SocketSecurity() { return System.Environment.SocketSecurityEnabled; }
        public static string HostName() { return System.Environment.EmbeddingHostName; }
        public static void Log(string message) { System.IO.OrvelLogWriter.WriteStringToOrvelLog(message); }
    }

    public abstract class AbstractKind { }
    public sealed class SealedKind { }
    public interface InterfaceKind { }
    public class GenericKind<T>
    {
        public T value;
    }
}
