// The object-model test fixtures and the process set-up every object-model test runs under.
#include "Runtime/Objects/tests/ObjectTestSupport.h"

#include <array>
#include <cstdio>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Transform.h"

namespace {
class ObjectModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
    void TearDown() override { RunRuntimeCleanups(); }
};

// The initializer of this constant runs during static initialization, before the tests start, and
// that is what adds the environment. GoogleTest takes ownership of the object, so it must not be
// deleted here.
const ::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);

// The log callbacks are plain functions with no pointer to a recorder, so what they hear goes into
// these statics. All LogRecorder objects therefore share one set of lists.
std::vector<std::string> s_Reports;
std::vector<std::string> s_ConsoleText;

// Text longer than 11999 characters is cut by vsnprintf, which keeps the last byte of the buffer
// for the terminator.
void RecordReport(LogType, const char* format, va_list args)
{
    char buffer[12000];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    std::string text = buffer;
    // Trailing line breaks go, so that HasReport can compare against the bare message; breaks
    // inside the text stay.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    s_Reports.push_back(text);
}

// Unlike RecordReport, this keeps line breaks, so tests can check the console text exactly.
int RecordConsole(ConsoleType, const char* format, va_list args)
{
    char buffer[12000];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_ConsoleText.push_back(buffer);
    return 0;
}

// Index-based so the helpers stay constant expressions under the sanitizers.
constexpr int FindRowIndex(int classID)
{
    for (int i = 0; i < int(sizeof(kTestClassRows) / sizeof(kTestClassRows[0])); ++i)
        if (kTestClassRows[i].classID == classID)
            return i;
    // This result also ends the walk in RowDerivesFrom: Object's base is -1, and no row has that
    // ID.
    return -1;
}

// Walks up the base IDs, starting with the class itself, so a class counts as derived from itself.
// For 65 and 2 the walk goes 65, 56, 2 and gives true; for 65 and 130 it runs on through 18 and 0
// and gives false.
constexpr bool RowDerivesFrom(int classID, int baseClassID)
{
    for (int i = FindRowIndex(classID); i >= 0; i = FindRowIndex(kTestClassRows[i].baseClassID))
        if (kTestClassRows[i].classID == baseClassID)
            return true;
    return false;
}

// The recorded calls carry the class ID but not the instance, so two objects of one class cannot
// be told apart in the list.
template <int ClassID, class Base>
class StandInObject : public Base {
public:
    explicit StandInObject(MemoryLabel label) : Base(label) {}

    int GetClassID() const override { return ClassID; }
    // Reset is only recorded; AwakeAfterLoad and SetName also pass the call on to the base.
    void Reset() override { StandInClassCalls().push_back("Reset " + std::to_string(ClassID)); }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        StandInClassCalls().push_back("AwakeAfterLoad " + std::to_string(ClassID) + " " + std::to_string(mode));
        Base::AwakeAfterLoad(mode);
    }
    void SetName(const char* name) override
    {
        StandInClassCalls().push_back("SetName " + std::to_string(ClassID) + " " + name);
        Base::SetName(name);
    }
};

template <int ClassID>
using StandInBase = std::conditional_t<
    RowDerivesFrom(ClassID, GlobalGameManager::kClassID), GlobalGameManager,
    std::conditional_t<
        RowDerivesFrom(ClassID, LevelGameManager::kClassID), LevelGameManager,
        std::conditional_t<RowDerivesFrom(ClassID, NamedObject::kClassID), NamedObject,
                           std::conditional_t<RowDerivesFrom(ClassID, Component::kClassID), Component, EditorExtension>>>>;

template <int ClassID>
Object* ProduceStandIn(MemoryLabel label, int)
{
    // The extra parentheses around the type keep the comma between its template arguments from
    // splitting the macro's argument.
    return ORVEL_NEW((StandInObject<ClassID, StandInBase<ClassID>>), label)(label);
}

// The result runs parallel to kTestClassRows, with null for abstract rows. Each class ID becomes a
// template argument here, which is why the table has to be constexpr.
template <size_t... Index>
constexpr std::array<ObjectFactory, sizeof...(Index)> MakeFactories(std::index_sequence<Index...>)
{
    return {{(kTestClassRows[Index].isAbstract ? nullptr : &ProduceStandIn<kTestClassRows[Index].classID>)...}};
}

const auto kFactories = MakeFactories(std::make_index_sequence<sizeof(kTestClassRows) / sizeof(kTestClassRows[0])>());

// As a function-local static the map is built on first use, so it can be filled even from another
// file's static initializers.
std::map<int, void (*)()>& RealClassRegistrations()
{
    static std::map<int, void (*)()> registrations;
    return registrations;
}

