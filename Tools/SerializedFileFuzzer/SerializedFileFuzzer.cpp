// libFuzzer target of the serialized-file reader the player uses: every input is written as the
// first data file of a data folder and opened from disk by a persistent manager of its own, with
// every class the player registers; each object it lists is loaded, described by its type tree,
// followed through its references and written back, then everything is destroyed again.
// With ORVEL_FUZZ_WRITE_SEEDS set to a folder, the fuzz asset's own valid files, built animation
// clips, an avatar, a controller and a script asset are written there as seeds (beside the built data the script copies); with ORVEL_FUZZ_WRITE_BROKEN set to a folder,
// the broken-file corpus of each of those seeds is written there for a replay with -runs=0.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/FMOD/SoundSystemStandIn.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/AnimatorCore/BlendTree.h"
#include "Runtime/AnimatorCore/StateMachine.h"
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IDCollectorFunctor.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/PlayerClassHooks.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/Serialization/tests/SerializedFileFuzzBody.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

#include <unistd.h>

namespace {

// An asset with one field of every kind the reader has a path for.
class FuzzAsset : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = 200 };
    explicit FuzzAsset(MemoryLabel label) : NamedObject(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    std::vector<float> values;
    std::vector<std::string> names;
    std::map<int32_t, std::string> table;
    PPtr<Object> reference;
    std::vector<PPtr<Object>> references;
    uint8_t flag = 0;
};

template <class TransferFunction>
void FuzzAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(values, "m_Values");
    transfer.Transfer(names, "m_Names");
    transfer.Transfer(table, "m_Table");
    transfer.Transfer(reference, "m_Reference");
    transfer.Transfer(references, "m_References");
    transfer.Transfer(flag, "m_Flag");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(FuzzAsset)

// Errors of damaged inputs are expected by the thousand: keep them off the console.
int Silence(ConsoleType, const char*, va_list)
{
    return 0;
}

void WriteFile(const dynamic_array<uint8_t>& bytes, const std::string& folder, const char* name)
{
    if (!folder.empty())
        WriteBytesToFile(bytes.data(), bytes.size(), folder + "/" + name);
}

void WriteBrokenFiles(const dynamic_array<uint8_t>& seed, const std::string& folder, const char* name)
{
    if (folder.empty())
        return;
    int index = 0;
    ForEachBrokenFile(std::vector<uint8_t>(seed.begin(), seed.end()),
                      [&](const std::vector<uint8_t>& bytes, BrokenFileDamage, const std::string&) {
                          const std::string path = folder + "/" + name + "-" + std::to_string(index++);
                          WriteBytesToFile(bytes.data(), bytes.size(), path);
                      });
}

// Writes the objects as one serialized file into the seed folder and its broken-file corpus into
// the other (either may be empty: nothing is written there).
void WriteSeed(PathNamePersistentManager& manager, const char* path, const dynamic_array<Object*>& objects,
               const std::string& folder, const std::string& brokenFolder, const char* name)
{
    dynamic_array<uint8_t> bytes;
    if (!manager.SerializeFile(path, objects, bytes))
        return;
    WriteFile(bytes, folder, name);
    WriteBrokenFiles(bytes, brokenFolder, name);
}

