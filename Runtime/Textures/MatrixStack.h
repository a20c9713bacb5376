// A fixed stack of matrices: 16 entries and the current depth, starting at depth 1 on the identity.
// Scripts here have no matrix-stack drawing calls, so the bindings keep no stacks of their own.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"

struct MatrixStack {
    enum { kMaxDepth = 16 };

    Matrix4x4f matrices[kMaxDepth];
    int depth = 1;

    MatrixStack() { matrices[0].SetIdentity(); }
};