// Registers one class, bringing in its base first if that is still absent. The hook order makes
// this necessary: MeshRenderer (23) comes before its base Renderer (25), so handling 23 registers
// 25 on the way.
void RegisterRow(int classID)
{
    switch (classID)
    {
    // The object model's own classes register through their own functions.
    case 0: RegisterClass_Object(); return;
    case 1: RegisterClass_GameObject(); return;
    case 2: RegisterClass_Component(); return;
    case 3: RegisterClass_LevelGameManager(); return;
    case 4: RegisterClass_Transform(); return;
    case 6: RegisterClass_GlobalGameManager(); return;
    case 9: RegisterClass_GameManager(); return;
    case 18: RegisterClass_EditorExtension(); return;
    case 130: RegisterClass_NamedObject(); return;
    default: break;
    }
    // The lookup comes after the switch, so a replacement set for one of the IDs listed there has
    // no effect.
    const auto real = RealClassRegistrations().find(classID);
    if (real != RealClassRegistrations().end())
    {
        // A replacement returns before the base-class step below, so this path does not register
        // the base for it.
        real->second();
        return;
    }
    // The ID must have a row in the table, as the result is used unchecked. The recursion cannot
    // arrive here with -1, because Object, the one row with that base, has already returned from
    // the switch.
    int index = FindRowIndex(classID);
    const TestClassRow* row = &kTestClassRows[index];
    if (!Object::IsClassIDRegistered(row->baseClassID))
        RegisterRow(row->baseClassID);
    ObjectFactory factory = kFactories[size_t(index)];
    // An abstract class gets CreateNothing in place of the null that its slot in kFactories holds.
    Object::RegisterClass(row->classID, row->baseClassID, row->name, 64, row->isAbstract ? CreateNothing : factory,
                          row->isAbstract);
}

// A hook's registration function takes no arguments, so the class ID has to be part of the
// function's type.
template <int ClassID>
void RegisterHookedClass()
{
    RegisterRow(ClassID);
}

template <size_t... Index>
constexpr std::array<ClassRegistrationFunction, sizeof...(Index)> MakeHooks(std::index_sequence<Index...>)
{
    return {{&RegisterHookedClass<kTestHookClassIDs[Index]>...}};
}

const auto kHooks = MakeHooks(std::make_index_sequence<sizeof(kTestHookClassIDs) / sizeof(kTestHookClassIDs[0])>());
}

LogRecorder::LogRecorder()
{
    // The lists outlive each recorder, so what an earlier one left must go before this one starts
    // listening.
    Clear();
    AddLogListener(RecordReport);
    SetConsoleOutputHook(RecordConsole);
}

// The recorded text stays in the statics after this; the next recorder's constructor clears it.
LogRecorder::~LogRecorder()
{
    SetConsoleOutputHook(nullptr);
    ClearLogListeners();
}

const std::vector<std::string>& LogRecorder::Reports() const
{
    return s_Reports;
}

const std::vector<std::string>& LogRecorder::ConsoleText() const
{
    return s_ConsoleText;
}

// Matches a whole report, not a part of one, so the text must be given without a trailing line
// break.
bool LogRecorder::HasReport(const std::string& text) const
{
    for (const std::string& report : s_Reports)
        if (report == text)
            return true;
    return false;
}

void LogRecorder::Clear()
{
    s_Reports.clear();
    s_ConsoleText.clear();
}

// Nothing in these helpers empties the list, so calls pile up from test to test; the reference is
// mutable so that a test can clear it.
std::vector<std::string>& StandInClassCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void ForgetAllClassesForTests()
{
    ResetClassRegistryForTests();
}

// Changes only what RegisterRow will do next time. Classes already registered stay as they are
// until RegisterProgramClassesForTests runs again.
void SetTestClassRegistration(int classID, void (*registerClass)())
{
    if (registerClass != nullptr)
        RealClassRegistrations()[classID] = registerClass;
    else
        RealClassRegistrations().erase(classID);
}

void RegisterProgramClassesForTests()
{
    // Fixtures call this before each test, so the old hooks must go first or they would pile up.
    ResetClassRegistryForTests();
    for (size_t i = 0; i < kHooks.size(); ++i)
    {
        // Class 1 brings the active lists' start-up and the message registry's clean-up.
        if (kTestHookClassIDs[i] == GameObject::kClassID)
            AddClassHook_GameObject();
        else
            AddClassRegistrationHook(kTestHookClassIDs[i], kHooks[i], nullptr, nullptr, nullptr);
    }
    Object::InitializeAllClasses();
}

void DestroyAllRegisteredObjects()
{
    // The pointers are copied out first, because destroying an object takes its entry out of the
    // map that is being walked.
    std::vector<Object*> objects;
    for (InstanceIDMap::const_iterator i = InstanceIDMap::Begin(); i != InstanceIDMap::End(); ++i)
        objects.push_back(i->second);
    for (Object* object : objects)
        DestroySingleObject(object);
}

FakePersistentManager::FakePersistentManager()
{
    SetPersistentManagerInterface(this);
}

