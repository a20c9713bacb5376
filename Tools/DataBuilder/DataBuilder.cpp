// Creating, filling and writing the objects of a scene description.
#include "Tools/DataBuilder/DataBuilder.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerClassHooks.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Runtime/Serialization/DataFolderPath.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"
#include "Tools/DataBuilder/FieldEncoder.h"
#include "Tools/DataBuilder/ObjectSources.h"
#include "Tools/DataBuilder/ScriptElementDefaults.h"
#include "Tools/DataBuilder/ScriptEnumValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

// A layout that depends on field values may need a second look after the first values are in.
const int kMaximumFieldPasses = 4;

// Objects are made and filled in stages: scripting managers first (they load the script
// assemblies, which must happen before any script or script component exists), then script
// assets and every other object, then script components (their instance needs their script's
// class, and their reference fields need the objects they refer to).
enum BuildStage { kManagerStage, kObjectStage, kScriptComponentStage, kStageCount };

// Only these two exact class names get a stage of their own; script assets fall through to the
// object stage, so their names are filled in before a component binds to them.
BuildStage StageOf(const SceneObject& object)
{
    if (object.className == "MonoManager")
        return kManagerStage;
    if (object.className == "MonoBehaviour")
        return kScriptComponentStage;
    return kObjectStage;
}

// Names the device takes for one file: its file system ignores case, and "." and empty parts
// name no folder.
std::string FileKey(const std::string& path)
{
    // "Data/./Level0" and "data//level0" both give the key "data/level0". The key serves only for
    // comparing names; the file is still written under the spelling the description gave.
    std::string key;
    for (const EngineString& part : SplitString(path.c_str(), path.size(), '/'))
    {
        if (part.empty() || part == ".")
            continue;
        // The separator is added only between kept parts, so a leading "./" or a doubled slash
        // leaves no trace in the key.
        if (!key.empty())
            key += '/';
        key += ToLower(part).c_str();
    }
    return key;
}

// The class a reference field holds ("PPtr<Shader>": "Shader"; a script field's "PPtr<$Font>":
// "Font"), or empty when it is not an engine class (a script class, checked by the object).
std::string ReferencedClassOf(const std::string& fieldType)
{
    const std::string prefix = "PPtr<";
    // The prefix test comes first, so back() is reached only with a string of at least five
    // characters.
    if (fieldType.compare(0, prefix.size(), prefix) != 0 || fieldType.back() != '>')
        return std::string();
    // For "PPtr<$Font>", eleven characters long, this takes 11 - 5 - 1 = 5 characters from
    // position 5, "$Font"; the '$' is dropped next.
    std::string name = fieldType.substr(prefix.size(), fieldType.size() - prefix.size() - 1);
    if (!name.empty() && name[0] == '$')
        name.erase(0, 1);
    // A name the class registry does not know gives an empty result, which makes ResolveReference
    // skip its class check.
    return Object::StringToClassID(name.c_str()) < 0 ? std::string() : name;
}

// The line is the object's unless a field's is given.
std::string Describe(const std::string& file, const SceneObject& object, int line = 0)
{
    return "line " + std::to_string(line != 0 ? line : object.line) + ": object " + std::to_string(object.pathID) +
           " (" + object.className + ") of '" + file + "'";
}

// Returns the index of the first byte that differs, or the shorter length when one vector begins
// with the other: {1, 2, 3} and {1, 2} give 2. SetFields turns the index into the field that did
// not keep its value.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

/// `fields` with every name the class stored a field under before replaced by the field's
/// current name, into `resolved`; false (nothing made) when no name needs it.
bool ResolveFieldNameAliases(const char* className, const SceneValue& fields, SceneValue& resolved)
{
    // A value that is not a struct has no field names, so there is nothing to rename.
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    if (aliases == nullptr || fields.kind != SceneValue::kStruct)
        return false;
    bool renamed = false;
    for (size_t i = 0; i < fields.GetFields().size(); ++i)
    {
        // The name is read from `fields` and not from the copy, so the rename below can not free
        // the string being compared, and a renamed field is not looked up again under its new
        // name.
        const char* name = fields.GetFields()[i].first.c_str();
        for (const auto& alias : *aliases)
        {
            // An alias is keyed by class and current name, and its value is the set of former
            // names; both the class and the former name must match.
            if (std::strcmp(alias.first.first, className) != 0 || alias.second.count(name) == 0)
                continue;
            // The copy is made once, at the first match. Copying again at a later match would undo
            // the renames already made.
            if (!renamed)
                resolved = CloneSceneValue(fields);
            renamed = true;
            // Both structs are indexed alike, so position i is the same field in the copy. The
            // break that follows gives a field at most one new name.
            resolved.MutableFields()[i].first = alias.first.second;
            break;
        }
    }
    return renamed;
}

} // namespace

