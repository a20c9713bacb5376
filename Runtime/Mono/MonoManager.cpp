// Assembly loading, the class-ID vtables and the class lookups of the runtime's manager.
#include "Runtime/Mono/MonoManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingEngineInterface.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStartupWarmUp.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {

const char* const kManagedFolder = "Managed";
const char* const kEngineNamespace = "OrvelEngine";
const char* const kReportSourcePath = "Runtime/Mono/MonoManager";

// The class-ID vtables of the live manager, for CreateManagedWrapperForClassID.
MonoVTable* const* s_ClassIDVTables = nullptr;
// Pointer and count describe storage owned by the manager's vector, so they are set and reset
// together; a count of 0 makes every lookup fail.
size_t s_ClassIDVTableCount = 0;

// Assembly names come from the data file: only plain file names below "Managed" are loaded.
bool IsPlainAssemblyFileName(const EngineString& name)
{
    // Both separators are refused on every platform: "Game.dll" passes, "../Game.dll" and
    // "sub\Game.dll" do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == EngineString::npos &&
           name.find('\\') == EngineString::npos;
}

EngineString RelativeAssemblyPath(const EngineString& name)
{
    return EngineString(kManagedFolder) + "/" + name;
}

}

IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    std::vector<PPtr<MonoScript>> scripts;
    // When reading, the list stays empty here and is filled by the transfer below.
    if (!transfer.IsReading())
        for (int instanceID : m_Scripts)
            scripts.push_back(PPtr<MonoScript>(instanceID));
    transfer.Transfer(scripts, "m_Scripts", 0);
    // Reading and remapping store the references back (the type tree leaves them as they were).
    if (!transfer.IsWriting())
    {
        // Cleared first, so that an ID changed by remapping does not stay beside its replacement.
        m_Scripts.clear();
        for (const PPtr<MonoScript>& script : scripts)
            m_Scripts.insert(script.GetInstanceID());
    }
    // The order of the names matters: a name's index is also its slot in m_ScriptImages.
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames", 0);
}

void RegisterClass_MonoManager()
{
    // The registration below names GlobalGameManager as the base class, so that class has to be
    // known first.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(MonoManager::kClassID, GlobalGameManager::kClassID, "MonoManager", sizeof(MonoManager),
                          CreateObjectOfClass<MonoManager>, false);
}

void AddClassHook_MonoManager()
{
    AddClassRegistrationHook(MonoManager::kClassID, RegisterClass_MonoManager, nullptr, nullptr, nullptr);
}

MonoManager::MonoManager(MemoryLabel label)
    : ScriptingManager(label, this, ORVEL_NEW(ScriptingMethodFactory_Mono, kMemScriptManager)())
{
    m_CommonClasses = CommonScriptingClasses();
}

MonoManager::~MonoManager()
{
    // Only the manager whose table is published withdraws it; the table of another manager stays
    // in use.
    if (s_ClassIDVTables == m_ClassIDVTables.data())
    {
        s_ClassIDVTables = nullptr;
        s_ClassIDVTableCount = 0;
    }
}

void MonoManager::AwakeAfterLoad(AwakeFromLoadMode)
{
    // Without a runtime (tools and tests that only read data files) there is nothing to load.
    if (!IsScriptingRuntimeRunning())
        return;
    ReloadAssembly();
}

int MonoManager::ReloadAssembly()
{
    double startTime = 0.0;
    // Only an engine failure ends the reload here. The class tables are then not built, as there
    // is no engine image to take classes from.
    if (PrepareReload(startTime) == kAssemblyLoadEngineFailed)
        return kAssemblyLoadEngineFailed;
    return FinishReload(startTime);
}