// A manager that is local to a test body is gone before the fixture's TearDown, so objects left to
// that point are destroyed with no manager set.
FakePersistentManager::~FakePersistentManager()
{
    SetPersistentManagerInterface(nullptr);
}

// A second list for the same path replaces the first, but IDs already given out keep the class
// they were given with.
void FakePersistentManager::AddFile(const std::string& path, const std::vector<SerializedObjectEntry>& objects)
{
    m_Files[path] = objects;
}

// Gives null for an ID that was never handed out and for a class that cannot be created. The
// persistent bit set here is what later makes destruction call MakeObjectUnpersistent.
Object* FakePersistentManager::Produce(int32_t instanceID, int creationMode)
{
    std::map<int32_t, Identity>::const_iterator identity = m_Identities.find(instanceID);
    if (identity == m_Identities.end())
        return nullptr;
    Object* object = Object::Produce(identity->second.classID, instanceID, kMemBaseObject, creationMode);
    if (object != nullptr)
        object->SetIsPersistent(true);
    return object;
}

Object* FakePersistentManager::ReadObject(int32_t instanceID)
{
    // Recorded before the map lookup, so a request for an object that is already loaded counts
    // too.
    loadRequests.push_back(instanceID);
    if (Object* loaded = InstanceIDMap::Lookup(instanceID))
        return loaded;
    Object* object = Produce(instanceID, kCreateObjectDefault);
    if (object != nullptr)
        object->AwakeAfterLoad(kDidLoadFromDisk);
    return object;
}

Object* FakePersistentManager::LoadObjectOnLoadingThread(int32_t instanceID)
{
    readRequests.push_back(instanceID);
    Object* object = Produce(instanceID, kCreateObjectFromNonMainThread);
    if (object != nullptr)
    {
        object->AwakeAfterLoadThreaded();
        // The creation mode used above leaves the object out of the map. Registering it only after
        // its threaded awake means no other thread can find it by ID before that step is done.
        Object::RegisterInstanceID(object);
    }
    return object;
}

// Answers without creating anything: the ID must have been handed out and its class must be
// registered and concrete.
bool FakePersistentManager::IsObjectAvailable(int32_t instanceID)
{
    std::map<int32_t, Identity>::const_iterator identity = m_Identities.find(instanceID);
    if (identity == m_Identities.end())
        return false;
    RTTI* rtti = Object::ClassIDToRTTI(identity->second.classID);
    return rtti != nullptr && !rtti->isAbstract;
}

// For an unknown ID both outputs are left untouched, so the caller should set them beforehand.
void FakePersistentManager::InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID)
{
    std::map<int32_t, Identity>::const_iterator identity = m_Identities.find(instanceID);
    if (identity == m_Identities.end())
        return;
    *fileID = 0;
    *pathID = identity->second.pathID;
}

int32_t FakePersistentManager::FileIDAndPathIDToInstanceID(int32_t, int32_t)
{
    return 0;
}

void FakePersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode)
{
    // The request is recorded even if no such object is mapped; the mode is kept for tests to
    // check and changes nothing here.
    unpersistRequests.push_back(std::make_pair(instanceID, mode));
    if (Object* object = InstanceIDMap::Lookup(instanceID))
        object->SetIsPersistent(false);
}

// False means an unknown path and leaves the output alone; a known file with no objects gives true
// and an empty list.
bool FakePersistentManager::GetObjectsOfFile(const EngineString& path, dynamic_array<SerializedObjectEntry>& out)
{
    std::map<std::string, std::vector<SerializedObjectEntry>>::const_iterator file = m_Files.find(path);
    if (file == m_Files.end())
        return false;
    out.assign(file->second.begin(), file->second.end());
    return true;
}

// The same path and path ID give the same instance ID each time. New ones count up in twos from 2,
// so the first two pairs get 2 and 4, positive where run-time IDs are negative. A path ID missing
// from the file still gets an ID, with class -1.
int32_t FakePersistentManager::InstanceIDForPathAndLocalID(const EngineString& path, int32_t pathID)
{
    std::pair<std::string, int32_t> key(path, pathID);
    std::map<std::pair<std::string, int32_t>, int32_t>::const_iterator known = m_InstanceIDs.find(key);
    if (known != m_InstanceIDs.end())
        return known->second;
    int classID = -1;
    for (const SerializedObjectEntry& entry : m_Files[path])
        if (entry.pathID == pathID)
            classID = entry.classID;
    int32_t instanceID = m_NextInstanceID;
    m_NextInstanceID += 2;
    m_InstanceIDs[key] = instanceID;
    m_Identities[instanceID] = Identity{path, pathID, classID};
    return instanceID;
}

void FakePersistentManager::ReserveInstanceIDRanges()
{
    ++reserveCalls;
    // Only ever raises the counter: from 6 it goes to 10000, while 10004 stays.
    if (m_NextInstanceID < 10000)
        m_NextInstanceID = 10000;
    AdvanceRunTimeInstanceIDCounter();
}
