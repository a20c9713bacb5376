// File slots opened on demand, object identity, file-relative references and the writing of files.
#include "Runtime/Serialization/PersistentManager.h"

#include <algorithm>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialization/DataFolderPath.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Serialization/SerializedFileFormat.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Objects/TransferUtility.h"

namespace {

const size_t kFileCacheBlockSize = 7168;
const int kRecordPoolBubbleSize = 16384;
const int32_t kLowestReservedInstanceID = 10000;

PersistentManager* s_PersistentManager;

bool IsBuiltinResourcesPath(const EngineString& path)
{
    static const char* const kBuiltinPaths[] = {"library/orvel default resources", "library/orvel_web_old",
                                                 "library/orvel editor resources"};
    for (const char* builtin : kBuiltinPaths)
        if (CompareCaseInsensitive(path.c_str(), builtin) == 0)
            return true;
    return false;
}

} // namespace

void LoadProgress::Advance(float count)
{
    done = done + count < total ? done + count : total;
    if (out)
        *out = total == 0.0f ? 1.0f : done * scale / total;
}

bool PathLessIgnoringCase::operator()(const EngineString& a, const EngineString& b) const
{
    return CompareCaseInsensitive(a, b) < 0;
}

PersistentManager::PersistentManager(int cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount),
      m_ActiveFilesThread(ThreadID()),
      m_IntegrationAllowed(false),
      m_RecordPool("Remapper pool", kRecordPoolBubbleSize, kMemSerialization),
      m_IndexPool("RemapperMap pool", kRecordPoolBubbleSize, kMemSerialization),
      m_ActivationQueue(ActivationQueue::allocator_type(m_RecordPool)),
      m_ActivationIndex(std::less<int32_t>(), ActivationIndex::allocator_type(m_IndexPool))
{
    RegisterBuiltinTypeAliases();
    m_PreviousManager = s_PersistentManager;
    m_PreviousInterface = GetPersistentManagerInterface();
    s_PersistentManager = this;
    SetPersistentManagerInterface(this);
}

PersistentManager::~PersistentManager()
{
    for (size_t i = 0; i < m_Files.size(); ++i)
        CloseFile(int(i));
    ClearNameAliases();
    if (GetPersistentManagerInterface() == this)
        SetPersistentManagerInterface(m_PreviousInterface);
    if (s_PersistentManager == this)
        s_PersistentManager = m_PreviousManager;
}

void PersistentManager::AddFileSlot()
{
    m_Files.push_back(nullptr);
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

EngineString PersistentManager::ResolvePath(const EngineString& path) const
{
    std::map<EngineString, EngineString, PathLessIgnoringCase>::const_iterator remap = m_PathRemaps.find(path);
    if (remap != m_PathRemaps.end())
        return remap->second;
    return MakeAbsolutePath(path);
}

bool PersistentManager::IsReferredToByOpenedFile(const EngineString& path) const
{
    return m_ReferredToPaths.count(path) != 0;
}

SerializedFile* PersistentManager::OpenFileOfIndex(int fileIndex)
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_Files.size())
        return nullptr;
    if (m_Files[fileIndex] != nullptr)
        return m_Files[fileIndex];
    const EngineString path = PathOfFileIndex(fileIndex);
    if (path.empty())
        return nullptr;
    const EngineString resolved = ResolvePath(path);
    if (!IsFileCreated(resolved))
        return nullptr;
    const bool builtin = IsBuiltinResourcesPath(path);

    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    for (int image = 0; image < kResourceImageCount; ++image)
    {
        const EngineString imagePath = ResourceImagePath(resolved, image);
        if (IsFileCreated(imagePath))
            images[image] = ORVEL_NEW(ResourceImage, kMemResource)(imagePath, image == kStreamingResourceImage);
    }
    SerializedFile* file = ORVEL_NEW(SerializedFile, kMemSerialization)();
    if (file == nullptr)
    {
        for (ResourceImage* image : images)
            ORVEL_DELETE(image, kMemResource);
        return nullptr;
    }
    if (!file->OpenFromFile(resolved, images, kFileCacheBlockSize, size_t(m_CacheBlockCount),
                            builtin ? uint32_t(kSerializedFileBuiltinResources) : 0u, 0))
    {
        ORVEL_DELETE(file, kMemSerialization);
        return nullptr;
    }
    m_Files[fileIndex] = file;
    SetupReferenceTables(fileIndex);
    return file;
}