// The builder owns each object from its creation until here, after a failed build too.
// CreateObject appends in stage order, so walking the list backwards undoes the stages.
DataBuilder::~DataBuilder()
{
    // Script components before their scripts, the scripting manager last.
    for (std::vector<Object*>::reverse_iterator object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroySingleObject(*object);
}

// The first message is kept, as it is the closest to the cause; later ones are dropped. The result
// is false so that callers can report and leave in one statement.
bool DataBuilder::Fail(const std::string& message)
{
    if (m_Error.empty())
        m_Error = message;
    return false;
}

// Appends the files of one description to `out`, which may already hold those of others. Nothing
// is appended until the whole text has parsed, so a failure leaves `out` as it was.
bool DataBuilder::ParseFile(const std::string& descriptionPath, SceneDescription& out)
{
    struct stat info;
    // Some platforms let a folder be opened as a stream, and the failure would then show up later
    // with a less clear message. A path that stat can not find falls through to the open below,
    // which reports it.
    if (::stat(descriptionPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Fail("can not read '" + descriptionPath + "': it is a folder");
    std::ifstream file(descriptionPath, std::ios::binary);
    if (!file)
        return Fail("can not read '" + descriptionPath + "'");
    // One byte beyond the bound tells a description that is too long (or endless) from one that fits.
    std::string text(kMaximumDescriptionBytes + 1, '\0');
    // A description shorter than the buffer ends this read with the end-of-file and fail bits set,
    // which is the normal case; only bad() means a real read error.
    file.read(&text[0], std::streamsize(text.size()));
    if (file.bad())
        return Fail("can not read '" + descriptionPath + "'");
    // A description of 10 bytes shrinks the buffer to 10. One that fills the buffer keeps the
    // bound plus one byte and is refused by the next test.
    text.resize(size_t(file.gcount()));
    if (text.size() > kMaximumDescriptionBytes)
        return Fail("'" + descriptionPath + "' is longer than " + std::to_string(kMaximumDescriptionBytes) +
                    " bytes, the most a description may hold");
    // Text files named by the description lie beside it, in its folder or below.
    const std::string folder = DeleteLastPathComponent(descriptionPath);
    // The reader captures `folder` by reference, so it must not be used after this function
    // returns; here it lives only for the parse call below.
    const SceneTextFileReader readTextFile = [&folder](const std::string& path, std::string& contents,
                                                       std::string& reason) {
        if (!IsPathInsideDataFolder(path))
        {
            reason = "the file name is not a relative path inside the description's folder";
            return false;
        }
        const std::string fullPath = folder.empty() ? path : JoinPath(folder, path);
        struct stat fileInfo;
        // Only a regular file is accepted: reading a pipe or a device could block or never end,
        // and its reported size would say nothing about its contents.
        if (::stat(fullPath.c_str(), &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode))
        {
            reason = "can not read '" + fullPath + "'";
            return false;
        }
        // The size is checked before anything is read, so a huge file is refused without being
        // loaded into memory.
        if (uint64_t(fileInfo.st_size) > kMaximumDescriptionBytes)
        {
            reason = "'" + fullPath + "' is longer than " + std::to_string(kMaximumDescriptionBytes) + " bytes";
            return false;
        }
        std::ifstream input(fullPath, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
        if (input.bad())
        {
            reason = "can not read '" + fullPath + "'";
            return false;
        }
        return true;
    };
    SceneDescription description;
    std::string error;
    if (!ParseSceneDescription(text, description, error, readTextFile))
        return Fail(descriptionPath + ", " + error);
    for (SceneFile& file : description.files)
        out.files.push_back(std::move(file));
    return true;
}

bool DataBuilder::BuildFromFile(const std::string& descriptionPath, const std::string& outputFolder)
{
    return BuildFromFiles(std::vector<std::string>(1, descriptionPath), outputFolder);
}

// All descriptions are merged before anything is built, so references and the check for repeated
// file names work across them. The first one that does not parse stops the build before anything
// is written.
bool DataBuilder::BuildFromFiles(const std::vector<std::string>& descriptionPaths, const std::string& outputFolder)
{
    SceneDescription description;
    for (const std::string& path : descriptionPaths)
        if (!ParseFile(path, description))
            return false;
    return Build(description, outputFolder);
}

// Runs the build in a fixed order: check the file names, collect the resource list, build into a
// staging folder, check the targets, then move the files. Nothing in the output folder is replaced
// before the last step.
bool DataBuilder::Build(const SceneDescription& description, const std::string& outputFolder)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return Fail("no persistent manager is installed");

    // Every name must be its own file: two blocks of one file would lose one block's objects.
    std::map<std::string, const SceneFile*> files;
    for (const SceneFile& file : description.files)
    {
        if (!IsPathInsideDataFolder(file.path))
            return Fail("the file name '" + file.path + "' is not a relative path inside the output folder");
        // With "Level0" and then "level0", both have the key "level0", so the second emplace
        // inserts nothing and added.first leads to the earlier block, whose spelling and line go
        // into the message.
        const auto added = files.emplace(FileKey(file.path), &file);
        if (added.second)
            continue;
        const SceneFile& first = *added.first->second;
        if (first.path == file.path)
            return Fail("line " + std::to_string(file.line) + ": the file '" + file.path + "' is given twice (first on line " +
                        std::to_string(first.line) + ")");
        return Fail("line " + std::to_string(file.line) + ": the file '" + file.path + "' names the same file as '" +
                    first.path + "' on line " + std::to_string(first.line) +
                    " (file names are compared without case, as the device does)");
    }

    if (!ListResources(description))
        return false;

    // The files are written into a staging folder beside the output folder and moved in only
    // when every one was written, so a failed build leaves the output folder as it was.
    std::string output = outputFolder;
    // With a trailing slash the last path component would not be the folder's name. The size test
    // keeps "/" itself from becoming empty.
    while (output.size() > 1 && output.back() == '/')
        output.pop_back();
    const std::string parent = DeleteLastPathComponent(output);
    if (!parent.empty() && !IsDirectoryCreated(parent) && !CreateDirectoryRecursive(parent))
        return Fail("can not create the folder '" + parent + "'");
    // For "build/Data" the template is "build/.Data.building-XXXXXX". mkdtemp writes the unique
    // suffix into the string itself and creates the folder. Lying beside the output, the staged
    // files can be moved by renaming instead of copying.
    std::string staging = JoinPath(parent, "." + std::string(GetLastPathComponent(output).c_str()) + ".building-XXXXXX");
    if (::mkdtemp(&staging[0]) == nullptr)
        return Fail("can not create a staging folder beside '" + output + "'");
    // The order matters: the targets are checked only after the build succeeded and before the
    // first file moves, and a failure in one step skips the ones after it.
    const bool built = BuildInto(description, output, staging) && CheckOutputNames(description, output) &&
                       MoveIntoOutput(description, output, staging);
    // This runs after success and failure alike. After a successful move the folder still holds
    // the files that were replaced, so they are deleted here; a failed move has already put them
    // back. The names remapped into this folder must then be pointed elsewhere, whatever the
    // result.
    DeleteFileOrDirectory(staging);
    // Later loads of the names read the output folder.
    for (const SceneFile& file : description.files)
        manager->SetPathRemap(file.path, JoinPath(output, file.path));
    return built;
}

// Builds in m_ResourceFields the fields the ResourceManager is to be filled with: its own, plus a
// container entry for each object that names a resource path. SetFields recognises the manager by
// its address, so the description must stay in place until the build is done.
bool DataBuilder::ListResources(const SceneDescription& description)
{
    // Both members are reset first, so a list made by an earlier build can not reach this one's
    // manager.
    m_ResourceFields = SceneValue();
    m_ListingManager = nullptr;
    const SceneObject* manager = nullptr;
    const SceneFile* managerFile = nullptr;
    const SceneObject* firstListed = nullptr;
    const SceneFile* firstListedFile = nullptr;
    for (const SceneFile& file : description.files)
        for (const SceneObject& object : file.objects)
        {
            // Only the first ResourceManager takes the list; a further one is filled with its own
            // fields as written.
            if (object.className == "ResourceManager" && manager == nullptr)
            {
                manager = &object;
                managerFile = &file;
            }
            if (!object.resourcePath.empty() && firstListed == nullptr)
            {
                firstListed = &object;
                firstListedFile = &file;
            }
        }
    // With nothing to list, m_ListingManager stays null and a ResourceManager is filled from the
    // fields in its description.
    if (firstListed == nullptr)
        return true;
    if (manager == nullptr)
        return Fail(Describe(firstListedFile->path, *firstListed) + ": it names the resource path \"" +
                    firstListed->resourcePath + "\", but the description holds no ResourceManager to list it");
    m_ListingManager = manager;
    // The description is const, so the list is added to a copy.
    m_ResourceFields = CloneSceneValue(manager->fields);
    SceneValue* container = nullptr;
    for (auto& field : m_ResourceFields.MutableFields())
        if (field.first == "m_Container")
            container = &field.second;
    if (container == nullptr)
    {
        SceneValue list;
        list.kind = SceneValue::kList;
        list.line = manager->line;
        m_ResourceFields.MutableFields().emplace_back("m_Container", std::move(list));
        // The pointer is taken after the append, because growing the field list can move its
        // elements.
        container = &m_ResourceFields.MutableFields().back().second;
    }
    if (container->kind != SceneValue::kList)
        return Fail(Describe(managerFile->path, *manager, container->line) +
                    ", field 'm_Container': a list is needed beside the listed resources");
    for (const SceneFile& file : description.files)
        for (const SceneObject& object : file.objects)
        {
            if (object.resourcePath.empty())
                continue;
            // An object 7 of "shared.assets" with the resource path "UI/Button" becomes an entry
            // whose "first" is "ui/button" and whose "second" refers to object 7 of
            // "shared.assets".
            SceneValue entry;
            entry.kind = SceneValue::kStruct;
            entry.line = object.line;
            SceneValue path;
            path.kind = SceneValue::kString;
            path.line = object.line;
            // Paths are lowered before the sort below, so "Zoo" and "apple" are ordered as "zoo"
            // and "apple", not with capitals ahead.
            path.text = ToLower(EngineString(object.resourcePath.c_str())).c_str();
            SceneValue target;
            target.kind = SceneValue::kReference;
            target.line = object.line;
            // The file is named even when the manager lies in the same one: an empty name would be
            // resolved against the manager's file, not the listed object's.
            target.text = file.path;
            target.referencePathID = object.pathID;
            entry.MutableFields().emplace_back("first", std::move(path));
            entry.MutableFields().emplace_back("second", std::move(target));
            container->MutableItems().push_back(std::move(entry));
        }
    // The container is a map: it is written in the order of its paths (equal ones as listed).
    SceneValue::List& items = container->MutableItems();
    // The lambda returns a reference, so the fallback for an entry without a string path has to
    // outlive the call.
    static const std::string kNoPath;
    const auto pathOf = [](const SceneValue& item) -> const std::string& {
        const SceneValue* first = item.kind == SceneValue::kStruct ? item.FindField("first") : nullptr;
        return first != nullptr && first->kind == SceneValue::kString ? first->text : kNoPath;
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const SceneValue& a, const SceneValue& b) { return pathOf(a) < pathOf(b); });
    return true;
}

// Creates, fills and writes all objects, with every file name remapped into the staging folder.
// Each stage first creates all of its objects and only then sets fields. On failure the objects
// already made stay in m_Objects, and the caller removes the staging folder.
bool DataBuilder::BuildInto(const SceneDescription& description, const std::string& outputFolder,
                            const std::string& staging)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    // Every file of the description first gets its place and its objects, so that references
    // between files resolve in any order.
    DescribedObjects described;
    bool hasScriptComponents = false;
    for (const SceneFile& file : description.files)
    {
        const std::string target = JoinPath(staging, file.path);
        // WriteFile is later given the plain name from the description; this remap is what sends
        // the file into the staging folder.
        manager->SetPathRemap(file.path, target);
        if (!CreateDirectoryRecursive(DeleteLastPathComponent(target)))
            return Fail("line " + std::to_string(file.line) + ": can not create the folder of '" + file.path + "'");
        for (const SceneObject& object : file.objects)
        {
            // Path IDs must be unique within one file only; the same ID in two files names two
            // objects. The stored class name is what ResolveReference checks field types against.
            if (!described[file.path].emplace(object.pathID, object.className).second)
                return Fail(Describe(file.path, object) + " is given twice");
            // Decides whether scripting is started at all: a description without script components
            // can be built with no assemblies present.
            hasScriptComponents = hasScriptComponents || StageOf(object) == kScriptComponentStage;
        }
    }

    // `live` points at the object's slot in objectsOfFiles. The stages can so work in their own
    // order while the objects are still written in the order of the description.
    struct StagedObject {
        const SceneFile* file;
        const SceneObject* object;
        Object** live;
    };
    std::vector<std::vector<Object*>> objectsOfFiles(description.files.size());
    std::vector<StagedObject> stages[kStageCount];
    for (size_t f = 0; f < description.files.size(); ++f)
    {
        const SceneFile& file = description.files[f];
        // The slots get their final number here, before their addresses are taken; resizing this
        // vector later would leave the staged pointers dangling.
        objectsOfFiles[f].assign(file.objects.size(), nullptr);
        for (size_t o = 0; o < file.objects.size(); ++o)
            stages[StageOf(file.objects[o])].push_back(StagedObject{&file, &file.objects[o], &objectsOfFiles[f][o]});
    }
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        for (const StagedObject& staged : stages[stage])
        {
            if ((*staged.live = CreateObject(*staged.file, *staged.object)) == nullptr)
                return false;
            std::string error;
            std::vector<std::string> warnings;
            // The source is applied before the fields are set, so a field given in the description
            // is written over what the source put there.
            const bool applied = ApplyObjectSource(**staged.live, staged.object->source, error, warnings);
            const std::string where = "line " + std::to_string(staged.object->source.line) + ": object " +
                                      std::to_string(staged.object->pathID) + " (" + staged.object->className +
                                      ") of '" + staged.file->path + "': ";
            // Warnings are given even when the source failed, since they may help to explain the
            // error that follows.
            for (const std::string& warning : warnings)
                WarningString((where + warning).c_str());
            if (!applied)
                return Fail(where + error);
        }
        // Every component has its instance before any field refers to one.
        if (stage == kScriptComponentStage)
            for (const StagedObject& staged : stages[stage])
                BindScript(*staged.file, *staged.object, static_cast<MonoBehaviour&>(**staged.live), described);
        // Fields are set in a loop of their own, when every object of this stage and of the
        // earlier ones exists.
        for (const StagedObject& staged : stages[stage])
        {
            const SceneFile& file = *staged.file;
            const SceneObject& object = *staged.object;
            Object& live = **staged.live;
            // Checked before the encoder sees the fields, so that a missing script instance is
            // reported with its cause and not just as an unknown field.
            if (stage == kScriptComponentStage && !CheckScriptlessFields(file, object, static_cast<MonoBehaviour&>(live)))
                return false;
            if (!SetFields(file, object, live, described))
                return false;
            // Scripting starts only after the manager's fields are in, because they name the
            // assemblies to load. "Managed" is looked for in the output folder, not the staging
            // folder, so the assemblies must already be there.
            if (stage == kManagerStage && hasScriptComponents && FindMonoManager() == &live &&
                !StartScripting(MakeAbsolutePath(outputFolder), static_cast<MonoManager&>(live), Describe(file.path, object)))
                return false;
            // A script asset finds its class once its names are in.
            if (live.IsDerivedFrom(MonoScript::kClassID) && FindMonoManager() != nullptr && IsScriptingRuntimeRunning())
                static_cast<MonoScript&>(live).RebuildCache();
        }
    }

    for (size_t f = 0; f < description.files.size(); ++f)
    {
        // Writing waits until all stages are done, so each file holds the final state of its
        // objects.
        dynamic_array<Object*> objects(kMemSerialization);
        for (Object* object : objectsOfFiles[f])
            objects.push_back(object);
        if (!manager->WriteFile(description.files[f].path, objects))
            return Fail("line " + std::to_string(description.files[f].line) + ": can not write '" +
                        description.files[f].path + "'; the output folder is left as it was");
    }
    return true;
}

