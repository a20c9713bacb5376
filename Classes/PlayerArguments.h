// The player's command line checked before anything starts: every argument is a switch that the
// platform, the shell or the engine reads, or a value of one, and every value those switches
// check at start is one they can take.
#pragma once

#include <string>
#include <vector>

/// The problems of the command line, one message each: the arguments that are no switch or value
/// the player reads, then the values it cannot take. None when the run can start.
std::vector<std::string> FindPlayerArgumentProblems(int argc, const char* const* argv);
