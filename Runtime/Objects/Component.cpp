// Component's defaults, its name through the game object, message forwarding to the game
// object, and its registration (class 2).
#include "Runtime/Objects/Component.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"

// Forwards messages and the name to the owning game object through a reference resolved on first
// use, so any of these calls may load that object; when detached, messages and renames are
// dropped.
Component::~Component()
{
}

void Component::SendEngineMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendEngineMessage(message, data);
}

void Component::SendEngineMessage(const MessageIdentifier& message)
{
    MessageData empty;
    SendEngineMessage(message, empty);
}

int Component::CollectSupportedMessages()
{
    return 0;
}

void Component::SupportedMessagesChanged(int)
{
}

void Component::WillBeDestroyed()
{
}

void Component::Deactivate(int)
{
}

void Component::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Replaces the instance ID stored by reading with the object's address, or with null when it
    // can not be resolved.
    m_GameObject.Resolve();
}

const char* Component::GetName() const
{
    if (GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return Object::ClassIDToString(GetClassID()).c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
}

void RegisterClass_Component()
{
    // RegisterClass looks the base up at once, so the base has to exist first, whatever order the
    // hooks run in.
    if (!Object::IsClassIDRegistered(EditorExtension::kClassID))
        RegisterClass_EditorExtension();
    Object::RegisterClass(Component::kClassID, EditorExtension::kClassID, "Component", sizeof(Component),
                          CreateObjectOfClass<Component>, false);
}

void AddClassHook_Component()
{
    AddClassRegistrationHook(Component::kClassID, RegisterClass_Component, nullptr, nullptr, nullptr);
}
