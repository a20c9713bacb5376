#include "Classes/Orvel/ScenePluginMessageReceiver.h"

#include "Runtime/Mono/ScriptComponentLookup.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

GameObject* ScenePluginMessageReceiver::FindActiveGameObject(const char* path)
{
    Transform* transform = FindTransformByPath(path);
    return transform != nullptr ? transform->GetGameObject() : nullptr;
}

bool ScenePluginMessageReceiver::SendMessageToGameObject(GameObject& gameObject, const char* methodName,
                                                         ScriptingObjectPtr argument)
{
    return ::SendMessageToGameObject(gameObject, methodName, argument);
}

void InstallScenePluginMessageReceiver()
{
    static ScenePluginMessageReceiver s_Receiver;
    SetPluginMessageReceiver(&s_Receiver);
}