// Only looks at the output folder and changes nothing. It walks each file's path part by part, so
// for "Levels/Level0" the part "Levels" must be a folder or missing, and "Level0" a regular file
// or missing.
bool DataBuilder::CheckOutputNames(const SceneDescription& description, const std::string& outputFolder)
{
    for (const SceneFile& file : description.files)
    {
        // Every folder on the way must be a folder, or missing.
        std::string path = outputFolder;
        const std::vector<EngineString> parts = SplitString(file.path.c_str(), file.path.size(), '/');
        for (size_t part = 0; part < parts.size(); ++part)
        {
            if (parts[part] == ".")
                continue;
            path = JoinPath(path, parts[part].c_str());
            struct stat info;
            // Below a missing part nothing can be in the way, so the rest of the path needs no
            // look.
            if (::stat(path.c_str(), &info) != 0)
                break;
            const bool last = part + 1 == parts.size();
            if (last && S_ISDIR(info.st_mode))
                return Fail("line " + std::to_string(file.line) + ": the file '" + file.path + "' would replace the folder '" +
                            path + "'; the builder replaces only files, so nothing was changed");
            if (last && !S_ISREG(info.st_mode))
                return Fail("line " + std::to_string(file.line) + ": the file '" + file.path + "' would replace '" + path +
                            "', which is not a file; nothing was changed");
            if (!last && !S_ISDIR(info.st_mode))
                return Fail("line " + std::to_string(file.line) + ": the file '" + file.path + "' needs the folder '" + path +
                            "', which is a file; nothing was changed");
        }
    }
    return true;
}