void WriteSeeds(const std::string& folder, const std::string& brokenFolder)
{
    PathNamePersistentManager manager(2);
    auto make = [&](int classID, const char* path, int32_t pathID) {
        Object* object =
            Object::Produce(classID, manager.InstanceIDForPathAndLocalID(path, pathID), kMemBaseObject, kCreateObjectDefault);
        object->SetIsPersistent(true);
        return object;
    };
    FuzzAsset* asset = static_cast<FuzzAsset*>(make(FuzzAsset::kClassID, "seed", 1));
    asset->SetName("asset");
    asset->values = {1.0f, 2.5f};
    asset->names = {"a", "bc", ""};
    asset->table = {{1, "one"}, {2, "two"}};
    asset->references = {PPtr<Object>(manager.InstanceIDForPathAndLocalID("other.assets", 3))};
    ResourceManager* resources = static_cast<ResourceManager*>(make(ResourceManager::kClassID, "seed", 2));
    resources->GetContainer().insert({"fuzz/asset", PPtr<Object>(asset)});
    resources->GetDependentAssets().push_back(ResourceManagerDependency{PPtr<Object>(asset), {PPtr<Object>(asset)}});
    asset->reference = PPtr<Object>(resources);
    dynamic_array<Object*> objects;
    objects.push_back(asset);
    objects.push_back(resources);
    WriteSeed(manager, "seed", objects, folder, brokenFolder, "two-objects");
    objects.resize_uninitialized(1);
    WriteSeed(manager, "seed", objects, folder, brokenFolder, "one-object");
    DestroySingleObject(asset);
    DestroySingleObject(resources);

    // A particle system with every module on, curves of keys and itself as its sub-emitter: its
    // counts, rates and curve key arrays are what a damaged file can make large.
    ParticleSystem* system = static_cast<ParticleSystem*>(make(ParticleSystem::kClassID, "seed", 3));
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.minMaxState = kMinMaxCurveRandomBetweenCurves;
    const Keyframe keys[3] = {Keyframe(0.0f, 1.0f), Keyframe(0.4f, 3.0f), Keyframe(1.0f, 2.0f)};
    initial.startLifetime.maxCurve.Assign(keys, keys + 3);
    initial.startSize.minMaxState = kMinMaxCurveCurve;
    initial.startSize.maxCurve.Assign(keys, keys + 2);
    initial.startColor.minMaxState = kMinMaxGradientRandomBetweenGradients;
    system->GetShapeModule().type = kShapeMeshSurface;
    system->GetEmissionModule().m_BurstCount = 4;
    system->GetEmissionModule().rate.scalar = 50.0f;
    for (ParticleSystemModule* module : std::initializer_list<ParticleSystemModule*>{
             &system->GetSizeModule(), &system->GetRotationModule(), &system->GetColorModule(), &system->GetUVModule(),
             &system->GetVelocityModule(), &system->GetForceModule(), &system->GetExternalForcesModule(),
             &system->GetClampVelocityModule(), &system->GetSizeBySpeedModule(), &system->GetRotationBySpeedModule(),
             &system->GetColorBySpeedModule(), &system->GetCollisionModule(), &system->GetSubModule()})
        module->enabled = true;
    system->GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(system);
    objects.resize_uninitialized(0);
    objects.push_back(system);
    WriteSeed(manager, "seed", objects, folder, brokenFolder, "particle-system");
    DestroySingleObject(system);

    // A terrain of 17 x 17 samples with a record of every kind: its counts, sizes and tree
    // indices are what a damaged file can make inconsistent. Its alpha and base maps are small:
    // at the default 512 texels a side every copy of it spends its time building them, not reading.
    TerrainData* terrain = static_cast<TerrainData*>(make(TerrainData::kClassID, "seed", 4));
    terrain->SetName("terrain");
    terrain->GetSplatDatabase().SetAlphamapResolution(16);
    terrain->GetSplatDatabase().SetBaseMapResolution(16);
    Heightmap& heightmap = terrain->GetHeightmap();
    heightmap.SetResolution(17, 17, 0, Vector3f(1.0f, 10.0f, 1.0f));
    for (int i = 0; i < 17 * 17; ++i)
        heightmap.GetHeights().push_back(int16_t(i * 97));
    heightmap.GetPrecomputedError().push_back(0.0f);
    heightmap.GetMinMaxPatchHeights().push_back(0.0f);
    heightmap.GetMinMaxPatchHeights().push_back(1.0f);
    terrain->GetSplatDatabase().GetSplatPrototypes().resize(1);
    terrain->GetDetailDatabase().GetPatches().resize(1);
    terrain->GetDetailDatabase().GetPatches()[0].layerIndices.push_back(0);
    terrain->GetDetailDatabase().GetDetailPrototypes().resize(1);
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0.0f, 0.5f);
    terrain->GetTreeStore().GetInstances().push_back(tree);
    terrain->GetTreeStore().GetTreePrototypes().resize(1);
    objects.resize_uninitialized(0);
    objects.push_back(terrain);
    WriteSeed(manager, "seed", objects, folder, brokenFolder, "terrain-data");
    DestroySingleObject(terrain);
    // A procedural material with an enumeration input, its package and an output with baked texels.
    SubstanceArchive* package = static_cast<SubstanceArchive*>(make(SubstanceArchive::kClassID, "seed", 5));
    package->SetPackageBytes(std::vector<uint8_t>(24, 7));
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(make(ProceduralMaterial::kClassID, "seed", 6));
    ProceduralTexture* output = static_cast<ProceduralTexture*>(make(ProceduralTexture::kClassID, "seed", 7));
    material->SetSubstancePackageReference(PPtr<SubstanceArchive>(package));
    material->GetTextureReferences().push_back(PPtr<ProceduralTexture>(output));
    material->GetInputs().resize(1);
    material->GetInputs()[0].enumValues = {{3, "a"}, {7, "b"}};
    material->GetInputs()[0].alteredTexturesUID = {9, 2};
    output->SetSubstanceMaterialReference(PPtr<ProceduralMaterial>(material));
    output->SetBakedData(std::vector<uint8_t>(64, 0x80), TextureParameters{4, 4, 1, 4});
    objects.resize_uninitialized(0);
    for (Object* object : std::initializer_list<Object*>{package, material, output})
        objects.push_back(object);
    WriteSeed(manager, "seed", objects, folder, brokenFolder, "procedural-material");
    for (Object* object : std::initializer_list<Object*>{material, output, package})
        DestroySingleObject(object);

    // A script asset without the scripting managers: its load builds a method cache that no
    // manager's table holds.
    MonoScript* script = static_cast<MonoScript*>(make(MonoScript::kClassID, "seed", 8));
    script->Init("", "Mover", "Game", "Assembly-CSharp.dll", false);
    objects.resize_uninitialized(0);
    objects.push_back(script);
    WriteSeed(manager, "seed", objects, folder, brokenFolder, "script-asset");
    DestroySingleObject(script);
}

