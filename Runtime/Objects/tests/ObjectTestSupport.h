// Shared fixtures of the object-model tests: a recorder of log reports and console text, the
// program's class table registered through its 73 hooks with stand-in classes, and a fake
// persistent manager serving the object lists of in-memory "files".
#pragma once

#include <cstdarg>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

/// Records every log report and every piece of console text while it lives, and keeps both off
/// the console.
class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    /// Log reports, without their trailing line breaks.
    const std::vector<std::string>& Reports() const;
    /// Console text exactly as printed.
    const std::vector<std::string>& ConsoleText() const;
    bool HasReport(const std::string& text) const;
    void Clear();
};

/// One row of the program's class list: ID, name, base class ID (-1 for none), abstract.
struct TestClassRow {
    int classID;
    const char* name;
    int baseClassID;
    bool isAbstract;
};
inline constexpr TestClassRow kTestClassRows[] = {
    {0, "Object", -1, true},           {1, "GameObject", 18, false},       {2, "Component", 18, false},
    {3, "LevelGameManager", 9, true},  {4, "Transform", 2, false},         {5, "TimeManager", 6, false},
    {6, "GlobalGameManager", 9, true}, {8, "Behaviour", 2, true},          {9, "GameManager", 0, true},
    {11, "AudioManager", 6, false},    {13, "InputManager", 6, false},     {18, "EditorExtension", 0, false},
    {19, "Physics2DSettings", 6, false}, {20, "Camera", 8, false},         {21, "Material", 130, false},
    {23, "MeshRenderer", 25, false},   {25, "Renderer", 2, true},          {27, "Texture", 130, true},
    {28, "Texture2D", 27, false},      {29, "SceneSettings", 3, false},    {30, "GraphicsSettings", 6, false},
    {33, "MeshFilter", 2, false},      {43, "Mesh", 130, false},           {47, "QualitySettings", 6, false},
    {48, "Shader", 49, false},         {49, "TextAsset", 130, false},      {50, "Rigidbody2D", 2, false},
    {53, "Collider2D", 8, true},       {54, "Rigidbody", 2, false},        {55, "PhysicsManager", 6, false},
    {56, "Collider", 2, true},         {60, "PolygonCollider2D", 69, false}, {62, "PhysicsMaterial2D", 130, false},
    {64, "MeshCollider", 56, false},   {65, "BoxCollider", 56, false},     {69, "PolygonColliderBase2D", 53, true},
    {74, "AnimationClip", 207, false}, {78, "TagManager", 6, false},       {81, "AudioListener", 180, false},
    {82, "AudioSource", 180, false},   {83, "AudioClip", 130, false},      {84, "RenderTexture", 27, false},
    {89, "Cubemap", 28, false},        {92, "GUILayer", 8, false},         {94, "ScriptMapper", 6, false},
    {95, "Animator", 8, false},        {98, "DelayedCallManager", 6, false}, {102, "TextMesh", 2, false},
    {104, "RenderSettings", 3, false}, {108, "Light", 8, false},           {111, "Animation", 8, false},
    {114, "MonoBehaviour", 8, false},  {115, "MonoScript", 49, false},     {116, "MonoManager", 6, false},
    {117, "Texture3D", 27, false},     {126, "NavMeshLayers", 6, false},   {127, "HaloManager", 3, false},
    {128, "Font", 130, false},         {129, "PlayerSettings", 6, false},  {130, "NamedObject", 18, true},
    {134, "PhysicMaterial", 130, false}, {135, "SphereCollider", 56, false}, {136, "CapsuleCollider", 56, false},
    {137, "SkinnedMeshRenderer", 25, false}, {141, "BuildSettings", 6, false}, {147, "ResourceManager", 6, false},
    {150, "PreloadData", 130, false},  {155, "MasterServerInterface", 6, false}, {157, "LightmapSettings", 3, false},
    {180, "AudioBehaviour", 8, true},  {196, "NavMeshSettings", 3, false}, {198, "ParticleSystem", 2, false},
    {199, "ParticleSystemRenderer", 25, false}, {205, "LODGroup", 2, false}, {207, "Motion", 130, true},
    {230, "Joint2D", 8, true}};
static_assert(sizeof(kTestClassRows) / sizeof(kTestClassRows[0]) == 76, "the program registers 76 classes");

/// The class IDs of the shell's 73 hooks, in its order.
inline constexpr int kTestHookClassIDs[] = {
    1,   2,   3,   4,   8,   9,   18,  20,  21,  23,  25,  27,  28,  29,  33,  43,  48,  49,  56,
    65,  81,  82,  83,  104, 114, 115, 127, 130, 157, 180, 196, 199, 150, 89,  117, 205, 55,  54,
    137, 128, 111, 74,  84,  64,  198, 5,   11,  13,  30,  47,  78,  94,  98,  116, 126, 129, 141,
    147, 155, 95,  136, 53,  92,  108, 207, 60,  135, 102, 134, 62,  19,  50,  230};
static_assert(sizeof(kTestHookClassIDs) / sizeof(kTestHookClassIDs[0]) == 73, "the shell adds 73 hooks");

/// Forgets every class and hook, adds the program's 73 hooks (in the shell's order) and
/// registers the classes with Object::InitializeAllClasses. GameObject, Component and Transform
/// are the real classes (class 1's hook with its initialise and clean-up functions); stand-ins
/// of other component classes derive from Component.
void RegisterProgramClassesForTests();
/// Forgets every class and hook.
void ForgetAllClassesForTests();
/// From now on class `classID` of the list registers through `registerClass` (the real class,
/// for the test programs of the layer that owns it) instead of as a stand-in; null restores the
/// stand-in.
void SetTestClassRegistration(int classID, void (*registerClass)());

/// What the stand-in concrete classes heard, in order, across all objects ("Reset 5",
/// "AwakeAfterLoad 5 0", ...).
std::vector<std::string>& StandInClassCalls();

/// Destroys every object still registered (tests leave the map as they found it).
void DestroyAllRegisteredObjects();

/// A persistent manager over in-memory files: each file is a list of (path ID, class ID). Loads
/// produce the object with its class under the ID the manager assigned.
class FakePersistentManager : public PersistentManagerInterface {
public:
    FakePersistentManager();
    ~FakePersistentManager() override;

    void AddFile(const std::string& path, const std::vector<SerializedObjectEntry>& objects);

    Object* ReadObject(int32_t instanceID) override;
    Object* LoadObjectOnLoadingThread(int32_t instanceID) override;
    bool IsObjectAvailable(int32_t instanceID) override;
    void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t* fileID, int32_t* pathID) override;
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) override;
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override;
    void Lock() override { ++lockDepth; }
    void Unlock() override { --lockDepth; }
    bool GetObjectsOfFile(const EngineString& path, dynamic_array<SerializedObjectEntry>& out) override;
    int32_t InstanceIDForPathAndLocalID(const EngineString& path, int32_t pathID) override;
    void ReserveInstanceIDRanges() override;

    std::vector<int32_t> loadRequests;
    std::vector<int32_t> readRequests;
    std::vector<std::pair<int32_t, int>> unpersistRequests;
    int reserveCalls = 0;
    int lockDepth = 0;

private:
    struct Identity {
        std::string path;
        int32_t pathID;
        int classID;
    };
    Object* Produce(int32_t instanceID, int creationMode);

    std::map<std::string, std::vector<SerializedObjectEntry>> m_Files;
    std::map<std::pair<std::string, int32_t>, int32_t> m_InstanceIDs;
    std::map<int32_t, Identity> m_Identities;
    int32_t m_NextInstanceID = 2;
};