// Moves each built file into place with up to two renames: the old file into the staging folder,
// then the new one to its target. The first failure stops the loop, and the moves already made are
// undone in reverse order.
bool DataBuilder::MoveIntoOutput(const SceneDescription& description, const std::string& outputFolder,
                                 const std::string& staging)
{
    // Each file that is replaced is kept in the staging folder until every file is in place.
    const std::string previous = JoinPath(staging, ".previous");
    struct Moved {
        std::string target;
        std::string kept;
    };
    std::vector<Moved> moved;
    std::string error;
    for (const SceneFile& file : description.files)
    {
        const std::string built = JoinPath(staging, file.path);
        const std::string target = JoinPath(outputFolder, file.path);
        const std::string kept = JoinPath(previous, file.path);
        // Both folders must exist before the renames, as a rename does not create the folders of
        // its target.
        if (!CreateDirectoryRecursive(DeleteLastPathComponent(target)) ||
            !CreateDirectoryRecursive(DeleteLastPathComponent(kept)))
        {
            error = "line " + std::to_string(file.line) + ": can not create the folder of '" + target + "'";
            break;
        }
        // Only a file is replaced (CheckOutputNames refused the rest).
        const bool replaces = IsFileCreated(target);
        if (replaces && !RenameFile(target, kept))
        {
            error = "line " + std::to_string(file.line) + ": can not replace '" + target + "'";
            break;
        }
        if (!RenameFile(built, target))
        {
            // The file in hand is not in `moved` yet, so the undo loop below would miss it; its
            // old version is put back here.
            if (replaces)
                RenameFile(kept, target);
            error = "line " + std::to_string(file.line) + ": can not move '" + file.path + "' into '" + outputFolder + "'";
            break;
        }
        // An empty `kept` records that no file was at the target before, so undoing the move means
        // deleting the new file rather than restoring one.
        moved.push_back(Moved{target, replaces ? kept : std::string()});
    }
    if (error.empty())
        return true;
    // The files already moved go back to what they were.
    for (auto file = moved.rbegin(); file != moved.rend(); ++file)
    {
        if (file->kept.empty())
            DeleteFileOrDirectory(file->target);
        else
            RenameFile(file->kept, file->target);
    }
    return Fail(error + "; the output folder is left as it was");
}