int MonoManager::PrepareReload(double& startTime)
{
    PrintToConsole("Begin MonoManager ReloadAssembly\n");
    // The start-up's helper thread runs managed code only while no other thread does: it ends
    // before the assemblies load and anything of theirs runs.
    FinishScriptingStartupWarmUp();
    GetScriptingEngineInterface().StopPreloadingForReload();
    startTime = GetMonotonicSeconds();
    // This only reports; the reload goes on.
    if (!m_ScriptImages.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");

    // Script instances go first, then the remaining wrappers, and only then the method, type and
    // class caches, so that native objects have let go of the managed side before new images are
    // loaded.
    ReleaseScriptComponentsInExecutionOrder();
    GetScriptingEngineInterface().DetachAllScriptingWrappers();
    ForgetScriptingWrapperFields();

    m_CommonClasses = CommonScriptingClasses();
    m_MethodRegistry->Clear();
    m_TypeRegistry->Clear();
    // The slots must be null, not merely stale: LoadAssemblySet skips an engine slot that is still
    // filled and would keep the old image.
    std::fill(m_ScriptImages.begin(), m_ScriptImages.end(), nullptr);

    ConfigureRuntimeSecurity();

    // The engine assembly is loaded alone, ahead of the script assemblies that FinishReload
    // selects.
    AssemblySelection engineOnly(2);
    engineOnly.Set(kEngineAssemblyIndex);
    const bool failed = LoadAssemblySet(engineOnly);
    CollectScriptingGarbage();
    if (!failed)
        return kAssemblyLoadSucceeded;

    // Undoes what refers to the engine image. With the published count at 0,
    // CreateManagedWrapperForClassID gives null for every class ID instead of reading the emptied
    // vector.
    for (int index = kEngineAssemblyIndex; index <= kEditorAssemblyIndex && size_t(index) < m_ScriptImages.size(); ++index)
        m_ScriptImages[size_t(index)] = nullptr;
    ClearClassIDTable();
    m_ClassIDVTables.clear();
    s_ClassIDVTables = nullptr;
    s_ClassIDVTableCount = 0;
    m_CommonClasses = CommonScriptingClasses();
    return kAssemblyLoadEngineFailed;
}

void MonoManager::ReleaseScriptComponentsInExecutionOrder()
{
    IScriptingEngineInterface& engine = GetScriptingEngineInterface();
    std::vector<int> components;
    engine.FindLiveObjectsDerivedFrom(kMonoBehaviourClassID, components);
    std::vector<std::pair<int, int>> ordered;
    ordered.reserve(components.size());
    // The execution order comes first in the pair and the instance ID breaks ties, so the release
    // order is repeatable: (-100, 40), (0, 12), (0, 30).
    for (int instanceID : components)
        ordered.push_back(std::make_pair(engine.GetScriptExecutionOrder(instanceID), instanceID));
    std::sort(ordered.begin(), ordered.end());
    for (const auto& entry : ordered)
        engine.ReleaseScriptComponentInstance(entry.second);
}

void MonoManager::ConfigureRuntimeSecurity()
{
    InstallPlatformAssemblyCallback();
    GetScriptingEngineInterface().SetSocketSecurityEnabled(false);
}

AssemblySelection MonoManager::SelectAvailableAssemblies() const
{
    AssemblySelection selection(int(m_AssemblyNames.size()));
    // Selected without looking for the file. PrepareReload has already loaded this image, and
    // LoadAssemblySet would null its slot if the bit were not set.
    selection.Set(kEngineAssemblyIndex);
    const EngineString currentDirectory = GetCurrentDirectory();
    for (size_t index = kFirstScriptAssemblyIndex; index < m_AssemblyNames.size(); ++index)
    {
        const EngineString& name = m_AssemblyNames[index];
        if (!IsPlainAssemblyFileName(name))
        {
            ErrorString(FormatString("Script assembly name \"%s\" is not a plain file name; it is not loaded",
                                     name.c_str()).c_str());
            continue;
        }
        // An absent file is left unselected, which gives an empty slot but no failure. Only a
        // selected assembly that does not load makes the reload report one.
        if (IsFileCreated(JoinPath(currentDirectory, RelativeAssemblyPath(name))))
            selection.Set(int(index));
    }
    return selection;
}

bool MonoManager::LoadAssemblySet(const AssemblySelection& selection)
{
    bool failed = false;
    bool engineAttempted = false;
    const EngineString currentDirectory = GetCurrentDirectory();
    for (int index = 0; index < selection.count && size_t(index) < m_AssemblyNames.size(); ++index)
    {
        const size_t slot = size_t(index);
        if (!selection.Test(index))
        {
            // Forgets an image from an earlier load; a slot beyond the end needs no entry, since
            // GetScriptImage gives null there.
            if (slot < m_ScriptImages.size())
                m_ScriptImages[slot] = nullptr;
            continue;
        }
        // Skipped slots in between are filled with null: with 2 images, loading slot 4 grows the
        // vector to 5 and leaves slots 2 and 3 null.
        if (m_ScriptImages.size() < slot + 1)
            m_ScriptImages.resize(slot + 1, nullptr);
        // Keeps the engine image from PrepareReload when FinishReload comes through here, and
        // leaves engineAttempted false, so the exception catcher is not registered a second time.
        if (index <= kEditorAssemblyIndex && m_ScriptImages[slot] != nullptr)
            continue;

        const EngineString& name = m_AssemblyNames[slot];
        const EngineString relativePath = RelativeAssemblyPath(name);
        const EngineString absolutePath = JoinPath(currentDirectory, relativePath);
        // Null means not loaded. The steps below fill the slot on success, and the test at the end
        // of the loop takes a null as failure.
        m_ScriptImages[slot] = nullptr;

        // An assembly already loaded from this path (a second reload) is the one the runtime would
        // give again; opening the file anew would leave the runtime a copy of it that it never frees.
        MonoImage* loaded = IsPlainAssemblyFileName(name) && IsFileCreated(absolutePath)
                                ? mono_image_loaded(absolutePath.c_str())
                                : nullptr;
        if (loaded != nullptr && mono_image_get_assembly(loaded) != nullptr)
        {
            PrintToConsole("Loading %s into Orvel Child Domain\n", absolutePath.c_str());
            m_ScriptImages[slot] = loaded;
        }
        // A length of 0 skips the file read, both for a refused name and for a slot already filled
        // from a loaded image.
        const int64_t length = IsPlainAssemblyFileName(name) && m_ScriptImages[slot] == nullptr ? GetFileLength(absolutePath) : 0;
        // Lengths of 0 or less, or of 2147483647 and above, give no buffer. An unfilled slot then
        // ends in the failure report below.
        void* bytes = length > 0 && length < int64_t(0x7FFFFFFF) ? ORVEL_MALLOC_NULL(kMemFile, size_t(length)) : nullptr;
        if (bytes != nullptr && ReadFileIntoBuffer(absolutePath, bytes, size_t(length)))
        {
            MonoImageOpenStatus status = MONO_IMAGE_OK;
            // The argument 1 makes the runtime copy the data, so the buffer can be freed at the
            // end of this pass. The image is named by its absolute path, the same string
            // mono_image_loaded is asked for on a later reload.
            MonoImage* image = mono_image_open_from_data_with_name(static_cast<char*>(bytes), uint32_t(length), 1,
                                                                   &status, 0, absolutePath.c_str());
            if (status != MONO_IMAGE_OK || image == nullptr)
                PrintToConsole("Failed loading assembly %s\n", relativePath.c_str());
            else
            {
                PrintToConsole("Loading %s into Orvel Child Domain\n", absolutePath.c_str());
                MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, 0);
                if (status != MONO_IMAGE_OK || assembly == nullptr)
                {
                    mono_image_close(image);
                    PrintToConsole("Failed loading assembly '%s'\n", relativePath.c_str());
                }
                else
                {
                    // Drops only the reference from opening; the loaded assembly holds its own.
                    // The slot takes the assembly's image, which need not be the one just opened.
                    mono_image_close(image);
                    m_ScriptImages[slot] = mono_assembly_get_image(assembly);
                }
            }
        }
        // Reached on every path with the buffer still owned here, or null.
        ORVEL_FREE(kMemFile, bytes);

        if (index <= kEditorAssemblyIndex)
            engineAttempted = true;
        if (m_ScriptImages[slot] == nullptr)
        {
            ReportLogMessage(("Loading script assembly \"" + relativePath + "\" failed!").c_str(), 0, kReportSourcePath,
                             __LINE__, kLogModeAssemblyLoadError);
            // The loop goes on, so one bad assembly does not keep the others from loading.
            failed = true;
        }
    }
    if (engineAttempted)
        CallStaticEngineMethod("UnhandledExceptionHandler", "RegisterUECatcher");
    return failed;
}

