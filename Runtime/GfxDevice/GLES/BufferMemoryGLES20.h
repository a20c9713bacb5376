// Memory tracking of the GL buffers the OpenGL ES 2.0 device makes: each buffer is recorded
// under its name with the two top bits set, with the size of its storage.
#pragma once

#include "Platform/GL/GLES.h"

/// Records (or re-records) the buffer's storage size; name 0 is ignored.
void TrackGLBuffer(GLuint name, int size);
void UntrackGLBuffer(GLuint name);
/// Untracks and deletes the buffer and zeroes the name; 0 is ignored.
void DeleteTrackedGLBuffer(GLuint& name);
