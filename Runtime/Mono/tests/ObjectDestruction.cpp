// Destruction as the object model runs it for the tests' objects: an active behaviour is
// deactivated, every component hears that it will be destroyed, then each object is deleted.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"

namespace {

void DestroyComponent(Component* component)
{
    if (Behaviour* behaviour = dynamic_cast<Behaviour*>(component))
    {
        if (behaviour->IsAddedToManager())
            behaviour->Deactivate(2);
    }
    component->WillBeDestroyed();
    if (GameObject* gameObject = component->GetGameObject())
    {
        int index = gameObject->GetComponentIndex(component);
        if (index >= 0)
            gameObject->RemoveComponentAtIndex(index);
    }
    DestroySingleObject(component);
}

}  // namespace

void DestroyObjectForScriptTests(Object* object)
{
    if (object == nullptr)
        return;
    if (GameObject* gameObject = dynamic_cast<GameObject*>(object))
    {
        while (gameObject->GetComponentCount() > 0)
            DestroyComponent(gameObject->GetComponentPtrAtIndex(0));
        DestroySingleObject(gameObject);
        return;
    }
    if (Component* component = dynamic_cast<Component*>(object))
    {
        DestroyComponent(component);
        return;
    }
    DestroySingleObject(object);
}
