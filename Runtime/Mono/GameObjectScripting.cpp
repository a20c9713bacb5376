// Tag lookups and component additions for scripts.
#include "Runtime/Mono/GameObjectScripting.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TagManager.h"

namespace {

// The common end of both additions. The component decides, not the text: `error` is used only when
// there is no component.
ScriptingObjectPtr WrapperOrLogRefusal(GameObject& gameObject, Component* component, const EngineString& error)
{
    if (component != nullptr)
        return GetScriptingWrapperForObject(component);
    const int instanceID = gameObject.GetInstanceID();
    // The context is looked up by ID; when nothing is found, the message goes out with a null
    // context and ID 0.
    Object* context = InstanceIDMap::Lookup(instanceID);
    ReportLogMessage(error.c_str(), 0, "", __LINE__, kLogModeScriptWarning, context, context != nullptr ? instanceID : 0);
    return nullptr;
}

}  // namespace

int TagFromScriptingString(ScriptingStringPtr name)
{
    const EngineString text = ConvertScriptingStringToUtf8(name);
    const int tag = TagManager::StringToTag(text);
    // -1 marks an undefined name; it is still returned after the raise, so it must not be used as
    // a tag.
    if (tag == -1)
        RaiseOrvelException("Tag: %s is not defined!", text.c_str());
    return tag;
}

ScriptingObjectPtr AddComponentFromScriptByName(GameObject& gameObject, const char* className)
{
    EngineString error;
    Component* component = AddComponentByName(gameObject, className, &error);
    return WrapperOrLogRefusal(gameObject, component, error);
}

ScriptingObjectPtr AddComponentFromScriptByType(GameObject& gameObject, ScriptingObjectPtr systemType)
{
    // A null type, or one without a class, ends here with null and no message, unlike the refusals
    // further down.
    ScriptingClassPtr klass = systemType != nullptr ? GetScriptingTypeOfSystemType(systemType) : nullptr;
    if (klass == nullptr)
        return nullptr;
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr monoBehaviour = manager != nullptr ? manager->GetCommonClasses().monoBehaviour : nullptr;
    EngineString error;
    Component* component = nullptr;
    // Script components share one class ID and are told apart by `klass`. Without a manager
    // `monoBehaviour` is null, and the type is looked up by name as an engine class.
    if (monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, monoBehaviour))
        component = AddComponent(gameObject, kMonoBehaviourClassID, klass, &error);
    else
    {
        // Engine types are matched by class name; for -1 nothing is added and only the message is
        // set.
        const int classID = Object::StringToClassID(GetScriptingClassName(klass));
        if (classID == -1)
            error = FormatString("Can't add component because class '%s' doesn't exist!", GetScriptingClassName(klass));
        else
            component = AddComponent(gameObject, classID, nullptr, &error);
    }
    return WrapperOrLogRefusal(gameObject, component, error);
}