void PersistentManager::ReportUnopenedFile(int fileIndex)
{
    // The built-in resources files have a message of their own (BuiltinResourceManager).
    const EngineString path = PathOfFileIndex(fileIndex);
    if (path.empty() || IsBuiltinResourcesPath(path) || !m_ReportedUnopenedPaths.insert(path).second)
        return;
    ErrorString(FormatString("The file '%s' is missing or can not be read: the references to its objects stay empty",
                             path.c_str()).c_str());
}

bool PersistentManager::IsExternalAllowed(const EngineString& pathName) const
{
    return IsPathInsideDataFolder(pathName) || m_PathRemaps.count(pathName) != 0;
}

void PersistentManager::SetupReferenceTables(int fileIndex)
{
    SerializedFile& file = *m_Files[fileIndex];
    // Indices of the external files are made first: they may grow the slot tables.
    std::vector<int> globalIndices;
    globalIndices.reserve(file.GetExternalCount());
    for (size_t i = 0; i < file.GetExternalCount(); ++i)
    {
        // A name from the file is opened only inside the data folder or through a path remap:
        // any other name is refused, and references through it read as null.
        const SerializedFileIdentifier& external = file.GetExternal(i);
        m_ReferredToPaths.insert(external.pathName);
        if (!IsExternalAllowed(external.pathName))
        {
            ErrorString(FormatString("The file '%s' refers to the file '%s', which lies outside the data folder: its "
                                     "references load as null.",
                                     PathOfFileIndex(fileIndex).c_str(), external.pathName.c_str())
                            .c_str());
            globalIndices.push_back(-1);
            continue;
        }
        globalIndices.push_back(FileIndexOfIdentifier(external, true));
    }
    FileIDMap& globalToLocal = m_GlobalToLocal[fileIndex];
    FileIDMap& localToGlobal = m_LocalToGlobal[fileIndex];
    globalToLocal.clear();
    localToGlobal.clear();
    for (size_t i = 0; i < globalIndices.size(); ++i)
    {
        if (globalIndices[i] < 0)
            continue;
        globalToLocal[globalIndices[i]] = int(i) + 1;
        localToGlobal[int(i) + 1] = globalIndices[i];
    }
    globalToLocal[fileIndex] = 0;
    localToGlobal[0] = fileIndex;
}

void PersistentManager::CloseFile(int fileIndex)
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_Files.size())
        return;
    ORVEL_DELETE(m_Files[fileIndex], kMemSerialization);
    m_Files[fileIndex] = nullptr;
    m_GlobalToLocal[fileIndex].clear();
    m_LocalToGlobal[fileIndex].clear();
}

SerializedFile* PersistentManager::GetSerializedFile(const EngineString& path)
{
    return OpenFileOfIndex(FileIndexOfPath(path, true));
}

bool PersistentManager::IsFileOpen(const EngineString& path)
{
    MutexLocker lock(m_ManagerLock);
    const int fileIndex = FileIndexOfPath(path, false);
    return fileIndex >= 0 && m_Files[fileIndex] != nullptr;
}

void PersistentManager::SetPathRemap(const EngineString& path, const EngineString& absolutePath)
{
    if (absolutePath.empty())
        m_PathRemaps.erase(path);
    else
        m_PathRemaps[path] = absolutePath;
}

