// The class table by ID and by name, the derived-class bit table, the registration hooks, and
// the searches over live objects by class.
#include "Runtime/Objects/ClassRegistry.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/InstanceIDMap.h"

namespace {
// Keeps one RTTI record per class, fed by hooks stored under their class ID. InitializeAllClasses
// walks the hooks, whose functions call RegisterClass, then flattens the base chains into a bit
// matrix with one row per class. The object searches filter the instance ID map by class and hand
// out IDs or pointers. The tables are file-level pointers made on demand, and the matrix has to be
// built after registering, as RegisterClass does not touch it. Anything derived from the table can
// compare the revision, which grows on each build and each clear.
struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Map nodes do not move when others are added, so RTTI::base pointers and the name keys stay good
// until the tables are destroyed.
typedef std::map<int, RTTI> ClassByID;
// Keys point into the names held by the RTTI records.
typedef std::map<const char*, int, CStringLess> ClassIDByName;
typedef dynamic_array<ClassRegistrationHook> HookTable;

ClassByID* s_ClassByID;
ClassIDByName* s_ClassIDByName;
HookTable* s_Hooks;
dynamic_array<uint32_t>* s_DerivedClassWords;
dynamic_array<uint32_t>* s_RegisteredClassWords;
uint32_t s_ClassTableRevision;

void CreateClassTables()
{
    if (s_ClassByID == nullptr)
        s_ClassByID = ORVEL_NEW(ClassByID, kMemBaseObject)();
    if (s_ClassIDByName == nullptr)
        s_ClassIDByName = ORVEL_NEW(ClassIDByName, kMemBaseObject)();
}

void DestroyClassTables()
{
    // The name map goes first because its keys point into names owned by the RTTI records.
    ORVEL_DELETE(s_ClassIDByName, kMemBaseObject);
    ORVEL_DELETE(s_ClassByID, kMemBaseObject);
    ORVEL_DELETE(s_DerivedClassWords, kMemBaseObject);
    ORVEL_DELETE(s_RegisteredClassWords, kMemBaseObject);
    Object::ClearDerivedClassTable();
    s_ClassIDByName = nullptr;
    s_ClassByID = nullptr;
    s_DerivedClassWords = nullptr;
    s_RegisteredClassWords = nullptr;
}

bool IsClassIDInRange(int classID)
{
    return classID >= 0 && classID < kClassCount;
}

void SetBit(dynamic_array<uint32_t>& words, uint32_t bit)
{
    // Bit 70, for example, is bit 6 of word 2: 70 >> 5 is 2 and 70 & 31 is 6.
    words[bit >> 5] |= 1u << (bit & 31);
}

// Visits entries in ascending class ID, empty ones too, so visitors test for null. A hook added
// during the walk is reached if its ID is above the current one; at or below it, this walk misses
// it.
template <class Visit>
void WalkHooks(Visit visit)
{
    // The bounds are read again after every call: a hook may add further hooks.
    // The entry is copied: a hook that adds hooks may move the table.
    for (size_t i = 0; s_Hooks != nullptr && i < s_Hooks->size(); ++i)
    {
        ClassRegistrationHook hook = (*s_Hooks)[i];
        visit(hook);
    }
}

// Passes on live objects of the class or of one derived from it, in the map's own order. Iterators
// are held across the calls, so collect must not create or destroy objects.
template <class Collect>
int CollectDerivedObjects(int classID, Collect collect)
{
    // Walking the table costs its buckets, not its entries: an emptied map (the searches of the
    // class clean-ups after every object is gone) is not walked at all.
    if (InstanceIDMap::Size() == 0)
        return 0;
    // Each entry's class is read from its object: a cache miss per object, one after another. The
    // object some entries ahead is asked for while the current one is judged (a prefetch of a
    // null entry is harmless).
    const InstanceIDMap::const_iterator end = InstanceIDMap::End();
    InstanceIDMap::const_iterator ahead = InstanceIDMap::Begin();
    for (int n = 0; n < InstanceIDMap::kLookAhead && ahead != end; ++n)
        ++ahead;
    int count = 0;
    for (InstanceIDMap::const_iterator i = InstanceIDMap::Begin(); i != end; ++i)
    {
        if (ahead != end)
        {
            __builtin_prefetch(ahead->second);
            ++ahead;
        }
        Object* object = i->second;
        if (object != nullptr && Object::IsDerivedFromClassID(object->GetCachedClassID(), classID))
        {
            collect(object);
            ++count;
        }
    }
    return count;
}
}

