#include "Runtime/GfxDevice/DynamicVBO.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

namespace {
const int kQuadCorners = 4;
}

bool DynamicVBO::IsChunkRequestValid(int maxVertices, int maxIndices, DynamicVBORenderMode renderMode)
{
    if (maxVertices < 0 || maxIndices < 0) {
        ErrorString("Dynamic vertex chunk requested with a negative size");
        return false;
    }
    if (renderMode == kDrawQuads && maxVertices > kMaxQuads * kQuadCorners) {
        ErrorString(FormatString("Dynamic vertex chunk of %d quad vertices is larger than the %d that can be drawn",
                                 maxVertices, kMaxQuads * kQuadCorners)
                        .c_str());
        return false;
    }
    return true;
}
