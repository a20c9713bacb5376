/*
 * Pairs an aligned allocation with placement construction, and undoes both by hand: the destructor
 * first, then the free under the same memory label.
 */
#include "Runtime/ProceduralMaterials/LinkedPackage.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <new>

namespace {
const int kLinkedPackageAlignment = 32;
}

LinkedPackage* NewLinkedPackage()
{
    void* block = AllocateMemory(sizeof(LinkedPackage), kLinkedPackageAlignment, kMemSubstance,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    // Placement new applies the field initializers, so handle and linkedData start null.
    return block != nullptr ? new (block) LinkedPackage() : nullptr;
}

void DeleteLinkedPackage(LinkedPackage* package)
{
    if (package == nullptr)
        return;
    package->~LinkedPackage();
    ORVEL_FREE(kMemSubstance, package);
}
