// Reports exceptions that nothing caught; the engine installs it after loading the assemblies.
// On the main thread the process ends after the report.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class UnhandledExceptionHandler
    {
        public static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            if (exception != null)
                PrintException("Unhandled Exception: ", exception);
            NativeUnhandledExceptionHandler();
        }

        static void PrintException(string title, Exception exception)
        {
            Debug.LogError(title + exception.ToString());
            if (exception.InnerException != null)
                PrintException("Inner Exception: ", exception.InnerException);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NativeUnhandledExceptionHandler();
    }
}
