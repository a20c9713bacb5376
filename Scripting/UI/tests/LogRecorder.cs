// Records the log entries made while it is open, for tests of what a call reports.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelUITests
{
    sealed class LogRecorder : IDisposable
    {
        readonly List<string> errors = new List<string>();
        readonly List<string> warnings = new List<string>();

        public LogRecorder()
        {
            Application.RegisterLogCallback(Record);
        }

        void Record(string condition, string stackTrace, LogType type)
        {
            if (type == LogType.Error)
                errors.Add(condition);
            else if (type == LogType.Warning)
                warnings.Add(condition);
        }

        public int errorCount { get { return errors.Count; } }
        public int warningCount { get { return warnings.Count; } }
        public string lastError { get { return errors.Count > 0 ? errors[errors.Count - 1] : null; } }
        public string lastWarning { get { return warnings.Count > 0 ? warnings[warnings.Count - 1] : null; } }

        public void Dispose()
        {
            Application.RegisterLogCallback(null);
        }
    }
}