ORVEL_RUNTIME_CALLBACKS(ClassTables, CreateClassTables, DestroyClassTables, 0);

Object* CreateNothing(MemoryLabel, int)
{
    return nullptr;
}

// No class can have ID -1, so the base comes out null and ends the chain of bases. Repeated calls
// change nothing, as RegisterClass ignores an ID it knows.
void RegisterClass_Object()
{
    Object::RegisterClass(kObjectClassID, -1, "Object", sizeof(Object), nullptr, true);
}

// The first registration of an ID wins; later ones return silently. The base must be registered
// before, because it is looked up once, here, and a missing one leaves a null base.
void Object::RegisterClass(int classID, int baseClassID, const char* name, int objectSize, ObjectFactory factory,
                           bool isAbstract)
{
    if (!IsClassIDInRange(classID))
    {
        ErrorString(FormatString("ClassID %d of class %s is outside 0..%d and can not be registered", classID, name,
                                 kClassCount - 1)
                        .c_str());
        return;
    }
    CreateClassTables();
    if (s_ClassByID->count(classID) != 0)
        return;
    RTTI& rtti = (*s_ClassByID)[classID];
    rtti.base = ClassIDToRTTI(baseClassID);
    rtti.factory = factory;
    rtti.classID = classID;
    rtti.className = name;
    rtti.size = objectSize;
    rtti.isAbstract = isAbstract;
    // Has to follow the className assignment: the key is that string's own buffer, so the name may
    // not change afterwards.
    s_ClassIDByName->insert(ClassIDByName::value_type(rtti.className.c_str(), classID));
}

RTTI* Object::ClassIDToRTTI(int classID)
{
    if (s_ClassByID == nullptr)
        return nullptr;
    ClassByID::iterator found = s_ClassByID->find(classID);
    return found == s_ClassByID->end() ? nullptr : &found->second;
}

// Returns a reference, so an unknown ID gets a static string that outlives the call;
// Component::GetName passes on a pointer into the result.
const EngineString& Object::ClassIDToString(int classID)
{
    static const EngineString kNoName;
    RTTI* rtti = ClassIDToRTTI(classID);
    return rtti == nullptr ? kNoName : rtti->className;
}

int Object::StringToClassID(const char* name)
{
    // Failure is -1 because 0 lies within the valid ID range.
    if (s_ClassIDByName == nullptr || name == nullptr)
        return -1;
    ClassIDByName::iterator found = s_ClassIDByName->find(name);
    return found == s_ClassIDByName->end() ? -1 : found->second;
}

int Object::StringToClassID(const EngineString& name)
{
    return StringToClassID(name.c_str());
}

int Object::GetSuperClassID(int classID)
{
    RTTI* rtti = ClassIDToRTTI(classID);
    return rtti == nullptr || rtti->base == nullptr ? 0 : rtti->base->classID;
}

bool Object::IsClassIDRegistered(int classID)
{
    return ClassIDToRTTI(classID) != nullptr;
}

// Ascending ID need not put bases first, so a registration function registers its own base when
// absent. The matrix comes last to cover the classes the walk added.
void Object::InitializeAllClasses()
{
    WalkHooks([](const ClassRegistrationHook& hook) {
        if (hook.registerClass != nullptr)
            hook.registerClass();
    });
    BuildDerivedClassTable();
}

// Sets, for each registered class, the bits of the class itself and of all its bases. If the count
// were 1000, class 8 with base 2 would set bits 8008 and 8002, the latter being bit 2 of word 250.
void Object::BuildDerivedClassTable()
{
    const uint32_t count = kClassCount;
    if (s_DerivedClassWords == nullptr)
        s_DerivedClassWords = ORVEL_NEW(dynamic_array<uint32_t>, kMemBaseObject)(kMemBaseObject);
    if (s_RegisteredClassWords == nullptr)
        s_RegisteredClassWords = ORVEL_NEW(dynamic_array<uint32_t>, kMemBaseObject)(kMemBaseObject);
    // Emptied first so that the resize zeroes every word; otherwise bits of an earlier build could
    // survive.
    s_DerivedClassWords->clear();
    // Rounds up to whole words: a count of 100 would need 10000 bits, hence 313 words.
    s_DerivedClassWords->resize_initialized((count * count + 31) / 32, 0);
    s_RegisteredClassWords->clear();
    s_RegisteredClassWords->resize_initialized((count + 31) / 32, 0);

    for (uint32_t derived = 0; derived < count; ++derived)
    {
        RTTI* derivedRTTI = ClassIDToRTTI(int(derived));
        if (derivedRTTI == nullptr)
            continue;
        SetBit(*s_RegisteredClassWords, derived);
        for (RTTI* base = derivedRTTI; base != nullptr; base = base->base)
            SetBit(*s_DerivedClassWords, uint32_t(base->classID) + count * derived);
    }
    // Taken after the resize, which may move the storage.
    ms_DerivedClassBits = s_DerivedClassWords->data();
    ms_DerivedClassCount = count;
    ++s_ClassTableRevision;
}

