// Records the log entries made while it is open, for tests of what a call reports.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelTesting
{
    public sealed class LogRecorder : IDisposable
    {
        /// Errors and exceptions, in the order logged.
        public readonly List<string> errors = new List<string>();
        /// Warnings, in the order logged.
        public readonly List<string> warnings = new List<string>();
        readonly List<KeyValuePair<LogType, string>> entries = new List<KeyValuePair<LogType, string>>();

        public LogRecorder()
        {
            Application.RegisterLogCallback(Record);
        }

        void Record(string condition, string stackTrace, LogType type)
        {
            entries.Add(new KeyValuePair<LogType, string>(type, condition));
            if (type == LogType.Error || type == LogType.Exception)
                errors.Add(condition);
            else if (type == LogType.Warning)
                warnings.Add(condition);
        }

        public int errorCount { get { return errors.Count; } }
        public int warningCount { get { return warnings.Count; } }
        public string lastError { get { return errors.Count > 0 ? errors[errors.Count - 1] : null; } }
        public string lastWarning { get { return warnings.Count > 0 ? warnings[warnings.Count - 1] : null; } }

        /// How many entries of exactly this type contain the fragment.
        public int Count(LogType type, string fragment)
        {
            int count = 0;
            foreach (KeyValuePair<LogType, string> entry in entries)
                if (entry.Key == type && entry.Value.Contains(fragment))
                    ++count;
            return count;
        }

        public void Dispose()
        {
            Application.RegisterLogCallback(null);
        }
    }
}
