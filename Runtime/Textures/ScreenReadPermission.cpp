/*
 * Holds one flag, true until a setter call changes it.
 */
#include "Runtime/Textures/ScreenReadPermission.h"

namespace {
bool s_ScreenReadAllowed = true;
}

bool IsScreenReadAllowed() { return s_ScreenReadAllowed; }

void SetScreenReadAllowed(bool allowed) { s_ScreenReadAllowed = allowed; }
