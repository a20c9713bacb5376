// The global callback table, zero-initialised before any code runs.
#include "Runtime/Objects/GlobalCallbacks.h"

namespace {
GlobalCallbacks s_GlobalCallbacks;
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return s_GlobalCallbacks;
}

void CallbackArray::Register(CallbackFunction* function)
{
    // There is no duplicate check: a function registered twice takes two slots and runs twice per
    // Invoke, until Unregister clears both.
    for (CallbackFunction*& slot : m_Slots)
    {
        if (slot == nullptr)
        {
            slot = function;
            return;
        }
    }
}

void CallbackArray::Unregister(CallbackFunction* function)
{
    for (CallbackFunction*& slot : m_Slots)
        if (slot == function)
            slot = nullptr;
}

void CallbackArray::Invoke() const
{
    // Each slot is read at its turn, so a callback that clears a later slot prevents that call.
    for (CallbackFunction* slot : m_Slots)
        if (slot != nullptr)
            slot();
}
