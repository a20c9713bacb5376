// Adding components through every check, removing and destroying components and game objects
// under the object model's rules, and the display names used by their messages.
#include "Runtime/Objects/GameObjectUtility.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"

namespace {
// Stripped from names in AddComponentByName and put before native class names in
// GetObjectDescription. It must stay an array: sizeof gives 13 here, and minus the terminator that
// is the 12 characters to compare and skip.
const char kEnginePrefix[] = "OrvelEngine.";
const char kDestroyedMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kCannotDestroyActivatingGameObject[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Null until SetScriptComponentSupport is called. Code that can run without scripting tests it
// first; PendingMatchesType and CanAddScript use it directly and are reached only after
// CanAddComponent has found it set.
ScriptComponentSupport* s_ScriptSupport = nullptr;

const char* ClassName(int classID)
{
    return Object::ClassIDToString(classID).c_str();
}

// The error output is optional throughout: with a null `error` the text is dropped and only the
// return value tells of the failure.
void SetError(EngineString* error, const EngineString& text)
{
    if (error != nullptr)
        *error = text;
}

// Tells whether an object still exists after handlers have run. Callers copy the instance ID
// first, because the object's own memory may be gone afterwards. ID 0 counts as no object.
bool IsAlive(int32_t instanceID)
{
    return instanceID != 0 && InstanceIDMap::Lookup(instanceID) != nullptr;
}

/// The managed class that stands for a component: its script class or its native class's.
ScriptClassHandle ScriptingClassOf(Component& component)
{
    if (s_ScriptSupport == nullptr)
        return nullptr;
    // The script class comes first, so that a script component is matched by its own class and not
    // by the native class that all script components share.
    if (ScriptClassHandle scriptClass = s_ScriptSupport->GetScriptClass(component))
        return scriptClass;
    return s_ScriptSupport->GetScriptingClassForClassID(component.GetCachedClassID());
}

// A null `klass` matches nothing and ends the test before s_ScriptSupport is used. This is why
// callers may pass on the null that ScriptingClassOf gives when there is no script support.
bool ClassMatches(ScriptClassHandle klass, ScriptClassHandle type)
{
    return klass != nullptr && s_ScriptSupport->IsSameOrSubclass(klass, type);
}

// Tells whether a component already accepted in this call, but not yet created, will satisfy
// `type`. Native entries carry no script class and are translated through their class ID.
bool PendingMatchesType(const AddComponentList& pending, ScriptClassHandle type)
{
    for (const AddComponentEntry& entry : pending)
    {
        ScriptClassHandle klass = entry.scriptClass != nullptr
                                      ? entry.scriptClass
                                      : s_ScriptSupport->GetScriptingClassForClassID(entry.classID);
        if (ClassMatches(klass, type))
            return true;
    }
    return false;
}

bool GameObjectMatchesType(GameObject& gameObject, ScriptClassHandle type)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            if (ClassMatches(ScriptingClassOf(*component), type))
                return true;
    return false;
}

// An abstract class cannot be created for the user, so the check fails with a message naming the
// derived classes to choose from, such as "'A' or 'B' or 'C'". A concrete class, or one without
// type information, passes and leaves `error` alone.
bool CheckRequiredClassConcrete(GameObject& gameObject, int requiredClassID, EngineString* error)
{
    RTTI* rtti = Object::ClassIDToRTTI(requiredClassID);
    if (rtti == nullptr || !rtti->isAbstract)
        return true;
    dynamic_array<int> concrete(kMemDynamicArray);
    Object::FindDerivedClasses(requiredClassID, concrete, true);
    EngineString list;
    for (size_t i = 0; i < concrete.size(); ++i)
    {
        if (i != 0)
            list += " or ";
        list += FormatString("'%s'", ClassName(concrete[i]));
    }
    SetError(error, FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                                 list.c_str(), gameObject.GetName()));
    return false;
}

