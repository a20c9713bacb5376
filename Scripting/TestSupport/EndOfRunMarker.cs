// An object for the check of a test host's own end: kept alive to the end of the run, it writes
// the file the environment names (ORVEL_TEST_END_MARKER) when it is finalized, which only the
// scripting runtime's shut-down at the end does.
using System;
using System.IO;

namespace OrvelTesting
{
    public sealed class EndOfRunMarker
    {
        const string kPathVariable = "ORVEL_TEST_END_MARKER";
        static EndOfRunMarker s_Kept;
        readonly string m_Path;

        EndOfRunMarker(string path)
        {
            m_Path = path;
        }

        ~EndOfRunMarker()
        {
            File.WriteAllText(m_Path, "finalized at the end of the run\n");
        }

        /// Without the variable nothing is kept.
        public static void KeepUntilTheEnd()
        {
            string path = Environment.GetEnvironmentVariable(kPathVariable);
            if (!string.IsNullOrEmpty(path))
                s_Kept = new EndOfRunMarker(path);
        }

        public static bool IsKept
        {
            get { return s_Kept != null; }
        }
    }
}