uint32_t Object::GetClassTableRevision()
{
    return s_ClassTableRevision;
}

// Appends in ascending class ID, the order of the map. Needs the derived-class table to be built.
void Object::FindDerivedClasses(int baseClassID, dynamic_array<int>& out, bool onlyConcrete)
{
    if (s_ClassByID == nullptr)
        return;
    for (ClassByID::const_iterator i = s_ClassByID->begin(); i != s_ClassByID->end(); ++i)
        if (IsDerivedFromClassID(i->first, baseClassID) && !(onlyConcrete && i->second.isAbstract))
            out.push_back(i->first);
}

// Appends to out without clearing it and returns how many objects were found; a null out just
// counts.
int Object::FindAllDerivedObjects(int classID, dynamic_array<int32_t>* out, bool sorted)
{
    int count = CollectDerivedObjects(classID, [out](Object* object) {
        if (out != nullptr)
            out->push_back(object->GetInstanceID());
    });
    // Sorts the new tail alone: with 5 entries present and 3 found, positions 5 to 7 are ordered.
    if (out != nullptr && sorted && count > 0)
        std::sort(out->end() - count, out->end());
    return count;
}

int Object::FindObjectsOfClass(int classID, dynamic_array<Object*>* out, bool sorted)
{
    int count = CollectDerivedObjects(classID, [out](Object* object) {
        if (out != nullptr)
            out->push_back(object);
    });
    if (out != nullptr && sorted && count > 0)
        std::sort(out->end() - count, out->end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return count;
}

void AddClassRegistrationHook(int classID, ClassRegistrationFunction registerClass, ClassRegistrationFunction initialize,
                              ClassRegistrationFunction postInitialize, ClassRegistrationFunction cleanup)
{
    if (!IsClassIDInRange(classID))
    {
        ErrorString(FormatString("ClassID %d is outside 0..%d and can not be registered", classID, kClassCount - 1).c_str());
        return;
    }
    if (s_Hooks == nullptr)
        s_Hooks = ORVEL_NEW(HookTable, kMemPermanent)(kMemPermanent);
    // A first hook for ID 4 makes five entries, 0 to 3 empty. Growing may move the table, so the
    // reference below is taken afterwards.
    if (s_Hooks->size() < size_t(classID) + 1)
        s_Hooks->resize_initialized(size_t(classID) + 1, ClassRegistrationHook{nullptr, nullptr, nullptr, nullptr});
    ClassRegistrationHook& hook = (*s_Hooks)[classID];
    if (hook.registerClass != nullptr || hook.initialize != nullptr || hook.postInitialize != nullptr ||
        hook.cleanup != nullptr)
        ErrorString(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID).c_str());
    hook = ClassRegistrationHook{registerClass, initialize, postInitialize, cleanup};
}

void CallInitializeClassHooks()
{
    WalkHooks([](const ClassRegistrationHook& hook) {
        if (hook.initialize != nullptr)
            hook.initialize();
    });
}

void CallPostInitializeClassHooks()
{
    WalkHooks([](const ClassRegistrationHook& hook) {
        if (hook.postInitialize != nullptr)
            hook.postInitialize();
    });
}

// Runs in the same ascending order as initialising, not in reverse. A second call finds no table
// and does nothing.
void CallClassCleanupHooks()
{
    if (s_Hooks == nullptr)
        return;
    WalkHooks([](const ClassRegistrationHook& hook) {
        if (hook.cleanup != nullptr)
            hook.cleanup();
    });
    ORVEL_DELETE(s_Hooks, kMemPermanent);
    s_Hooks = nullptr;
}

int GetClassRegistrationHookCount()
{
    return s_Hooks == nullptr ? 0 : int(s_Hooks->size());
}

void ResetClassRegistryForTests()
{
    // Frees the hooks without calling their clean-up functions.
    ORVEL_DELETE(s_Hooks, kMemPermanent);
    s_Hooks = nullptr;
    DestroyClassTables();
    CreateClassTables();
}

void Object::ClearDerivedClassTable()
{
    ms_DerivedClassBits = nullptr;
    ms_DerivedClassCount = 0;
    ++s_ClassTableRevision;
}