// Called only for a nonzero code. The order of the tests decides which message wins: an editor
// script with code -4 gets the editor message, but one with code -3 gets the file name message.
// Codes not listed fall through to the last text. Each text holds exactly one %s, which
// CanAddScript fills with the script name.
const char* ScriptValidityMessage(const ScriptComponentSupport::ScriptInfo& info)
{
    if (info.validityCode == -3)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in "
               "the script!";
    if (info.isEditorScript)
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be "
               "outside the 'Editor' folder.";
    if (info.validityCode == -5)
        return "Can't add script behaviour %s. The script can't be an interface!";
    if (info.validityCode == -4)
        return "Can't add script behaviour %s. The script class can't be abstract!";
    if (info.validityCode == -1)
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished "
               "and try again.";
    if (info.validityCode == -6)
        return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
}

/// The script checks of CanAddComponent (class 114 with a script class).
bool CanAddScript(GameObject& gameObject, ScriptClassHandle scriptClass, AddComponentList& addList,
                  AddComponentList& pending, EngineString* error)
{
    ScriptComponentSupport& support = *s_ScriptSupport;
    ScriptComponentSupport::ScriptInfo info;
    const bool hasScript = support.GetScriptInfo(scriptClass, info);
    // A class without script info is not refused here; it goes on to the checks below, and
    // messages then take its name from GetClassName.
    if (hasScript && info.validityCode != 0)
    {
        SetError(error, FormatString(ScriptValidityMessage(info), info.scriptName.c_str()));
        return false;
    }

    // `single` is the type in the class's ancestry that allows one instance only. Existing scripts
    // are compared with that type and not with scriptClass, so two different subclasses of it also
    // exclude each other.
    if (ScriptClassHandle single = support.GetParentTypeDisallowingMultipleInclusion(scriptClass))
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            // Native components give a null script class here, which ClassMatches rejects, so only
            // scripts can block the addition.
            ScriptClassHandle existing = component != nullptr ? support.GetScriptClass(*component) : nullptr;
            if (ClassMatches(existing, single))
            {
                const EngineString recorded = hasScript ? info.recordedClassName : support.GetClassName(scriptClass);
                SetError(error, FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                             recorded.c_str(), gameObject.GetName(), support.GetClassName(single).c_str()));
                return false;
            }
        }
    }

    std::vector<ScriptClassHandle> requiredTypes;
    support.GetRequiredComponents(scriptClass, requiredTypes);
    for (ScriptClassHandle type : requiredTypes)
    {
        // The requesting script is itself in `pending` by now, so a requirement that it meets, or
        // that an earlier requirement brought in, is not added twice.
        if (PendingMatchesType(pending, type) || GameObjectMatchesType(gameObject, type))
            continue;
        int classToAdd = -1;
        ScriptClassHandle scriptToAdd = nullptr;
        // Types in the engine namespace are tried as native components first. If the name is no
        // native component class, classToAdd stays -1 and the type is looked up as a script below.
        if (support.GetNamespace(type) == "OrvelEngine")
        {
            const int nativeClassID = Object::StringToClassID(support.GetClassName(type));
            if (nativeClassID != -1 && Object::IsDerivedFromClassID(nativeClassID, Component::kClassID))
                classToAdd = nativeClassID;
        }
        if (classToAdd == -1)
        {
            ScriptComponentSupport::ScriptInfo requiredInfo;
            // A type that is neither a native component nor a known script is skipped and does not
            // fail the call.
            if (!support.GetScriptInfo(type, requiredInfo))
                continue;
            classToAdd = kMonoBehaviourClassID;
            scriptToAdd = type;
        }
        // The recursion shares both lists, so whatever the requirement itself needs is appended
        // ahead of it. One refusal at any depth refuses the whole request.
        if (!CheckRequiredClassConcrete(gameObject, classToAdd, error) ||
            !CanAddComponent(gameObject, classToAdd, scriptToAdd, addList, pending, error))
            return false;
    }
    // Appended after its requirements, so that they are created first. AddComponent also relies on
    // the requested component being the last entry.
    addList.push_back(AddComponentEntry{kMonoBehaviourClassID, scriptClass});
    return true;
}

