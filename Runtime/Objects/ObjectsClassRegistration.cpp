// The object model's registration hooks, added in one place for every program.
#include "Runtime/Objects/ObjectsClassRegistration.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

// Call this before Object::InitializeAllClasses, which runs the added hooks in ascending class ID,
// so the order of the lines here does not matter.
void RegisterObjectsClasses()
{
    AddClassHook_GameObject();
    AddClassHook_Component();
    AddClassHook_Transform();
    AddClassHook_Behaviour();
    AddClassHook_DelayedCallManager();
    AddClassHook_TagManager();
    // These two classes pass their registration function directly and leave the three other hook
    // arguments null.
    AddClassRegistrationHook(NamedObject::kClassID, RegisterClass_NamedObject, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(LevelGameManager::kClassID, RegisterClass_LevelGameManager, nullptr, nullptr, nullptr);
}