int MonoManager::FinishReload(double startTime)
{
    // A failed script assembly does not stop the reload: the tables are still built for what did
    // load, and the failure shows only in the return value.
    const bool failed = LoadAssemblySet(SelectAvailableAssemblies());
    BuildClassIDTable();
    InitializeCommonTable();

    IScriptingEngineInterface& engine = GetScriptingEngineInterface();
    std::vector<int> alive;
    engine.FindLiveObjectsDerivedFrom(kMonoBehaviourClassID, alive);
    // Objects still alive are reported but do not change the result.
    if (!alive.empty())
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    alive.clear();
    engine.FindLiveObjectsDerivedFrom(kMonoScriptClassID, alive);
    if (!alive.empty())
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");

    PrintToConsole("- Completed reload, in %6.3f seconds\n", double(float(GetMonotonicSeconds() - startTime)));
    return failed ? kAssemblyLoadScriptFailed : kAssemblyLoadSucceeded;
}

void MonoManager::BuildClassIDTable()
{
    // The base class fills m_ClassIDToClass, which sizes and feeds the vtable table below.
    ScriptingManager::BuildClassIDTable();
    m_ClassIDVTables.assign(m_ClassIDToClass.size(), nullptr);
    // Published after assign, which may move the storage. The loop below writes in place, so the
    // pointer stays valid.
    s_ClassIDVTables = m_ClassIDVTables.data();
    s_ClassIDVTableCount = m_ClassIDVTables.size();
    MonoDomain* domain = mono_domain_get();
    for (size_t classID = 0; classID < m_ClassIDToClass.size(); ++classID)
    {
        // A class ID without a managed class keeps a null vtable and so gets no wrapper.
        if (m_ClassIDToClass[classID] != nullptr)
            m_ClassIDVTables[classID] = mono_class_vtable(domain, m_ClassIDToClass[classID]);
    }
}