/// Steps of immediate component destruction once every refusal has been passed.
void DestroyDetachedOrAttachedComponent(Component& component)
{
    // Copied before any handler runs; after Deactivate or WillBeDestroyed the component may no
    // longer exist, and only the ID can tell.
    const int32_t instanceID = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr)
    {
        // A component without a game object has no list to leave and no active state to end, so it
        // is only told and then deleted, unless its own handler has already deleted it.
        component.WillBeDestroyed();
        if (IsAlive(instanceID))
            DestroySingleObject(&component);
        return;
    }
    if (gameObject->IsActive())
    {
        // Deactivation comes before WillBeDestroyed, and only on an active object, since on an
        // inactive one the component has already been deactivated or was never activated.
        component.Deactivate(2);
        if (!IsAlive(instanceID))
            return;
    }
    component.WillBeDestroyed();
    if (!IsAlive(instanceID))
        return;
    // The handlers may have moved the component; ask its current owner.
    gameObject = component.GetGameObject();
    if (gameObject != nullptr)
    {
        // Taken out of the owner's list before it is deleted, so that the list never points to a
        // deleted component. A missing entry is logged, but the component is deleted all the same.
        const int index = gameObject->GetComponentIndex(&component);
        if (index == -1)
            ErrorString("Component Removing internal failure");
        else
            gameObject->RemoveComponentAtIndex(index);
    }
    DestroySingleObject(&component);
}

/// Undoes an AddComponent call: the components it created, newest first.
void RemoveAddedComponents(const std::vector<int32_t>& added)
{
    // Testing before decrementing lets an unsigned index count down: three entries give 2, 1, 0
    // and an empty list gives none. Dependents were created after their requirements, so newest
    // first removes a dependent before what it needs. Each ID is looked up again because removing
    // one component may destroy another.
    for (size_t i = added.size(); i-- > 0;)
        if (Object* object = InstanceIDMap::Lookup(added[i]))
            DestroyDetachedOrAttachedComponent(*static_cast<Component*>(object));
}

// Tells every reachable object of its coming destruction before anything is deleted, so handlers
// still find the hierarchy whole. `count` adds up objects and component entries; it only sizes a
// reservation later, so handlers that add or remove components afterwards do no harm to it.
void PrepareHierarchy(GameObject& root, int& count)
{
    // Depth first in child order on a stack of instance IDs: a handler of WillBeDestroyed may
    // destroy objects the walk has not reached yet.
    std::vector<int32_t> pending(1, root.GetInstanceID());
    while (!pending.empty())
    {
        const int32_t instanceID = pending.back();
        pending.pop_back();
        Object* object = InstanceIDMap::Lookup(instanceID);
        if (object == nullptr)
            continue;
        GameObject& gameObject = *static_cast<GameObject*>(object);
        // Skipping it also skips its children, which are never pushed. CollectHierarchy leaves out
        // the same kind of branch.
        if (gameObject.IsActivating())
        {
            ErrorStringObject(kCannotDestroyActivatingGameObject, &gameObject);
            continue;
        }
        gameObject.PrepareForDestruction();
        // WillBeDestroyed handlers may have deleted this object, so its components and Transform
        // are read only if it still exists.
        if (!IsAlive(instanceID))
            continue;
        count += 1 + gameObject.GetComponentCount();
        Transform* transform = gameObject.QueryTransform();
        // Pushed in reverse because the stack pops the last one first: children A, B, C go in as
        // C, B, A and come out as A, B, C. Without a Transform the index starts at -1 and the loop
        // does not run.
        for (int i = transform != nullptr ? transform->GetChildCount() - 1 : -1; i >= 0; --i)
            if (Transform* child = transform->GetChild(i))
                if (GameObject* childObject = child->GetGameObject())
                    pending.push_back(childObject->GetInstanceID());
    }
}