// Turns a file and path ID into an instance ID; an empty file name means the file of the referring
// object. A failure is told by `error` being set, and the returned 0 only fills the place.
int32_t DataBuilder::ResolveReference(const std::string& ownFile, const std::string& file, int64_t pathID,
                                      const std::string& fieldType, const DescribedObjects& described,
                                      std::string& error) const
{
    const std::string& path = file.empty() ? ownFile : file;
    // The player opens referenced files only inside its data folder.
    if (!IsPathInsideDataFolder(path))
    {
        error = "refers to the file '" + path + "', which is not a relative path inside the data folder";
        return 0;
    }
    // A file that is not part of the description may still be a valid target, but nothing is known
    // of its objects, so the existence and class checks are skipped for it.
    DescribedObjects::const_iterator targets = described.find(path);
    if (targets != described.end())
    {
        const auto target = targets->second.find(pathID);
        if (target == targets->second.end())
        {
            error = "refers to object " + std::to_string(pathID) + " of '" + path + "', which the description does not hold";
            return 0;
        }
        // An object of another class would be dropped by the field (or, through a base class's
        // field, taken for what it is not).
        const std::string fieldClass = ReferencedClassOf(fieldType);
        const int targetClassID = Object::StringToClassID(target->second.c_str());
        // The check needs both classes to be known. A Transform fits a PPtr<Component> field,
        // because it derives from Component, but is refused for a PPtr<GameObject> field.
        if (!fieldClass.empty() && targetClassID >= 0 &&
            !Object::IsDerivedFromClassID(targetClassID, Object::StringToClassID(fieldClass.c_str())))
        {
            error = "refers to object " + std::to_string(pathID) + " of '" + path + "', a " + target->second +
                    ", which is not a " + fieldClass;
            return 0;
        }
    }
    return GetPersistentManager().InstanceIDForPathAndLocalID(path, int32_t(pathID));
}

