// The scripting bridge's registration hooks, on top of the serialization subsystem's.
#include "Runtime/Mono/MonoClassRegistration.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialization/SerializationClassRegistration.h"

void RegisterMonoClasses()
{
    RegisterSerializationClasses();
    AddClassHook_MonoBehaviour();
    AddClassHook_MonoScript();
    AddClassHook_MonoManager();
}
