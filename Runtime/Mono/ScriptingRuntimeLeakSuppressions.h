#pragma once

// Leak-checker suppressions for a program that embeds the scripting runtime. The runtime does not
// free what it allocated when it shuts down; only what its own allocator functions allocated is
// left out, so that code of ours the runtime calls (internal calls, callbacks) is still checked.
inline constexpr char kScriptingRuntimeLeakSuppressions[] = "leak:monoeg_\n";