bool PersistentManager::LoadFileFromMemory(const EngineString& path, uint8_t** blocks, uint32_t baseOffset,
                                           size_t length)
{
    MutexLocker lock(m_ManagerLock);
    const int fileIndex = FileIndexOfPath(path, true);
    if (fileIndex < 0)
        return false;
    CloseFile(fileIndex);
    SerializedFile* file = ORVEL_NEW(SerializedFile, kMemSerialization)();
    if (file == nullptr)
        return false;
    const uint32_t options = IsBuiltinResourcesPath(path) ? kSerializedFileBuiltinResources | kSerializedFileOpened
                                                          : uint32_t(kSerializedFileOpened);
    if (!file->OpenFromMemory(ResolvePath(path), blocks, length, baseOffset, options))
    {
        ORVEL_DELETE(file, kMemSerialization);
        return false;
    }
    m_Files[fileIndex] = file;
    SetupReferenceTables(fileIndex);
    MutexLocker memoryLock(m_MemoryFileLock);
    m_MemoryFilePaths.insert(path);
    return true;
}

bool PersistentManager::IsMemoryLoadedFile(const EngineString& path)
{
    MutexLocker lock(m_MemoryFileLock);
    return m_MemoryFilePaths.count(path) != 0;
}

void PersistentManager::UnloadFile(const EngineString& path)
{
    MutexLocker lock(m_ManagerLock);
    const int fileIndex = FileIndexOfPath(path, false);
    if (fileIndex < 0 || m_Files[fileIndex] == nullptr)
        return;
    CloseFile(fileIndex);
    MutexLocker memoryLock(m_MemoryFileLock);
    m_MemoryFilePaths.erase(path);
}

void PersistentManager::UnloadUnusedFiles()
{
    MutexLocker lock(m_ManagerLock);
    int closed = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        SerializedFile* file = m_Files[i];
        if (file == nullptr)
            continue;
        if (file->IsMemoryFile() || file->IsKeepOpen())
        {
            ++kept;
            continue;
        }
        // The remapper keeps every identity, so the file's objects load again from the reopened file.
        CloseFile(int(i));
        ++closed;
    }
    PrintToConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                   closed, kept, 0);
}

int32_t PersistentManager::InstanceIDForPathAndLocalID(const EngineString& path, int32_t pathID)
{
    MutexLocker lock(m_ManagerLock);
    return m_Remapper.GetOrAllocate(FileIndexOfPath(path, true), pathID);
}

EngineString PersistentManager::PathOfInstanceID(int32_t instanceID)
{
    MutexLocker lock(m_ManagerLock);
    int fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper.Lookup(instanceID, &fileIndex, &pathID) || fileIndex < 0)
        return EngineString();
    return PathOfFileIndex(fileIndex);
}

void PersistentManager::PushActiveFile(int fileIndex, bool writing)
{
    if (m_ActiveFiles.empty())
        m_ActiveFilesThread.store(GetCurrentThreadID());
    m_ActiveFiles.push_back(ActiveFile{fileIndex, writing});
}

void PersistentManager::PopActiveFile()
{
    m_ActiveFiles.pop_back();
    if (m_ActiveFiles.empty())
        m_ActiveFilesThread.store(ThreadID());
}

const PersistentManager::ActiveFile* PersistentManager::GetActiveFileOfThisThread() const
{
    // The stack changes only under managerLock, which the reading thread holds for the whole read;
    // a transfer on any other thread is not inside a read and resolves nothing.
    if (!pthread_equal(m_ActiveFilesThread.load(), GetCurrentThreadID()) || m_ActiveFiles.empty())
        return nullptr;
    return &m_ActiveFiles.back();
}

int32_t PersistentManager::LocalReferenceToInstanceID(int32_t fileID, int32_t pathID)
{
    const ActiveFile* active = GetActiveFileOfThisThread();
    if (active == nullptr || pathID <= 0)
        return 0;
    const int fileIndex = active->fileIndex;
    if (fileID == 0)
        return m_Remapper.GetOrAllocate(fileIndex, pathID);
    const FileIDMap& localToGlobal = m_LocalToGlobal[fileIndex];
    FileIDMap::const_iterator found = localToGlobal.find(fileID);
    if (found == localToGlobal.end())
        return 0;
    return m_Remapper.GetOrAllocate(found->second, pathID);
}

