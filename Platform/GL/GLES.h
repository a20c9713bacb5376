// The OpenGL ES headers of the whole tree: the 3.0 core (a superset of 2.0) with the
// extension tokens and entry-point types. Extension entry points are looked up at run time.
#pragma once

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

/// The entry point of a GL or EGL function by name, null when the implementation has none.
void* GetGLProcAddress(const char* name);
