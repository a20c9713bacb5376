// The engine's copy buffer: text copied by the immediate-mode GUI. It stays inside the
// process (no system pasteboard here). Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

EngineString GetSystemCopyBuffer();
void SetSystemCopyBuffer(const EngineString& text);