void PersistentManager::InstanceIDToLocalReference(int32_t instanceID, int32_t* fileID, int32_t* pathID)
{
    *fileID = 0;
    *pathID = 0;
    const ActiveFile* active = GetActiveFileOfThisThread();
    int globalIndex = -1;
    int32_t localPathID = 0;
    if (active == nullptr || instanceID == 0 || !m_Remapper.Lookup(instanceID, &globalIndex, &localPathID))
        return;
    const int fileIndex = active->fileIndex;
    if (active->writing && m_WriteContext != nullptr)
    {
        FileIDMap::const_iterator found = m_WriteContext->globalToLocal.find(globalIndex);
        if (found != m_WriteContext->globalToLocal.end())
            *fileID = found->second;
        else
        {
            // The same rule as for reads: a written name must open inside the data folder.
            const SerializedFileIdentifier external = IdentifierOfFileIndex(globalIndex);
            if (!IsExternalAllowed(external.pathName))
            {
                std::vector<EngineString>& refused = m_WriteContext->refusedExternals;
                if (std::find(refused.begin(), refused.end(), external.pathName) == refused.end())
                    refused.push_back(external.pathName);
                return;
            }
            m_WriteContext->externals.push_back(external);
            *fileID = int32_t(m_WriteContext->externals.size());
            m_WriteContext->globalToLocal[globalIndex] = *fileID;
        }
        *pathID = localPathID;
        return;
    }
    FileIDMap& globalToLocal = m_GlobalToLocal[fileIndex];
    FileIDMap::const_iterator found = globalToLocal.find(globalIndex);
    if (found != globalToLocal.end())
        *fileID = found->second;
    else
    {
        SerializedFile* file = m_Files[fileIndex];
        if (file == nullptr)
            return;
        *fileID = file->AddExternalFile(IdentifierOfFileIndex(globalIndex));
        globalToLocal[globalIndex] = *fileID;
        m_LocalToGlobal[fileIndex][*fileID] = globalIndex;
    }
    *pathID = localPathID;
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode)
{
    Object* object = InstanceIDMap::Lookup(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    MutexLocker lock(m_ManagerLock);
    if (mode == 1)
    {
        int fileIndex = -1;
        int32_t pathID = 0;
        if (m_Remapper.Lookup(instanceID, &fileIndex, &pathID) && fileIndex >= 0)
            if (SerializedFile* file = OpenFileOfIndex(fileIndex))
                file->MarkObjectDestroyed(pathID);
    }
    m_Remapper.Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::ReserveLowInstanceIDs()
{
    {
        MutexLocker lock(m_ManagerLock);
        m_Remapper.RaiseHighestInstanceID(kLowestReservedInstanceID);
    }
    AdvanceRunTimeInstanceIDCounter();
}

bool PersistentManager::GetObjectsOfFile(const EngineString& path, dynamic_array<SerializedObjectEntry>& out)
{
    MutexLocker lock(m_ManagerLock);
    SerializedFile* file = GetSerializedFile(path);
    if (file == nullptr)
        return false;
    dynamic_array<int32_t> pathIDs(kMemSerialization);
    file->GetAllObjectIDs(pathIDs);
    for (int32_t pathID : pathIDs)
        out.push_back(SerializedObjectEntry{pathID, file->GetClassID(pathID)});
    return true;
}

bool PersistentManager::ReadObjectOfFile(int fileIndex, SerializedFile& file, int32_t pathID, int32_t instanceID,
                                         int creationMode, bool isPersistent, bool* typeTreeChanged, Object*& object)
{
    PushActiveFile(fileIndex, false);
    const bool whole = file.ReadObject(pathID, instanceID, creationMode, isPersistent, typeTreeChanged, object);
    PopActiveFile();
    return whole;
}

bool PersistentManager::SerializeFile(const EngineString& path, const dynamic_array<Object*>& objects,
                                      dynamic_array<uint8_t>& out)
{
    MutexLocker lock(m_ManagerLock);
    const int fileIndex = FileIndexOfPath(path, true);
    struct Entry {
        int32_t pathID;
        Object* object;
    };
    std::vector<Entry> entries;
    entries.reserve(objects.size());
    for (Object* object : objects)
    {
        int objectFile = -1;
        int32_t pathID = 0;
        if (object == nullptr || !m_Remapper.Lookup(object->GetInstanceID(), &objectFile, &pathID) ||
            objectFile != fileIndex || pathID <= 0)
        {
            ErrorString(FormatString("Can not write an object to '%s' that is not stored in that file.", path.c_str())
                            .c_str());
            return false;
        }
        entries.push_back(Entry{pathID, object});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.pathID < b.pathID; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].pathID == entries[i - 1].pathID)
        {
            ErrorString(FormatString("Can not write the object with path ID %d twice to '%s'.", entries[i].pathID,
                                     path.c_str())
                            .c_str());
            return false;
        }

    WriteContext context;
    context.fileIndex = fileIndex;
    context.globalToLocal[fileIndex] = 0;
    m_WriteContext = &context;
    PushActiveFile(fileIndex, true);
    SerializedFileWriter writer;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    for (const Entry& entry : entries)
    {
        WriteObjectToVector(*entry.object, bytes, kTransferFileReferences);
        writer.AddObject(entry.pathID, entry.object->GetClassID(), bytes.data(), bytes.size());
    }
    PopActiveFile();
    m_WriteContext = nullptr;
    if (!context.refusedExternals.empty())
    {
        for (const EngineString& refused : context.refusedExternals)
            ErrorString(FormatString("Can not write '%s': it refers to the file '%s', which lies outside the data "
                                     "folder.",
                                     path.c_str(), refused.c_str())
                            .c_str());
        return false;
    }
    for (const SerializedFileIdentifier& external : context.externals)
        writer.AddExternal(external);
    return writer.Finish(out);
}

bool PersistentManager::WriteFile(const EngineString& path, const dynamic_array<Object*>& objects)
{
    MutexLocker lock(m_ManagerLock);
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!SerializeFile(path, objects, bytes))
        return false;
    const EngineString resolved = ResolvePath(path);
    const EngineString temporary = resolved + ".writing";
    if (!WriteBytesToFile(bytes.data(), bytes.size(), temporary) || !RenameFile(temporary, resolved))
    {
        ErrorString(FormatString("Could not write the serialized file '%s'.", resolved.c_str()).c_str());
        DeleteFileOrDirectory(temporary);
        return false;
    }
    // An open file of the path describes the old contents.
    const int fileIndex = FileIndexOfPath(path, false);
    if (fileIndex >= 0 && m_Files[fileIndex] != nullptr && !m_Files[fileIndex]->IsMemoryFile())
        CloseFile(fileIndex);
    return true;
}

