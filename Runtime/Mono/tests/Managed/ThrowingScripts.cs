// Scripts that throw at a known line, and callers of the test internal calls.
using System;
using System.Runtime.CompilerServices;

namespace MonoTestFixtures
{
    public class ThrowingScript
    {
        public void Fail()
        {
            throw new InvalidOperationException("script failed");
        }

        public bool FailBoolean()
        {
            throw new InvalidOperationException("boolean failed");
        }

        public static void FailStatic()
        {
            throw new ArgumentException("static failed");
        }
    }

    public static class InternalCallCallers
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseArgument(string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseLong(int length);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseWhileLocked();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseOrvel(string message);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern object CheckNotNullOf(object value);

        // Returns "<exception class>|<message>" of what the call threw, or "none".
        public static string CatchArgument(string message)
        {
            return Catch(() => RaiseArgument(message));
        }

        public static string CatchLong(int length)
        {
            return Catch(() => RaiseLong(length));
        }

        public static string CatchOrvel(string message)
        {
            return Catch(() => RaiseOrvel(message));
        }

        public static string CatchNull()
        {
            return Catch(() => CheckNotNullOf(null));
        }

        // Raises from the internal call `count` times; returns how many were caught.
        public static int RaiseRepeatedly(int count)
        {
            int caught = 0;
            for (int i = 0; i < count; i++)
            {
                try
                {
                    RaiseWhileLocked();
                }
                catch (InvalidOperationException)
                {
                    caught++;
                }
            }
            return caught;
        }

        static string Catch(Action action)
        {
            try
            {
                action();
            }
            catch (Exception exception)
            {
                return exception.GetType().FullName + "|" + exception.Message;
            }
            return "none";
        }
    }
}
