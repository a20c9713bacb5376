// Reports exceptions that nothing caught; the engine installs it after loading the assemblies.
using System;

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
        }

        static void PrintException(string title, Exception exception)
        {
            Console.Error.WriteLine(title + exception.ToString());
            if (exception.InnerException != null)
                PrintException("Inner Exception: ", exception.InnerException);
        }
    }
}