/// The hierarchy's components and game objects, children before their parents, each object's
/// components before it. An object on which an activation pass runs stays, with all below it
/// (none of it was prepared), and becomes a root: its parent is destroyed.
void CollectHierarchy(GameObject& root, std::vector<Object*>& out)
{
    auto collect = [&out](GameObject& gameObject) {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                out.push_back(component);
        out.push_back(&gameObject);
    };
    Transform* transform = root.QueryTransform();
    // Handlers may have started an activation pass on the root since the first check. Then nothing
    // is collected, so nothing is deleted, and the root only loses its parent.
    if (root.IsActivating())
    {
        ErrorStringObject(kCannotDestroyActivatingGameObject, &root);
        if (transform != nullptr)
            transform->SetParent(nullptr, Transform::kDisableTransformMessage);
        return;
    }
    if (transform == nullptr)
    {
        collect(root);
        return;
    }
    // Taken out of their parents' lists after the walk: not while it reads those lists.
    std::vector<int32_t> staying;
    // The first callback decides whether a branch is entered; the second collects on the way back
    // up, which puts children before their parents.
    WalkTransformHierarchy(
        *transform,
        [&staying](Transform& node, int depth) {
            GameObject* gameObject = node.GetGameObject();
            // The root is entered without further tests: it was checked above, and the second
            // callback uses `root` itself at depth 0.
            if (depth == 0)
                return true;
            // Refusing nodes without a game object is what allows the second callback to
            // dereference GetGameObject() below the root.
            if (gameObject == nullptr)
                return false;
            if (!gameObject->IsActivating())
                return true;
            // Kept as an ID and looked up after the walk, since detaching one branch may run code
            // that affects another.
            staying.push_back(node.GetInstanceID());
            ErrorStringObject(kCannotDestroyActivatingGameObject, gameObject);
            return false;
        },
        [&root, &collect](Transform& node, int depth) { collect(depth == 0 ? root : *node.GetGameObject()); });
    for (int32_t instanceID : staying)
        if (Object* object = InstanceIDMap::Lookup(instanceID))
            static_cast<Transform*>(object)->SetParent(nullptr, Transform::kDisableTransformMessage);
}

// Looks one level up only. UpdateActivation marks a parent before entering its children and clears
// the mark after they are done, so a marked parent means that a pass may still be reading its
// child list; deleting a child then would change the list under the walk.
bool IsActivationRunningOnParent(GameObject& gameObject)
{
    Transform* transform = gameObject.QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    return parentObject != nullptr && parentObject->IsActivating();
}

// The refusals that depend on the game object apply only to an attached component; a detached one
// goes straight to destruction unless it is a script already being destroyed. `force` skips the
// dependency check and nothing else.
void DestroyComponentChecked(Component& component, bool force)
{
    // Catches a script that destroys itself again from its own destruction handler.
    if (s_ScriptSupport != nullptr && s_ScriptSupport->GetScriptClass(component) != nullptr &&
        s_ScriptSupport->IsDestructionBegun(component))
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    if (GameObject* gameObject = component.GetGameObject())
    {
        if (GetDisableImmediateDestruction())
        {
            ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                              "animation event callbacks or OnValidate. You must use Destroy instead.",
                              &component);
            return;
        }
        // PrepareForDestruction sets this mark before it calls any handler, so a handler that
        // tries to destroy a sibling component ends here; the sibling goes with the game object
        // anyway.
        if (gameObject->IsDestroying())
        {
            ErrorString(kDestroyedMultipleTimes);
            return;
        }
        // EndActivationStep is walking the component list by index at this point, and removing an
        // entry would shift the ones after it.
        if (gameObject->IsActivating())
        {
            ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject);
            return;
        }
        EngineString error;
        // -1 means that no other class takes the component's place.
        if (!force && !CanRemoveComponent(component, -1, &error))
        {
            ErrorStringObject(error.c_str(), &component);
            return;
        }
    }
    DestroyDetachedOrAttachedComponent(component);
}
}

ScriptComponentSupport* GetScriptComponentSupport()
{
    return s_ScriptSupport;
}

void SetScriptComponentSupport(ScriptComponentSupport* support)
{
    s_ScriptSupport = support;
}

