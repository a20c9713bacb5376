// The plugin message queue's receiver in the player: game objects found by their transform path
// among the active ones, and the script components of the found object offered the call. Main
// thread, inside the delivery pass.
#pragma once

#include "Classes/Orvel/PluginMessageQueue.h"

class ScenePluginMessageReceiver : public PluginMessageReceiver {
public:
    GameObject* FindActiveGameObject(const char* path) override;
    bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument) override;
};

/// Makes the scene's receiver the queue's (start-up).
void InstallScenePluginMessageReceiver();
