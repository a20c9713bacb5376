// Collects the errors and warnings the engine logs while it lives.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheetsTests
{
    sealed class LogRecorder : System.IDisposable
    {
        public readonly List<string> errors = new List<string>();
        public readonly List<string> warnings = new List<string>();

        public LogRecorder()
        {
            Application.RegisterLogCallback(OnLog);
        }

        void OnLog(string condition, string stackTrace, LogType type)
        {
            if (type == LogType.Error || type == LogType.Exception)
                errors.Add(condition);
            else if (type == LogType.Warning)
                warnings.Add(condition);
        }

        public void Dispose()
        {
            Application.RegisterLogCallback(null);
        }
    }
}