// A clip with a curve of every kind, an event and a muscle clip with filled sample stores, written
// plain and with its rotation curves compressed.
void WriteClipSeeds(const std::string& folder, const std::string& brokenFolder)
{
    PathNamePersistentManager manager(2);
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(
        AnimationClip::kClassID, manager.InstanceIDForPathAndLocalID("clips", 1), kMemBaseObject, kCreateObjectDefault));
    clip->SetIsPersistent(true);
    clip->SetName("clip");
    AnimationCurve x;
    x.AddKey(Keyframe(-0.5f, 0.25f));
    x.AddKey(Keyframe(0.37f, -0.5f));
    x.AddKey(Keyframe(1.0f, 0.75f));
    clip->SetCurve("Body/Arm", 4, 0, "localRotation.x", &x);
    clip->SetCurve("Body/Arm", 4, 0, "localRotation.w", &x);
    clip->SetCurve("Body", 4, 0, "localPosition.y", &x);
    clip->SetCurve("", 4, 0, "localScale.z", &x);
    clip->SetCurve("Body", 114, 0, "m_Alpha", &x);
    PPtrCurve sprites;
    sprites.path = "Body";
    sprites.attribute = "m_Sprite";
    sprites.keys = {{0.0f, clip->GetInstanceID()}, {0.5f, 0}};
    clip->GetPPtrCurves().push_back(sprites);
    AnimationEvent step;
    step.time = 0.25f;
    step.functionName = "Step";
    step.data = "left";
    step.objectReferenceParameter = PPtr<Object>(clip);
    clip->GetEvents().push_back(step);
    GenericBinding binding;
    binding.path = 7;
    binding.classID = 4;
    clip->GetClipBindingConstant().genericBindings.push_back(binding);
    dynamic_array<uint8_t> bytes;
    // The first write makes the muscle clip; its sample stores get a few values for the next ones.
    dynamic_array<Object*> objects;
    objects.push_back(clip);
    manager.SerializeFile("clips", objects, bytes);
    if (ClipMuscleConstant* muscle = clip->GetMuscleClipRecord())
    {
        plenwick::memory::ChainedAllocator& allocator = clip->GetClipAllocator();
        Clip& samples = *muscle->m_Clip;
        samples.m_StreamedClip.data.Allocate(allocator, 7);
        samples.m_StreamedClip.curveCount = 1;
        samples.m_DenseClip.m_FrameCount = 2;
        samples.m_DenseClip.m_CurveCount = 1;
        samples.m_DenseClip.m_SampleArray.Allocate(allocator, 2);
        samples.m_ConstantClip.data.Allocate(allocator, 1);
        samples.m_Binding->m_ValueArray.Allocate(allocator, 3);
        muscle->m_ValueArrayDelta.Allocate(allocator, 2);
        muscle->m_IndexArray[7] = 0;
    }
    const char* names[2] = {"clip", "compressed-clip"};
    for (int compressed = 0; compressed < 2; ++compressed)
    {
        clip->SetCompressed(compressed != 0);
        WriteSeed(manager, "clips", objects, folder, brokenFolder, names[compressed]);
    }
    DestroySingleObject(clip);
}