// Decides without creating anything. On success the requested class and all it requires, directly
// or not, stand in `addList` in creation order. `pending` holds the classes accepted so far, in
// the order they were asked for. After a refusal both may hold leftovers, so a caller must drop
// them and start the next request with empty lists.
bool CanAddComponent(GameObject& gameObject, int classID, ScriptClassHandle scriptClass, AddComponentList& addList,
                     AddComponentList& pending, EngineString* error)
{
    const char* className = ClassName(classID);
    if (!Object::IsDerivedFromClassID(classID, Component::kClassID))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }
    // Covers components already on the object; those accepted earlier in this same call are not
    // there yet, which is why `pending` is searched next.
    if (Component* existing = gameObject.FindConflictingComponent(classID))
    {
        SetError(error,
                 FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                              className, gameObject.GetName(), existing->GetClassName().c_str()));
        return false;
    }
    // A reference is enough here, because no recursive call happens while it is in use.
    const dynamic_array<int>& conflicts = GetConflictingComponents(classID);
    for (const AddComponentEntry& entry : pending)
        for (int conflict : conflicts)
            if (Object::IsDerivedFromClassID(entry.classID, conflict))
            {
                SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                             className, gameObject.GetName(), ClassName(conflict)));
                return false;
            }
    // Also reached for each required class, so a requirement can be refused by the same limit as a
    // direct request.
    if (!CanAddAnotherComponentOfClass(gameObject, classID))
    {
        SetError(error,
                 FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                              className, gameObject.GetName()));
        return false;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kNotEditableHideFlag) != 0)
    {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and can "
                                     "only be modified through an AssetPostprocessor.",
                                     className, gameObject.GetName()));
        return false;
    }
    RTTI* rtti = Object::ClassIDToRTTI(classID);
    if (rtti != nullptr && rtti->isAbstract)
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type that "
                                     "is derived from '%s' instead.",
                                     className, className));
        return false;
    }

    // Entered before the requirements are examined, which ends circular ones. If A requires B and
    // B requires A, checking A gives pending [A]; checking B gives [A, B], finds A present and
    // appends B; then A is appended, so addList is [B, A].
    pending.push_back(AddComponentEntry{classID, scriptClass});
    // A copy: the recursive checks may add empty rows to the table.
    const dynamic_array<int> required = GetRequiredComponentClasses(classID);
    for (int requiredClassID : required)
    {
        // A derived class satisfies the requirement too when it is pending. The loop condition
        // stops at the first match and skips the search when the object already has the component.
        bool present = gameObject.CountComponentsOfClass(requiredClassID) > 0;
        for (size_t i = 0; !present && i < pending.size(); ++i)
            present = Object::IsDerivedFromClassID(pending[i].classID, requiredClassID);
        if (present)
            continue;
        // Native requirements have no script class. The abstract test comes first because its
        // message can name the derived classes to add, while CanAddComponent would only report the
        // class as abstract.
        if (!CheckRequiredClassConcrete(gameObject, requiredClassID, error) ||
            !CanAddComponent(gameObject, requiredClassID, nullptr, addList, pending, error))
            return false;
    }

    // Without a script class or script support there is nothing more to check. The entry is
    // appended after its requirements, as CanAddScript does for scripts.
    if (classID != kMonoBehaviourClassID || scriptClass == nullptr || s_ScriptSupport == nullptr)
    {
        addList.push_back(AddComponentEntry{classID, scriptClass});
        return true;
    }
    return CanAddScript(gameObject, scriptClass, addList, pending, error);
}

// Creates and attaches one component without any of the CanAddComponent checks, so requirements,
// conflicts and limits must be settled before. A null result means that the object could not be
// produced or that it was destroyed by code run during its setup.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, ScriptClassHandle scriptClass, EngineString* error)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    Component* component = object != nullptr && object->IsDerivedFrom(Component::kClassID) ? static_cast<Component*>(object)
                                                                                            : nullptr;
    if (component == nullptr)
    {
        // The class ID may produce an object that is no component; it belongs to nobody yet, so it
        // is destroyed here.
        if (object != nullptr)
            DestroySingleObject(object);
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.", ClassName(classID)));
        return nullptr;
    }
    // Taken now because binding the script and waking the component can both end its life.
    const int32_t instanceID = component->GetInstanceID();
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (scriptClass != nullptr && s_ScriptSupport != nullptr)
    {
        // The script is bound after the component is attached and before defaults and awake, so
        // both of those steps run with script and game object in place.
        s_ScriptSupport->BindScript(*component, scriptClass);
        if (!IsAlive(instanceID))
            return nullptr;
    }
    component->Reset();
    component->ResetToDefaults();
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return IsAlive(instanceID) ? component : nullptr;
}

