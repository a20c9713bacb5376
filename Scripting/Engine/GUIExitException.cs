// Thrown by GUIUtility.ExitGUI to leave the rest of a GUI call; the engine ends that call quietly.
using System;

namespace OrvelEngine
{
    public sealed class GUIExitException : Exception
    {
    }
}
