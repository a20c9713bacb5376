// The one instance of the shell's flags.
#include "Classes/Orvel/ShellState.h"

ShellState gShellState;

void ResetShellState()
{
    gShellState = ShellState();
}