void MonoManager::InitializeCommonTable()
{
    FillCommonScriptingClasses(m_CommonClasses, *this);
    ScriptingMethodPtr setProjectFolder = m_CommonClasses.setProjectFolder;
    if (setProjectFolder == nullptr)
        return;
    if (!CheckCurrentThreadAttachedToScripting())
        return;
    const EngineString currentDirectory = GetCurrentDirectory();
    // The folder is passed with a closing slash, "/games/demo" becoming "/games/demo/". An empty
    // directory stays empty, since a lone slash would name the root.
    const EngineString folder = currentDirectory.empty() ? EngineString() : currentDirectory + "/";
    void* arguments[1] = {CreateScriptingStringFromUtf8(folder.c_str())};
    ScriptingExceptionPtr exception = nullptr;
    InvokeRuntimeMethod(setProjectFolder->method, arguments, &exception);
}

int MonoManager::GetAssemblyIndexFromName(const char* assemblyName) const
{
    for (size_t index = 0; index < m_AssemblyNames.size(); ++index)
    {
        // The whole file name must match, extension and case included; the first match wins.
        if (m_AssemblyNames[index] == assemblyName)
            return int(index);
    }
    return -1;
}

int MonoManager::GetAssemblyIndexFromImage(ScriptingImagePtr image) const
{
    auto found = std::find(m_ScriptImages.begin(), m_ScriptImages.end(), image);
    // The null test is needed because slots of assemblies that are not loaded hold null, and the
    // search would find one of them.
    return image != nullptr && found != m_ScriptImages.end() ? int(found - m_ScriptImages.begin()) : -1;
}

ScriptingImagePtr MonoManager::GetScriptImage(int index) const
{
    return index >= 0 && size_t(index) < m_ScriptImages.size() ? m_ScriptImages[size_t(index)] : nullptr;
}

ScriptingImagePtr MonoManager::GetEngineImage() const
{
    return GetScriptImage(kEngineAssemblyIndex);
}

