/*
 * Keeps the memory tracker in step with the GL buffer names by replacing or dropping the record
 * kept under each name's key.
 */
#include "Runtime/GfxDevice/GLES/BufferMemoryGLES20.h"

#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"

void TrackGLBuffer(GLuint name, int size)
{
    if (name == 0)
        return;
    // The old record goes first, so respecified storage is counted once.
    UntrackAllocation(GLBufferMemoryKey(name));
    TrackAllocation(GLBufferMemoryKey(name), size_t(size > 0 ? size : 0), nullptr, __FILE__, __LINE__);
}

void UntrackGLBuffer(GLuint name)
{
    if (name != 0)
        UntrackAllocation(GLBufferMemoryKey(name));
}

void DeleteTrackedGLBuffer(GLuint& name)
{
    if (name == 0)
        return;
    UntrackGLBuffer(name);
    glDeleteBuffers(1, &name);
    name = 0;
}
