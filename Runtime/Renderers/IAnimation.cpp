// The animation module's slot.
#include "Runtime/Renderers/IAnimation.h"

namespace {
IAnimation* s_Animation = nullptr;
}

IAnimation* GetIAnimation()
{
    return s_Animation;
}

// The slot borrows the pointer and deletes nothing; null empties it.
void SetIAnimation(IAnimation* module)
{
    s_Animation = module;
}