int PathNamePersistentManager::FileIndexOfIdentifier(const SerializedFileIdentifier& identifier, bool create)
{
    return FileIndexOfPath(identifier.pathName, create);
}

int PathNamePersistentManager::FileIndexOfPath(const EngineString& path, bool create)
{
    const EngineString lower = ToLower(path);
    std::map<EngineString, int>::const_iterator found = m_PathIndex.find(lower);
    if (found != m_PathIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int fileIndex = int(m_Paths.size());
    m_PathIndex[lower] = fileIndex;
    m_Paths.push_back(path);
    AddFileSlot();
    return fileIndex;
}

EngineString PathNamePersistentManager::PathOfFileIndex(int fileIndex) const
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_Paths.size())
        return EngineString();
    return m_Paths[fileIndex];
}

SerializedFileIdentifier PathNamePersistentManager::IdentifierOfFileIndex(int fileIndex) const
{
    SerializedFileIdentifier identifier;
    identifier.pathName = PathOfFileIndex(fileIndex);
    return identifier;
}

void InitPersistentManager()
{
    if (s_PersistentManager == nullptr)
        ORVEL_NEW(PathNamePersistentManager, kMemSerialization)(2);
}

void DestroyPersistentManager()
{
    PersistentManager* manager = s_PersistentManager;
    ORVEL_DELETE(manager, kMemSerialization);
}

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

PersistentManager& GetPersistentManager()
{
    return *s_PersistentManager;
}
