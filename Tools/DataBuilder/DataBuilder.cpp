// Creating, filling and writing the objects of a scene description.
#include "Tools/DataBuilder/DataBuilder.h"

#include <map>
#include <set>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerClassHooks.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Tools/DataBuilder/FieldEncoder.h"

namespace {

// A layout that depends on field values may need a second look after the first values are in.
const int kMaximumFieldPasses = 4;

// File names stay inside the output folder.
bool IsSafeFileName(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    for (const EngineString& part : SplitString(path.c_str(), path.size(), '/'))
        if (part == "..")
            return false;
    return true;
}

std::string Describe(const std::string& file, const SceneObject& object)
{
    return "line " + std::to_string(object.line) + ": object " + std::to_string(object.pathID) + " (" +
           object.className + ") of '" + file + "'";
}

} // namespace

DataBuilder::~DataBuilder()
{
    for (Object* object : m_Objects)
        DestroySingleObject(object);
}

bool DataBuilder::Fail(const std::string& message)
{
    if (m_Error.empty())
        m_Error = message;
    return false;
}

bool DataBuilder::BuildFromFile(const std::string& descriptionPath, const std::string& outputFolder)
{
    EngineString text;
    if (!ReadTextFile(text, descriptionPath))
        return Fail("can not read '" + descriptionPath + "'");
    SceneDescription description;
    std::string error;
    if (!ParseSceneDescription(text, description, error))
        return Fail(descriptionPath + ", " + error);
    return Build(description, outputFolder);
}

bool DataBuilder::Build(const SceneDescription& description, const std::string& outputFolder)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return Fail("no persistent manager is installed");
    if (!CreateDirectoryRecursive(outputFolder))
        return Fail("can not create the folder '" + outputFolder + "'");

    // Every file of the description first gets its place and its objects, so that references
    // between files resolve in any order.
    std::map<std::string, std::set<int64_t>> described;
    for (const SceneFile& file : description.files)
    {
        if (!IsSafeFileName(file.path))
            return Fail("the file name '" + file.path + "' is not a relative path inside the output folder");
        const std::string target = JoinPath(outputFolder, file.path);
        manager->SetPathRemap(file.path, target);
        if (!CreateDirectoryRecursive(DeleteLastPathComponent(target)))
            return Fail("can not create the folder of '" + target + "'");
        for (const SceneObject& object : file.objects)
            if (!described[file.path].insert(object.pathID).second)
                return Fail(Describe(file.path, object) + " is given twice");
    }

    std::vector<std::vector<Object*>> objectsOfFiles(description.files.size());
    for (size_t f = 0; f < description.files.size(); ++f)
        if (!CreateObjects(description.files[f], objectsOfFiles[f]))
            return false;

    for (size_t f = 0; f < description.files.size(); ++f)
    {
        const SceneFile& file = description.files[f];
        for (size_t o = 0; o < file.objects.size(); ++o)
        {
            const SceneObject& object = file.objects[o];
            FieldEncoder::ReferenceResolver resolver = [&](const std::string& targetFile, int64_t pathID,
                                                           std::string& error) -> int32_t {
                const std::string& path = targetFile.empty() ? file.path : targetFile;
                std::map<std::string, std::set<int64_t>>::const_iterator targets = described.find(path);
                if (targets != described.end() && targets->second.count(pathID) == 0)
                {
                    error = "refers to object " + std::to_string(pathID) + " of '" + path +
                            "', which the description does not hold";
                    return 0;
                }
                return manager->InstanceIDForPathAndLocalID(path, int32_t(pathID));
            };
            TypeTree tree;
            bool settled = false;
            for (int pass = 0; pass < kMaximumFieldPasses && !settled; ++pass)
            {
                Object& live = *objectsOfFiles[f][o];
                GenerateTypeTree(live, tree);
                dynamic_array<uint8_t> current(kMemSerialization);
                WriteObjectToVector(live, current);
                const std::vector<uint8_t> input(current.begin(), current.end());
                FieldEncoder encoder(input, resolver);
                std::vector<uint8_t> encoded;
                if (!encoder.Encode(tree, &object.fields, encoded))
                    return Fail(Describe(file.path, object) + ", " + encoder.GetError());
                settled = encoded == input;
                if (!settled)
                {
                    dynamic_array<uint8_t> bytes(kMemSerialization);
                    bytes.assign(encoded.begin(), encoded.end());
                    ReadObjectFromVector(live, bytes);
                }
            }
            if (!settled)
                return Fail(Describe(file.path, object) + " does not keep the values given to it");
        }
    }

    for (size_t f = 0; f < description.files.size(); ++f)
    {
        dynamic_array<Object*> objects(kMemSerialization);
        for (Object* object : objectsOfFiles[f])
            objects.push_back(object);
        if (!manager->WriteFile(description.files[f].path, objects))
            return Fail("can not write '" + description.files[f].path + "'");
    }
    return true;
}

bool DataBuilder::CreateObjects(const SceneFile& file, std::vector<Object*>& objects)
{
    PersistentManager& manager = GetPersistentManager();
    for (const SceneObject& description : file.objects)
    {
        const int classID = Object::StringToClassID(description.className.c_str());
        const RTTI* rtti = classID < 0 ? nullptr : Object::ClassIDToRTTI(classID);
        if (rtti == nullptr)
            return Fail(Describe(file.path, description) + ": the class is not known");
        if (rtti->isAbstract || rtti->factory == nullptr)
            return Fail(Describe(file.path, description) + ": the class is abstract");
        const int32_t instanceID = manager.InstanceIDForPathAndLocalID(file.path, int32_t(description.pathID));
        Object* object = Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            return Fail(Describe(file.path, description) + ": the object can not be created");
        m_Objects.push_back(object);
        object->SetIsPersistent(true);
        object->Reset();
        objects.push_back(object);
    }
    return true;
}

void RegisterDataBuilderClasses()
{
    AddClassHook_GameObject();
    AddClassHook_Component();
    AddClassHook_Transform();
    AddClassHook_TagManager();
    AddClassHook_MonoBehaviour();
    AddClassHook_MonoScript();
    AddClassHook_MonoManager();
    AddClassRegistrationHook(NamedObject::kClassID, RegisterClass_NamedObject, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(LevelGameManager::kClassID, RegisterClass_LevelGameManager, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(ResourceManager::kClassID, RegisterClass_ResourceManager, nullptr, nullptr, nullptr);
    AddClassHooks_SettingsManagers();
    Object::InitializeAllClasses();
    CallInitializeClassHooks();
}
