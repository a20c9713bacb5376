// The requirement, conflict and multiple-allowed tables of component classes. Rows name classes;
// a row whose class is not registered in this program has no effect.
#include "Runtime/Objects/ComponentRequirement.h"

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/GameObject.h"

namespace {
// Turns rows of class names into lists keyed by class ID and answers from them which components
// need, exclude or may repeat each other. Each query goes through Tables(), which creates and
// fills the tables when they are absent or older than the class table. Rows for requirements and
// conflicts are spread to derived classes while building, so a query is one lookup by exact ID.
// FindConflictingComponent and CanAddAnotherComponentOfClass apply the lists to the components a
// game object already has.
typedef std::map<int, dynamic_array<int>> ClassListTable;

struct ComponentRequirementTables {
    ClassListTable required;
    ClassListTable conflicting;
    std::set<int> multipleAllowed;
    bool built = false;
    /// The class table's revision the tables were built from.
    uint32_t classTableRevision = 0;
};

ComponentRequirementTables* s_Tables = nullptr;

// Keeps the list ascending and free of duplicates: 4 put into {2, 7} gives {2, 4, 7}, and a second
// 4 changes nothing.
void InsertSorted(dynamic_array<int>& list, int classID)
{
    int* position = std::lower_bound(list.begin(), list.end(), classID);
    if (position != list.end() && *position == classID)
        return;
    list.insert(position, classID);
}

/// Inserts B into the lists of A and of every registered class derived from A.
void InsertForClassAndDerived(ClassListTable& table, int classA, int classB)
{
    dynamic_array<int> derived(kMemDynamicArray);
    // Abstract classes are included (false), since the lists may be asked for any ID. The class A
    // itself is among the results.
    Object::FindDerivedClasses(classA, derived, false);
    for (int classID : derived)
        InsertSorted(table[classID], classB);
}

void RegisterRequirement(const char* nameA, const char* nameB)
{
    const int classA = Object::StringToClassID(nameA);
    const int classB = Object::StringToClassID(nameB);
    // StringToClassID gives -1 for a name that is not registered, and one such name drops the
    // whole row.
    if (classA == -1 || classB == -1)
        return;
    InsertForClassAndDerived(s_Tables->required, classA, classB);
}

void RegisterConflict(const char* nameA, const char* nameB)
{
    const int classA = Object::StringToClassID(nameA);
    const int classB = Object::StringToClassID(nameB);
    if (classA == -1 || classB == -1)
        return;
    InsertForClassAndDerived(s_Tables->conflicting, classA, classB);
}

// Marks this exact class only. Unlike the other two tables nothing is passed to derived classes,
// so each repeatable class needs its own row.
void RegisterMultipleAllowed(const char* name)
{
    const int classID = Object::StringToClassID(name);
    if (classID != -1)
        s_Tables->multipleAllowed.insert(classID);
}

const char* const kRequiresTransform[] = {
    "Renderer",       "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter", "WorldParticleCollider",
    "ParticleSystem", "ParticleSystemRenderer", "Camera", "Light", "SpriteRenderer", "Rigidbody",
    "Rigidbody2D",    "Collider2D", "Joint2D", "GUIElement", "AudioSource", "AudioListener", "AudioReverbZone",
    "TextMesh",       "Collider",   "Halo",   "Cloth"};
const char* const kAudioFilters[] = {"AudioLowPassFilter", "AudioEchoFilter",   "AudioDistortionFilter",
                                     "AudioReverbFilter",  "AudioHighPassFilter", "AudioChorusFilter"};
const char* const k3DPhysics[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
const char* const k2DPhysics[] = {"Rigidbody2D", "Collider2D", "Joint2D"};
const char* const kMultipleAllowed[] = {
    "SpringJoint2D",   "DistanceJoint2D", "HingeJoint2D",    "SliderJoint2D",     "WheelJoint2D",   "HingeJoint",
    "FixedJoint",      "CharacterJoint",  "ConfigurableJoint", "SpringJoint",     "AudioSource",    "OffMeshLink",
    "Skybox",          "MonoBehaviour",   "NetworkView",     "BoxCollider",       "SphereCollider", "CapsuleCollider",
    "MeshCollider",    "CircleCollider2D", "BoxCollider2D",  "EdgeCollider2D",    "PolygonCollider2D"};

// Writes through s_Tables directly and not through Tables(), so the tables must exist already.
// Clearing first keeps rows of an earlier class table from remaining.
void BuildComponentRequirementTables()
{
    s_Tables->built = true;
    s_Tables->classTableRevision = Object::GetClassTableRevision();
    s_Tables->required.clear();
    s_Tables->conflicting.clear();
    s_Tables->multipleAllowed.clear();

    // A class may get the same entry from its own row and from the row of a base; InsertSorted
    // keeps one.
    for (const char* name : kRequiresTransform)
        RegisterRequirement(name, "Transform");
    RegisterRequirement("Joint2D", "Rigidbody2D");
    for (const char* name : kAudioFilters)
        RegisterRequirement(name, "AudioBehaviour");
    RegisterRequirement("TextMesh", "MeshRenderer");
    RegisterRequirement("Joint", "Rigidbody");
    RegisterRequirement("ConstantForce", "Rigidbody");
    RegisterRequirement("FlareLayer", "Camera");
    RegisterRequirement("GUILayer", "Camera");
    RegisterRequirement("Canvas", "RectTransform");
    RegisterRequirement("ClothRenderer", "InteractiveCloth");
    RegisterRequirement("SkinnedCloth", "SkinnedMeshRenderer");

    // Conflicts are stored one way, and a check reads just the list of the class being added. Each
    // pair is therefore registered in both directions, or the answer would depend on which
    // component came first.
    RegisterConflict("MeshFilter", "SpriteRenderer");
    RegisterConflict("MeshRenderer", "SpriteRenderer");
    RegisterConflict("SpriteRenderer", "MeshFilter");
    RegisterConflict("SpriteRenderer", "MeshRenderer");
    // Four 3D names by three 2D names give twelve rows; the loop after this one adds the twelve
    // mirrored rows.
    for (const char* physics3D : k3DPhysics)
        for (const char* physics2D : k2DPhysics)
            RegisterConflict(physics3D, physics2D);
    for (const char* physics2D : k2DPhysics)
        for (const char* physics3D : k3DPhysics)
            RegisterConflict(physics2D, physics3D);

    for (const char* name : kMultipleAllowed)
        RegisterMultipleAllowed(name);
}

ComponentRequirementTables& Tables()
{
    // Used before start-up ran (tests, tools): the tables come into being on first use.
    if (s_Tables == nullptr)
        CreateComponentRequirementTables();
    // Built again once the class table changed (classes registered later, or another table).
    if (!s_Tables->built || s_Tables->classTableRevision != Object::GetClassTableRevision())
        BuildComponentRequirementTables();
    return *s_Tables;
}

ORVEL_RUNTIME_CALLBACKS(ComponentRequirementTables, CreateComponentRequirementTables,
                        DestroyComponentRequirementTables, 0);
}

// Called by the start-up callback and by Tables(), whichever comes first; the later call keeps the
// existing tables. They stay empty until the first query builds them.
void CreateComponentRequirementTables()
{
    if (s_Tables == nullptr)
        s_Tables = ORVEL_NEW(ComponentRequirementTables, kMemBaseObject)();
}

void DestroyComponentRequirementTables()
{
    ORVEL_DELETE(s_Tables, kMemBaseObject);
    // Null lets a later query create the tables anew.
    s_Tables = nullptr;
}

// The reference points into the table, so it must not be kept across a change of the class table:
// the next query would rebuild and clear the lists.
const dynamic_array<int>& GetRequiredComponentClasses(int classID)
{
    ClassListTable& table = Tables().required;
    ClassListTable::iterator found = table.find(classID);
    // A class without rows gets an empty list stored, so that there is something lasting to refer
    // to.
    if (found == table.end())
        found = table.emplace(classID, dynamic_array<int>(kMemDynamicArray)).first;
    return found->second;
}

const dynamic_array<int>& GetConflictingComponents(int classID)
{
    ClassListTable& table = Tables().conflicting;
    ClassListTable::iterator found = table.find(classID);
    if (found == table.end())
        found = table.emplace(classID, dynamic_array<int>(kMemDynamicArray)).first;
    return found->second;
}

bool IsMultipleComponentAllowed(int classID)
{
    return Tables().multipleAllowed.count(classID) != 0;
}

// Returns the first match in component order. The class ID held in each entry is compared, so a
// component is fetched only once it is known to conflict.
Component* GameObject::FindConflictingComponent(int classID)
{
    const dynamic_array<int>& conflicts = GetConflictingComponents(classID);
    if (conflicts.empty())
        return nullptr;
    for (size_t i = 0; i < m_Component.size(); ++i)
        for (int conflict : conflicts)
            if (Object::IsDerivedFromClassID(m_Component[i].classID, conflict))
                return GetComponentPtrAtIndex(int(i));
    return nullptr;
}

// A second Rigidbody fails at the first test, as its name is not among the repeatable ones. A
// second BoxCollider passes that test but is still refused beside a Rigidbody2D. Missing required
// classes are not looked at here.
bool CanAddAnotherComponentOfClass(GameObject& gameObject, int classID)
{
    if (gameObject.CountComponentsOfClass(classID) > 0 && !IsMultipleComponentAllowed(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}