// First settles the full list of what must be created, then creates it. A refusal in the first
// phase leaves the game object unchanged; a failure in the second removes the components this call
// has made.
Component* AddComponent(GameObject& gameObject, int classID, ScriptClassHandle scriptClass, EngineString* error)
{
    AddComponentList addList;
    AddComponentList pending;
    if (!CanAddComponent(gameObject, classID, scriptClass, addList, pending, error))
        return nullptr;

    // All or nothing: a component whose requirement could not be added would break the
    // invariants the requirement tables promise, so the whole call is undone.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // IDs and not pointers: waking a later component may destroy an earlier one.
    std::vector<int32_t> added;
    for (size_t i = 0; i < addList.size(); ++i)
    {
        // The requested component is the last entry. For a request A that needs B the list is [B,
        // A]: at i = 0 the created B is only recorded, at i = 1 A is returned.
        const bool isRequested = i + 1 == addList.size();
        EngineString entryError;
        Component* component =
            AddComponentUnchecked(gameObject, addList[i].classID, addList[i].scriptClass, &entryError);
        if (component != nullptr)
        {
            added.push_back(component->GetInstanceID());
            if (isRequested)
                return component;
            continue;
        }
        // A failed requirement is logged here because the caller did not ask for that class. A
        // failure of the requested component is reported only through `error`.
        if (!isRequested)
            ErrorString(entryError.c_str());
        SetError(error, entryError);
        // If the game object was destroyed by a handler, there is no object left to restore and
        // the undo is skipped.
        if (IsAlive(gameObjectID))
            RemoveAddedComponents(added);
        return nullptr;
    }
    // Not reached after a successful check: CanAddComponent returns true only after appending the
    // requested entry, and the loop returns on the last entry whether it succeeds or fails.
    return nullptr;
}