ScriptingClassPtr MonoManager::FindClassInAssembly(const char* className, const char* nameSpace,
                                                   const char* assemblyName) const
{
    MonoImage* image = nullptr;
    const int index = GetAssemblyIndexFromName(assemblyName);
    // A listed assembly that is not loaded gives null; the runtime's own libraries are tried only
    // for names not in the list.
    if (index != -1)
        image = GetScriptImage(index);
    else
    {
        // One of the runtime's own libraries, already loaded: "mscorlib.dll" names "mscorlib".
        EngineString name = assemblyName != nullptr ? assemblyName : "";
        const size_t extension = name.rfind(".dll");
        if (extension != EngineString::npos)
            name.erase(extension);
        MonoAssemblyName* parsed = ParseAssemblyName(name.c_str());
        if (parsed != nullptr)
        {
            // Looks only among assemblies already loaded and loads nothing. The parsed name is
            // needed just for this lookup and is freed right after it.
            MonoAssembly* assembly = mono_assembly_loaded(parsed);
            image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
            FreeAssemblyName(parsed);
        }
    }
    return image != nullptr ? mono_class_from_name(image, nameSpace, className) : nullptr;
}

ScriptingClassPtr MonoManager::FindClassInLoadedAssemblies(const char* className, const char* nameSpace) const
{
    // The core library is searched first, then the images by slot, so for a name found more than
    // once the earliest place wins.
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, className))
        return klass;
    for (MonoImage* image : m_ScriptImages)
    {
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
            return klass;
    }
    return nullptr;
}

ScriptingClassPtr MonoManager::GetEngineClass(const char* className, bool optional) const
{
    MonoImage* image = GetEngineImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, kEngineNamespace, className) : nullptr;
    // The flag only silences the message; a missing class gives null either way.
    if (klass == nullptr && !optional)
        ErrorString(FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!",
                                 className).c_str());
    return klass;
}

ScriptingClassPtr MonoManager::FindClass(const char*, const char* nameSpace, const char* className)
{
    // The first argument is ignored, so the search is not limited to one assembly. The other two
    // swap places in the call.
    return FindClassInLoadedAssemblies(className, nameSpace);
}

MonoManager& GetMonoManager()
{
    // For callers that know a manager exists; where there may be none, FindMonoManager and a null
    // test are needed.
    return *FindMonoManager();
}

MonoManager* FindMonoManager()
{
    // The cast is unchecked and relies on the scripting manager being a MonoManager.
    return static_cast<MonoManager*>(FindScriptingManager());
}

ScriptingRuntimeMethodPtr FindEngineStaticMethod(const char* className, const char* methodName)
{
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return nullptr;
    static const char* const kNamespaces[] = {kEngineNamespace, "OrvelEditor", "OrvelEditorInternal"};
    for (const char* nameSpace : kNamespaces)
    {
        // The first namespace that has the class decides: if the method is missing there, the
        // result is null and later namespaces are not tried. The -1 accepts any number of
        // parameters.
        if (MonoClass* klass = manager->FindClassInLoadedAssemblies(className, nameSpace))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

void PostprocessScriptingStackTrace(const char* stackTrace, EngineString& output)
{
    MonoManager* manager = FindMonoManager();
    ScriptingMethodPtr postprocess = manager != nullptr ? manager->GetCommonClasses().postprocessStacktrace : nullptr;
    // Leaves the output as the caller set it, as does an exception below; a thread not attached to
    // the runtime empties it instead.
    if (postprocess == nullptr)
        return;
    if (!CheckCurrentThreadAttachedToScripting())
    {
        output.clear();
        return;
    }
    // The runtime takes value-type arguments by address, so the flag needs a variable of the
    // managed bool's size, while the string object is passed directly.
    MonoBoolean strip = 1;
    void* arguments[2] = {CreateScriptingStringFromUtf8(stackTrace), &strip};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(postprocess->method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        PrintToConsole("Failed to postprocess stacktrace\n");
        return;
    }
    output = ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(result));
}

ScriptingObjectPtr CreateManagedWrapperForClassID(int classID)
{
    // The negative test comes before the cast, which would turn -1 into a huge index. The count is
    // 0 until a table has been built.
    if (classID < 0 || size_t(classID) >= s_ClassIDVTableCount || s_ClassIDVTables[classID] == nullptr)
        return nullptr;
    // This only allocates the object; no managed constructor runs.
    return mono_object_new_specific(s_ClassIDVTables[classID]);
}
