// Scripts that log through Debug, register log callbacks and throw at lines they record.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Threading;
using OrvelEngine;

namespace MonoTestFixtures
{
    public static class LoggingCalls
    {
        public static int ThrowLine;
        static readonly List<string> s_Entries = new List<string>();
        static int s_Calls;

        public static void Log(string message) { OrvelEngine.Debug.Log(message); }
        public static void LogNull() { OrvelEngine.Debug.Log(null); }
        public static void LogWarning(string message) { OrvelEngine.Debug.LogWarning(message); }
        public static void LogError(string message) { OrvelEngine.Debug.LogError(message); }

        // The private level call, for levels Debug never passes.
        public static void LogAtLevel(int level, string message)
        {
            typeof(OrvelEngine.Debug).GetMethod("Internal_Log", BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, new object[] { level, message, null });
        }

        public static void Throw()
        {
            ThrowLine = new StackFrame(0, true).GetFileLineNumber() + 1;
            throw new InvalidOperationException("thrown by a script");
        }

        // Every entry the handler sees, as "type|message|trace"; the handler logs itself.
        public static void RegisterRecordingHandler(bool threaded)
        {
            Clear();
            Application.LogCallback handler = (message, trace, type) =>
            {
                lock (s_Entries)
                {
                    ++s_Calls;
                    s_Entries.Add(type + "|" + message + "|" + trace);
                }
                OrvelEngine.Debug.Log("logged by the handler");
            };
            if (threaded)
                Application.RegisterLogCallbackThreaded(handler);
            else
                Application.RegisterLogCallback(handler);
        }

        public static void RegisterThrowingHandler()
        {
            Clear();
            Application.RegisterLogCallback((message, trace, type) =>
            {
                ++s_Calls;
                throw new ArgumentException("handler failed");
            });
        }

        public static void Unregister() { Application.RegisterLogCallback(null); }

        public static int Calls() { lock (s_Entries) return s_Calls; }

        public static string Entries()
        {
            lock (s_Entries)
                return string.Join("\n--\n", s_Entries.ToArray());
        }

        static void Clear()
        {
            lock (s_Entries)
            {
                s_Entries.Clear();
                s_Calls = 0;
            }
        }

        // Raises the domain's unhandled-exception event for A with inner B on this thread.
        public static void RaiseUnhandled()
        {
            Exception exception = new InvalidOperationException("outer failure",
                                                                new ArgumentException("inner failure"));
            typeof(UnhandledExceptionHandler).GetMethod("HandleUnhandledException",
                                                        BindingFlags.NonPublic | BindingFlags.Static)
                .Invoke(null, new object[] { null, new UnhandledExceptionEventArgs(exception, true) });
        }

        // The handler on a thread of its own returns; true when the thread went on after it.
        public static bool UnhandledOnBackgroundThreadReturns()
        {
            bool wentOn = false;
            Thread thread = new Thread(() =>
            {
                typeof(UnhandledExceptionHandler).GetMethod("NativeUnhandledExceptionHandler",
                                                            BindingFlags.NonPublic | BindingFlags.Static)
                    .Invoke(null, null);
                wentOn = true;
            });
            thread.Start();
            thread.Join();
            return wentOn;
        }
    }
}