// Native component classes win over scripts of the same name. A name that belongs to a native
// class which is no component is still tried as a script before it is refused.
Component* AddComponentByName(GameObject& gameObject, const char* name, EngineString* error)
{
    // strncmp must not be given a null pointer.
    if (name == nullptr)
        name = "";
    // "OrvelEngine.BoxCollider" becomes "BoxCollider"; a name without the prefix is used as it is.
    if (std::strncmp(name, kEnginePrefix, sizeof(kEnginePrefix) - 1) == 0)
        name += sizeof(kEnginePrefix) - 1;
    const int classID = Object::StringToClassID(name);
    if (classID != -1 && Object::IsDerivedFromClassID(classID, Component::kClassID))
        return AddComponent(gameObject, classID, nullptr, error);
    if (s_ScriptSupport != nullptr)
        if (ScriptClassHandle scriptClass = s_ScriptSupport->FindScriptClassByName(name))
            return AddComponent(gameObject, kMonoBehaviourClassID, scriptClass, error);
    // Two different failures: the class is unknown, or it exists but cannot be attached to a game
    // object.
    if (classID == -1)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

// Refuses when another component on the object would lose something it requires. Native
// requirements are compared by class ID, script requirements by managed type. A replacementClassID
// other than -1 names a class that may take over a script's requirement. The answer holds only for
// the object's present components, so ask again after any change.
bool CanRemoveComponent(Component& component, int replacementClassID, EngineString* error)
{
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    const int classID = component.GetCachedClassID();
    // The Transform carries the object's place in the hierarchy, so it leaves only together with
    // the game object.
    if (classID == Transform::kClassID)
    {
        SetError(error, FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                                     "please call 'Destroy' on the game object instead. Destroying the transform "
                                     "component is not allowed.",
                                     gameObject->GetName()));
        return false;
    }

    // Null for a native component; this later decides how components of the same kind are counted.
    ScriptClassHandle scriptClass = s_ScriptSupport != nullptr ? s_ScriptSupport->GetScriptClass(component) : nullptr;
    ScriptClassHandle componentClass = ScriptingClassOf(component);
    ScriptClassHandle replacementClass = s_ScriptSupport != nullptr && replacementClassID != -1
                                             ? s_ScriptSupport->GetScriptingClassForClassID(replacementClassID)
                                             : nullptr;
    EngineString dependents;
    int sameKindCount = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // The class ID comes from the list entry, so native requirements are checked even where
        // the component pointer is null.
        const int entryClassID = gameObject->GetComponentClassIDAtIndex(i);
        Component* entry = gameObject->GetComponentPtrAtIndex(i);
        bool dependsOnComponent = false;
        const dynamic_array<int>& required = GetRequiredComponentClasses(entryClassID);
        for (int requiredClassID : required)
            dependsOnComponent |= requiredClassID == classID;
        if (dependsOnComponent)
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += ClassName(entryClassID);
        }

        ScriptClassHandle entryScript =
            entry != nullptr && s_ScriptSupport != nullptr ? s_ScriptSupport->GetScriptClass(*entry) : nullptr;
        if (entryScript != nullptr)
        {
            std::vector<ScriptClassHandle> requiredTypes;
            s_ScriptSupport->GetRequiredComponents(entryScript, requiredTypes);
            bool scriptDepends = false;
            for (ScriptClassHandle type : requiredTypes)
            {
                // Only requirements that this component meets can be broken by removing it.
                if (!ClassMatches(componentClass, type))
                    continue;
                bool satisfied = ClassMatches(replacementClass, type);
                // Looks for another component that meets the type. The one being removed will be
                // gone and the dependent cannot count for itself, so both are left out.
                for (int j = 0; !satisfied && j < gameObject->GetComponentCount(); ++j)
                {
                    Component* other = gameObject->GetComponentPtrAtIndex(j);
                    if (other != nullptr && other != &component && other != entry)
                        satisfied = ClassMatches(ScriptingClassOf(*other), type);
                }
                scriptDepends |= !satisfied;
            }
            if (scriptDepends)
            {
                if (!dependents.empty())
                    dependents += ", ";
                dependents += s_ScriptSupport->GetClassName(entryScript);
                dependents += " (Script)";
            }
        }

        // Scripts are counted by script class, because they all share one native class ID and
        // unrelated scripts would otherwise count as the same kind.
        if (scriptClass != nullptr)
            sameKindCount += entryScript == scriptClass ? 1 : 0;
        else
            sameKindCount += entryClassID == classID ? 1 : 0;
    }

    // The count includes the component itself, so 2 means that one of its kind remains. With one A
    // and a B that needs it, the count is 1 and dependents is "B": refused. With a second A the
    // count is 2 and the removal is allowed.
    if (sameKindCount < 2 && !dependents.empty())
    {
        SetError(error, FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                                     dependents.c_str()));
        return false;
    }
    // Clears whatever an earlier failed check left in the caller's string.
    SetError(error, EngineString());
    return true;
}

// Tells each component of the coming destruction; nothing is deleted here. Handlers may change the
// list, so its size is read on each step, and they may destroy this very object, so the loop ends
// without touching a member once the ID no longer resolves.
void GameObject::PrepareForDestruction()
{
    // Set before the first handler, so that a nested attempt to destroy this object or one of its
    // components is refused as a repeated destruction.
    m_IsDestroying = 1;
    const int32_t instanceID = GetInstanceID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = GetComponentPtrAtIndex(int(i)))
            component->WillBeDestroyed();
        if (!IsAlive(instanceID))
            return;
    }
}

