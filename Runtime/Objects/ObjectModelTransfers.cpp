// The four transfer operations of the object model's own serialized classes, expanded against
// the serialization subsystem's transfer kinds.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
IMPLEMENT_OBJECT_SERIALIZE(GameObject)
IMPLEMENT_OBJECT_SERIALIZE(Component)
IMPLEMENT_OBJECT_SERIALIZE(Transform)
IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)
IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)
IMPLEMENT_OBJECT_SERIALIZE(TagManager)