// An avatar with a name table; its constant is written whole from the default records.
void WriteAvatarSeed(const std::string& folder, const std::string& brokenFolder)
{
    PathNamePersistentManager manager(2);
    Avatar* avatar = static_cast<Avatar*>(Object::Produce(
        Avatar::kClassID, manager.InstanceIDForPathAndLocalID("avatars", 1), kMemBaseObject, kCreateObjectDefault));
    avatar->SetIsPersistent(true);
    avatar->GetNameTable()[7] = "Hips";
    dynamic_array<Object*> objects;
    objects.push_back(avatar);
    WriteSeed(manager, "avatars", objects, folder, brokenFolder, "avatar");
    DestroySingleObject(avatar);
}

// A controller of one full-weight layer over a state machine of two states, each playing the one
// clip of the same file, with a float parameter: the constant written whole, and the clip list.
void WriteControllerSeed(const std::string& folder, const std::string& brokenFolder)
{
    PathNamePersistentManager manager(2);
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(
        AnimationClip::kClassID, manager.InstanceIDForPathAndLocalID("controllers", 2), kMemBaseObject, kCreateObjectDefault));
    clip->SetIsPersistent(true);
    clip->SetName("clip");
    AnimatorController* controller = static_cast<AnimatorController*>(
        Object::Produce(AnimatorController::kClassID, manager.InstanceIDForPathAndLocalID("controllers", 1), kMemBaseObject,
                        kCreateObjectDefault));
    controller->SetIsPersistent(true);
    controller->SetName("controller");
    plenwick::memory::ChainedAllocator& allocator = controller->GetAllocator();
    BlendTreeConstant* tree = CreateSingleClipBlendTree(0, allocator);
    StateConstant* states[2] = {
        CreateStateConstant(nullptr, 0, 1.0f, true, false, 0.0f, &tree, 1, 11, 12, 0, true, allocator),
        CreateStateConstant(nullptr, 0, 0.5f, false, true, 0.25f, &tree, 1, 21, 22, 0, false, allocator)};
    StateMachineConstant* machine = CreateStateMachineConstant(states, 2, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    layer->m_DefaultWeight = 1.0f;
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatValueType, 1, allocator);
    ValueArray* defaults = CreateValueArray(*values, allocator);
    controller->SetAsset(CreateControllerConstant(1, &layer, 1, &machine, values, defaults, allocator), 4096);
    controller->SetAnimationClips(AnimationClipList(1, PPtr<AnimationClip>(clip)));
    dynamic_array<Object*> objects;
    objects.push_back(controller);
    objects.push_back(clip);
    WriteSeed(manager, "controllers", objects, folder, brokenFolder, "controller");
    DestroySingleObject(controller);
    DestroySingleObject(clip);
}