// Works in a fixed order: deactivate, tell every component, unlink from the parent, collect,
// delete. The first two run handlers that may destroy the object, so each is followed by a check
// on its ID. The refusals are in DestroyObjectImmediateChecked; a direct caller must make those
// checks itself.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    gameObject.Deactivate(3);
    if (!IsAlive(instanceID))
        return;
    int count = 0;
    PrepareHierarchy(gameObject, count);
    if (!IsAlive(instanceID))
        return;
    // The parent survives, so its child list must let go of this object before the deletion.
    if (Transform* transform = gameObject.QueryTransform())
        transform->RemoveFromParentList();

    std::vector<Object*> collected;
    collected.reserve(size_t(count));
    CollectHierarchy(gameObject, collected);
    // One step under the object lock: a loading thread that resolves an ID never finds a game
    // object whose components are already gone. The persistent manager's lock comes first, so
    // persistent objects leave their files before the lock is taken.
    PersistentManagerInterface* persistentManager = GetPersistentManagerInterface();
    // Filled in the collected order, so each object's components stand before it and children
    // before their parents.
    Object** destroyList = AllocateObjectArray(int(collected.size()));
    for (size_t i = 0; i < collected.size(); ++i)
    {
        if (collected[i]->IsPersistent() && persistentManager != nullptr)
            persistentManager->MakeObjectUnpersistent(collected[i]->GetInstanceID(), 1);
        destroyList[i] = collected[i];
    }
    DeleteObjectArray(destroyList, int(collected.size()));
}

// Game objects are destroyed with their whole hierarchy, components after their own checks, and
// everything else directly. Null is ignored. `force` reaches only the component path; it does not
// lift any refusal for game objects.
void DestroyObjectImmediateChecked(Object* object, bool force)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(GameObject::kClassID))
    {
        GameObject& gameObject = *static_cast<GameObject*>(object);
        if (GetDisableImmediateDestruction())
        {
            ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                              "animation event callbacks or OnValidate. You must use Destroy instead.",
                              object);
            return;
        }
        if (gameObject.IsDestroying())
        {
            ErrorString(kDestroyedMultipleTimes);
            return;
        }
        // The object's own mark protects the pass working on it; the parent's mark protects a pass
        // that may still be walking its children.
        if (gameObject.IsActivating() || IsActivationRunningOnParent(gameObject))
        {
            ErrorStringObject(kCannotDestroyActivatingGameObject, object);
            return;
        }
        DestroyGameObjectHierarchy(gameObject);
        return;
    }
    if (object->IsDerivedFrom(Component::kClassID))
    {
        DestroyComponentChecked(*static_cast<Component*>(object), force);
        return;
    }
    DestroySingleObject(object);
}

// A script component shows its script class, such as "Mover (Script)", since its native class name
// would be the same for every script.
EngineString GetComponentDisplayName(Component& component)
{
    if (s_ScriptSupport != nullptr)
        if (ScriptClassHandle scriptClass = s_ScriptSupport->GetScriptClass(component))
            return s_ScriptSupport->GetClassName(scriptClass) + " (Script)";
    return component.GetClassName();
}

// Gives "name (type)": a BoxCollider on an object called Wall reads "Wall
// (OrvelEngine.BoxCollider)", and a script Mover in namespace Game reads "Wall (Game.Mover)" if
// its name is Wall too. Null gives "null".
EngineString GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    EngineString type;
    ScriptClassHandle scriptClass = nullptr;
    // The derivation test comes before the cast to Component, which is valid only for objects of
    // that class.
    if (object->GetCachedClassID() == kMonoBehaviourClassID && s_ScriptSupport != nullptr &&
        object->IsDerivedFrom(Component::kClassID))
        scriptClass = s_ScriptSupport->GetScriptClass(*static_cast<Component*>(object));
    if (scriptClass != nullptr)
    {
        const EngineString nameSpace = s_ScriptSupport->GetNamespace(scriptClass);
        // A class outside any namespace is shown by its bare name, without a leading dot.
        type = nameSpace.empty() ? s_ScriptSupport->GetClassName(scriptClass)
                                 : nameSpace + "." + s_ScriptSupport->GetClassName(scriptClass);
    }
    else
    {
        type = EngineString(kEnginePrefix) + object->GetClassName();
    }
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}