// Repeats until the object agrees with the description: write the object to bytes, encode the
// given fields over them, and compare. When the bytes differ they are read into the object and
// checked again, because new values can change its layout and the object may alter what it reads.
bool DataBuilder::SetFields(const SceneFile& file, const SceneObject& object, Object& live, const DescribedObjects& described)
{
    FieldEncoder::ReferenceResolver resolver = [&](const std::string& targetFile, int64_t pathID,
                                                   const std::string& fieldType, std::string& error) {
        return ResolveReference(file.path, targetFile, pathID, fieldType, described, error);
    };
    // Enum fields of a script take their constants' names.
    ScriptingClassPtr scriptClass = nullptr;
    // The script class is taken only when the component has an instance. Otherwise it stays null,
    // and enum names, script aliases and script element defaults are left out.
    if (live.IsDerivedFrom(MonoBehaviour::kClassID) && static_cast<MonoBehaviour&>(live).GetInstance() != nullptr)
        scriptClass = static_cast<MonoBehaviour&>(live).GetClass();
    // The address decides: the manager chosen by ListResources gets the extended fields, every
    // other object its own.
    const SceneValue* fields = &object == m_ListingManager ? &m_ResourceFields : &object.fields;
    // A field may be named as the class stored it before: the engine class, or a script's own
    // class (a skin's "customStyles").
    SceneValue currentNames;
    if (ResolveFieldNameAliases(Object::ClassIDToString(live.GetClassID()).c_str(), *fields, currentNames))
        fields = &currentNames;
    // Script aliases are applied on top of the engine renames. Both copies are declared outside
    // their tests because `fields` may point into either for the whole loop.
    SceneValue currentScriptNames;
    if (scriptClass != nullptr &&
        ResolveFieldNameAliases(GetScriptingClassName(scriptClass), *fields, currentScriptNames))
        fields = &currentScriptNames;
    TypeTree tree;
    DefaultArrayElements nativeElements;
    for (int pass = 0;; ++pass)
    {
        // The defaults are keyed by node index in the tree, and the tree is generated anew in each
        // pass, so entries of the last pass could match the wrong node.
        nativeElements.byElementNode.clear();
        GenerateTypeTree(live, tree, kTransferNoFlags, &nativeElements);
        dynamic_array<uint8_t> current(kMemSerialization);
        WriteObjectToVector(live, current);
        const std::vector<uint8_t> input(current.begin(), current.end());
        FieldEncoder encoder(input, resolver);
        if (scriptClass != nullptr)
            encoder.SetNameResolver([scriptClass](const std::string& path, const std::string& name, int64_t& number,
                                                  std::string& error) {
                return FindScriptEnumValue(scriptClass, path, name, number, error);
            });
        // New elements start as the class makes them: a native array's element type as
        // constructed, a script's serializable class as its constructor leaves it.
        encoder.SetElementDefaults([&](const TypeTree& element, const std::string& path, std::vector<uint8_t>& bytes) {
            // Native defaults are tried first, by tree node; a script's element is found by its
            // field path instead. False tells the encoder that there is no default to offer.
            const auto native = nativeElements.byElementNode.find(element.index);
            if (native != nativeElements.byElementNode.end())
            {
                bytes = native->second;
                return true;
            }
            return scriptClass != nullptr && WriteDefaultScriptElement(scriptClass, path, bytes);
        });
        std::vector<uint8_t> encoded;
        if (!encoder.Encode(tree, fields, encoded))
            return Fail(Describe(file.path, object, encoder.GetErrorLine()) + ", " + encoder.GetError());
        // Equal bytes mean the object already holds every given value. This can happen in the
        // first pass, and then nothing is read into the object.
        if (encoded == input)
            return true;
        // With the limit at 4, passes 0 to 3 may each read values in; pass 4 only checks the last
        // result and fails if it still differs.
        if (pass == kMaximumFieldPasses)
        {
            // The first value the object gave back changed names the field.
            const FieldEncoder::ValueSpan* span = encoder.FindValueAt(FirstDifference(encoded, input));
            // No span means the differing byte belongs to none of the values given, so the message
            // can name only the object.
            if (span == nullptr)
                return Fail(Describe(file.path, object) + " does not keep the values given to it");
            return Fail(Describe(file.path, object, span->line) + ", field '" + span->path +
                        "': the object does not keep the value given to it" +
                        (span->isReference ? " (the object referred to is not of the field's class)" : ""));
        }
        dynamic_array<uint8_t> bytes(kMemSerialization);
        bytes.assign(encoded.begin(), encoded.end());
        ReadObjectFromVector(live, bytes);
    }
}

