/*
 * Holds the installed queue and link function as plain pointers, null until set; replacing one
 * does not delete the old queue.
 */
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"

namespace {
ProceduralQueue* s_Queue = nullptr;
PackSubstancesFunction s_PackSubstances = nullptr;
}

ProceduralQueue* GetProceduralQueue()
{
    return s_Queue;
}

void SetProceduralQueue(ProceduralQueue* queue)
{
    s_Queue = queue;
}

Mutex& GetProceduralInputMutex()
{
    // Constructed on the first call, so it does not depend on static initialization order.
    static Mutex mutex;
    return mutex;
}

void SetPackSubstancesFunction(PackSubstancesFunction function)
{
    s_PackSubstances = function;
}

PackSubstancesFunction GetPackSubstancesFunction()
{
    return s_PackSubstances;
}
