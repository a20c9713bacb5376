// The controller manager and its allocator.
#include "Runtime/Physics/ControllerManager.h"

#include <cstdlib>

#include "Platform/PhysX/NxControllerManager.h"
#include "Platform/PhysX/NxUserAllocator.h"
#include "Runtime/Physics/CharacterController.h"

namespace {

/// Every allocation of the manager and its controllers goes to the C library's heap.
class ControllerManagerAllocator : public NxUserAllocator {
public:
    // The debug variant drops its extra arguments and uses the same heap, so realloc and free
    // accept blocks from either one.
    void* mallocDebug(size_t size, const char*, int, const char*, int) override { return std::malloc(size); }
    void* malloc(size_t size) override { return std::malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
};

ControllerManagerAllocator s_ControllerAllocator;
NxControllerManager* s_Manager = nullptr;

}  // namespace

void CreateControllerManager()
{
    // A repeated call keeps the existing manager, and with it the controllers it owns.
    if (s_Manager == nullptr)
        s_Manager = NxCreateControllerManager(&s_ControllerAllocator);
}

void ReleaseControllerManager()
{
    // This comes first because the release destroys the kit controllers, and pointers still held
    // to them would dangle.
    CharacterController::ForgetAllControllers();
    NxReleaseControllerManager(s_Manager);
    // Cleared so that a later CreateControllerManager makes a new manager.
    s_Manager = nullptr;
}

NxControllerManager* GetControllerManager()
{
    return s_Manager;
}