// Starts the runtime if needed and lets the manager load its assemblies. `dataFolder` has to be
// absolute, since the current folder is changed to it on the way.
bool DataBuilder::StartScripting(const std::string& dataFolder, MonoManager& manager, const std::string& describedManager)
{
    const std::string managed = JoinPath(dataFolder, "Managed");
    // A runtime that is already running, for example from an earlier build in the same process, is
    // used as it is.
    if (!IsScriptingRuntimeRunning() && !InitializeScriptingRuntime(std::vector<std::string>(1, managed), managed))
        return Fail(describedManager + ": the scripting runtime did not start from '" + managed +
                    "', which the fields of script components need");
    InstallScriptBindings();
    // The manager loads the assemblies from "Managed" below the current folder, as in the player.
    const EngineString previous = GetCurrentDirectory();
    SetCurrentDirectory(dataFolder);
    const int loaded = manager.ReloadAssembly();
    // The current folder belongs to the whole process, so it is restored before the result is
    // looked at, on failure too.
    SetCurrentDirectory(previous);
    if (loaded != kAssemblyLoadSucceeded)
        return Fail(describedManager + ": its script assemblies did not load from '" + managed + "'");
    return true;
}

// Gives a component its script before its fields are set, so that the type tree made in SetFields
// includes the script's own fields. It reports nothing when it can not bind; CheckScriptlessFields
// names the cause if a field needs the instance.
void DataBuilder::BindScript(const SceneFile& file, const SceneObject& object, MonoBehaviour& behaviour,
                             const DescribedObjects& described)
{
    const SceneValue* script = object.fields.FindField("m_Script");
    if (!IsScriptingRuntimeRunning() || FindMonoManager() == nullptr || script == nullptr ||
        script->kind != SceneValue::kReference)
        return;
    // A reference that does not resolve is reported by the field pass.
    std::string error;
    // The field type is written out because no type tree is at hand yet; with it, ResolveReference
    // refuses a described target that is not a MonoScript.
    const int32_t instanceID =
        ResolveReference(file.path, script->text, script->referencePathID, "PPtr<MonoScript>", described, error);
    Object* target = error.empty() ? static_cast<Object*>(PPtr<Object>(instanceID)) : nullptr;
    // The class is tested again on the live object, because ResolveReference does not check
    // targets in files outside the description.
    if (target != nullptr && target->IsDerivedFrom(MonoScript::kClassID))
        behaviour.SetScript(PPtr<MonoScript>(instanceID));
}