// The data folder every input is written to as its first data file.
std::string s_DataFolder;

// Loads every object of the file from disk as the player does, and walks each one through the
// other transfers: its type tree, its references and its written form.
void LoadEveryObjectOfDataFile()
{
    PathNamePersistentManager manager(2);
    const EngineString path = "mainData";
    manager.Lock();
    std::vector<Object*> loaded;
    dynamic_array<SerializedObjectEntry> entries;
    if (manager.GetObjectsOfFile(path, entries))
    {
        std::set<Object*> seen;
        for (const SerializedObjectEntry& entry : entries)
        {
            const int32_t instanceID = manager.InstanceIDForPathAndLocalID(path, entry.pathID);
            if (instanceID == 0)
                continue;
            Object* object = manager.ReadObject(instanceID);
            if (object != nullptr && seen.insert(object).second)
                loaded.push_back(object);
        }
        dynamic_array<uint8_t> bytes;
        for (Object* object : loaded)
        {
            TypeTree tree;
            GenerateTypeTree(*object, tree);
            std::set<int32_t> dependencies;
            CollectDependencies(*object, dependencies);
            WriteObjectToVector(*object, bytes);
        }
    }
    // Dependencies may have loaded more objects: every object of the manager's files goes.
    for (const SerializedObjectEntry& entry : entries)
        if (Object* object = InstanceIDMap::Lookup(manager.InstanceIDForPathAndLocalID(path, entry.pathID)))
            DestroySingleObject(object);
    manager.Unlock();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    RegisterPlayerClasses();
    Object::InitializeAllClasses();
    Object::RegisterClass(FuzzAsset::kClassID, NamedObject::kClassID, "FuzzAsset", sizeof(FuzzAsset),
                          CreateObjectOfClass<FuzzAsset>, false);
    // Rebuilds the derived-class table with the fuzz asset in it.
    Object::InitializeAllClasses();
    CallInitializeClassHooks();
    SetConsoleOutputHook(Silence);
    const char* seeds = std::getenv("ORVEL_FUZZ_WRITE_SEEDS");
    const char* broken = std::getenv("ORVEL_FUZZ_WRITE_BROKEN");
    if (seeds != nullptr || broken != nullptr)
    {
        WriteSeeds(seeds != nullptr ? seeds : "", broken != nullptr ? broken : "");
        WriteClipSeeds(seeds != nullptr ? seeds : "", broken != nullptr ? broken : "");
        WriteAvatarSeed(seeds != nullptr ? seeds : "", broken != nullptr ? broken : "");
        WriteControllerSeed(seeds != nullptr ? seeds : "", broken != nullptr ? broken : "");
    }
    // A data folder of this process's own (in memory-backed storage when there is some).
    const char* base = IsDirectoryCreated("/dev/shm") ? "/dev/shm" : "/tmp";
    s_DataFolder = std::string(base) + "/orvel-fuzz-data-" + std::to_string(getpid());
    CreateDirectory(s_DataFolder);
    SetCurrentDirectory(s_DataFolder);
    std::atexit([] { DeleteFileOrDirectory(s_DataFolder); });
    // An audio manager among the objects starts the sound system: its output is a file that no
    // mixer thread plays, so that nothing runs beside the inputs and the coverage the fuzzer steers
    // by does not depend on timing.
    FMOD::StandIn::OutputDevice device;
    device.name = "Fuzz output";
    device.wavPath = s_DataFolder + "/output.wav";
    device.realTime = false;
    FMOD::StandIn::SetOutputDevice(device);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzlimits::InputCpuTimeScope limit;
    if (!WriteBytesToFile(data, size, s_DataFolder + "/mainData"))
        return 0;
    LoadEveryObjectOfDataFile();
    return 0;
}
