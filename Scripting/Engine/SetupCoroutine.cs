// Calls the engine makes by reflection when it cannot pass an argument to a script method
// itself: an instance method or a static method by name with at most one argument.
using System;
using System.Reflection;

namespace OrvelEngine
{
    public static class SetupCoroutine
    {
        const BindingFlags kInstanceMethod =
            BindingFlags.InvokeMethod | BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        const BindingFlags kStaticMethod =
            BindingFlags.InvokeMethod | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, kInstanceMethod, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            return klass.InvokeMember(name, kStaticMethod, null, null, arguments, null, null, null);
        }
    }
}