// Without an instance, the type tree holds only the fields every script component has. A
// description that sets just those passes; the first field beyond them fails with the reason the
// instance is missing.
bool DataBuilder::CheckScriptlessFields(const SceneFile& file, const SceneObject& object, MonoBehaviour& behaviour)
{
    if (behaviour.GetInstance() != nullptr)
        return true;
    TypeTree header;
    GenerateTypeTree(behaviour, header);
    for (const auto& field : object.fields.GetFields())
    {
        bool inHeader = false;
        // Only the top level is compared: a name inside a nested struct does not make a field part
        // of the header.
        for (const TypeTree* child : header.children)
            inHeader = inHeader || child->name == field.first;
        if (inHeader)
            continue;
        std::string reason;
        MonoScript* script = behaviour.GetScript();
        if (!IsScriptingRuntimeRunning() || FindMonoManager() == nullptr)
            reason = "the scripting runtime is not started: the description holds no MonoManager naming the script "
                     "assemblies";
        else if (script == nullptr)
            reason = "the component has no script";
        else
        {
            // The last case left: a script is set and the runtime is up, so what is missing is its
            // class in the assemblies that were loaded.
            reason = "the class " + std::string(script->GetScriptFullClassName().c_str()) + " of '" +
                     script->GetAssemblyName().c_str() + "' is not in the loaded script assemblies";
            // The second place of the list is the editor's, which a player never loads.
            if (FindMonoManager()->GetAssemblyIndexFromName(script->GetAssemblyName().c_str()) ==
                MonoManager::kEditorAssemblyIndex)
                reason += ": the MonoManager's m_AssemblyNames lists it second, the editor assembly's place, which "
                          "is never loaded (a game's assemblies follow from the third place on)";
        }
        return Fail(Describe(file.path, object, field.second.line) + ", field '" + field.first +
                    "': there is no such field, the component has no script instance (" + reason + ")");
    }
    return true;
}

// Makes one object with its default values. Null means failure, with the message already recorded
// through Fail.
Object* DataBuilder::CreateObject(const SceneFile& file, const SceneObject& description)
{
    PersistentManager& manager = GetPersistentManager();
    const int classID = Object::StringToClassID(description.className.c_str());
    // An unknown class name has a negative ID, which is not passed on to the type lookup.
    const RTTI* rtti = classID < 0 ? nullptr : Object::ClassIDToRTTI(classID);
    if (rtti == nullptr)
    {
        Fail(Describe(file.path, description) + ": the class is not known");
        return nullptr;
    }
    if (rtti->isAbstract || rtti->factory == nullptr)
    {
        Fail(Describe(file.path, description) + ": the class is abstract");
        return nullptr;
    }
    // The instance ID comes from the same file and path ID that ResolveReference uses, which is
    // how references in other objects reach this one.
    const int32_t instanceID = manager.InstanceIDForPathAndLocalID(file.path, int32_t(description.pathID));
    Object* object = Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
    {
        Fail(Describe(file.path, description) + ": the object can not be created");
        return nullptr;
    }
    // Listed as soon as it exists, so the destructor frees it whatever happens later in the build.
    m_Objects.push_back(object);
    object->SetIsPersistent(true);
    // Reset sets the class's defaults; they are the values SetFields starts from for fields the
    // description does not give.
    object->Reset();
    return object;
}

// To be called before a build, because objects are created by looking their class names up in the
// registry. The classes are registered first, then initialised, and the hooks run last, on classes
// that are ready.
void RegisterDataBuilderClasses()
{
    RegisterPlayerClasses();
    Object::InitializeAllClasses();
    CallInitializeClassHooks();
}
