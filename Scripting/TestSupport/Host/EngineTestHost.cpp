// The managed test host's engine mode: the engine starts as the shell starts it (application,
// delegate, engine without and with graphics on a headless Mesa surface, the first level) on a
// bundle baked for the tests, in a temporary device root, and then stands still: the tests build
// their scenes in code and step frames themselves. The clock the time manager reads is the
// host's own, so game time and real time advance only as the tests say. Main thread only.
#include "Scripting/TestSupport/Host/EngineTestHost.h"

#include "Classes/Orvel/GameCenter.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/PlayerPrefs.h"
#include "Classes/Orvel/ShellInputEntries.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrvelAppController.h"
#include "Classes/UI/TouchScript.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/DontSaveMarks.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/ShellInputTarget.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/ResourceManager.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#define ENGINE_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
const double kFrameSeconds = 1.0 / 60.0;

double s_ClockSeconds = 0.0;
std::unique_ptr<TemporaryDeviceRoot> s_DeviceRoot;
std::unique_ptr<OrvelAppController> s_Controller;
std::string s_Text;
std::vector<unsigned char> s_Pixels;
// The device root's entries right after the launch.
std::set<std::string> s_LaunchEntries;
// The keys the tests hold down and the joystick axes they moved, by (joystick, axis).
std::set<int> s_KeysDown;
std::map<std::pair<int, int>, float> s_MovedAxes;
// The assets the tests made through the host, by instance ID.
std::vector<int32_t> s_MadeAssets;
// The assets the launch loaded (neither scene objects nor managers), by instance ID.
std::vector<int32_t> s_LaunchAssets;
// Where the launch left the mouse.
float s_LaunchMouseX = 0.0f;
float s_LaunchMouseY = 0.0f;

double TestClock()
{
    return s_ClockSeconds;
}

const char* Text(const std::string& text)
{
    s_Text = text;
    return s_Text.c_str();
}

std::set<std::string> DeviceRootEntries()
{
    std::set<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s_DeviceRoot->Path(), error))
        entries.insert(entry.path().string());
    return entries;
}

void RemoveFilesMadeSinceLaunch()
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator entry(s_DeviceRoot->Path(), error), end;
    while (!error && entry != end)
    {
        if (s_LaunchEntries.count(entry->path().string()) != 0)
        {
            entry.increment(error);
            continue;
        }
        const std::filesystem::path doomed = entry->path();
        entry.disable_recursion_pending();
        entry.increment(error);
        std::error_code ignored;
        std::filesystem::remove_all(doomed, ignored);
    }
}

/// The assets the tests made go, with the resource paths that list them.
void DestroyMadeAssets()
{
    if (ResourceManager* resources = GetResourceManagerPtr())
    {
        ResourceContainer& container = resources->GetContainer();
        for (ResourceContainer::iterator entry = container.begin(); entry != container.end();)
        {
            const int32_t id = entry->second.GetInstanceID();
            if (std::find(s_MadeAssets.begin(), s_MadeAssets.end(), id) != s_MadeAssets.end())
                entry = container.erase(entry);
            else
                ++entry;
        }
    }
    for (int32_t id : s_MadeAssets)
        DestroySingleObject(InstanceIDMap::Lookup(id));
    s_MadeAssets.clear();
}

/// The assets loaded at the launch (the objects that are neither in the scene nor managers): the
/// fixtures' skins, fonts and texts that the tests find by type and name, which nothing in the
/// scene references.
std::vector<int32_t> LoadedAssets()
{
    std::vector<int32_t> assets;
    for (InstanceIDMap::const_iterator i = InstanceIDMap::Begin(); i != InstanceIDMap::End(); ++i)
    {
        Object* object = i->second;
        const int classID = object->GetClassID();
        const bool sceneObject =
            classID == kGameObjectClassID || (Object::IsDerivedFromClassID(classID, kComponentClassID) &&
                                              static_cast<Component*>(object)->GetGameObject() != nullptr);
        if (!sceneObject && !Object::IsDerivedFromClassID(classID, kGameManagerClassID))
            assets.push_back(i->first);
    }
    return assets;
}

/// The device and its services as a launch finds them: no alert on the screen, the environment's
/// languages (read again at the next query), the music player stopped, the game service's
/// completions finished and its switches at their defaults with the local player signed out, the
/// game-service backend's queued calls, cached achievements and state forgotten.
void ResetDeviceServices()
{
    UIAlertView::RemoveAllAlerts();
    Device::ResetPreferredLanguages();
    ForgetSystemLanguageForTests();
    MPMusicPlayerController::iPodMusicPlayer().SetPlaybackState(MPMusicPlaybackStateStopped);
    GameKitStandIn::Reset();
    ClearGameCenterCallbacks();
    ForgetGameCenterAchievementCache();
    GameCenterState::Destroy();
}

/// Every key and button up, every moved axis at rest, every finger lifted and the GUI's queued
/// events dropped: the input a launch starts with.
void ReleaseTestInput()
{
    for (int keyCode : s_KeysDown)
        SetKeyStateFromShell(keyCode, false);
    s_KeysDown.clear();
    for (const auto& axis : s_MovedAxes)
        SetJoystickAxisFromShell(axis.first.first, axis.first.second, 0.0f);
    s_MovedAxes.clear();
    TouchSource::Instance().Reset(s_Controller->orvelView(), NSRunLoop::mainRunLoop()->GetTime());
    if (InputEventQueue* queue = GetInputEventQueuePtr())
        queue->Clear();
}

void AppendLittleEndian(std::vector<unsigned char>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit 44.1 kHz WAV file of silence.
std::vector<unsigned char> SilentWav(int samples)
{
    const uint32_t kRate = 44100;
    const uint32_t dataBytes = uint32_t(samples) * 2;
    std::vector<unsigned char> bytes;
    for (char c : std::string("RIFF"))
        bytes.push_back(static_cast<unsigned char>(c));
    AppendLittleEndian(bytes, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        bytes.push_back(static_cast<unsigned char>(c));
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, kRate, 4);
    AppendLittleEndian(bytes, kRate * 2, 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    for (char c : std::string("data"))
        bytes.push_back(static_cast<unsigned char>(c));
    AppendLittleEndian(bytes, dataBytes, 4);
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
}
}

bool StartTestEngine(const char* bundlePath)
{
    s_DeviceRoot.reset(new TemporaryDeviceRoot());
    Device::SetBundlePath(bundlePath);
    SetTimeManagerClock(TestClock);
    UIApplication* application = UIApplication::CreateSharedApplication(PlatformOptions());
    s_Controller.reset(new OrvelAppController());
    application->setDelegate(s_Controller.get());
    if (!application->Launch(UIApplicationLaunchOptions()))
        return false;
    s_Controller->startOrvel(application);
    s_LaunchEntries = DeviceRootEntries();
    s_LaunchAssets = LoadedAssets();
    GetShellInputTarget().GetMousePosition(s_LaunchMouseX, s_LaunchMouseY);
    return true;
}

void StopTestEngine()
{
    // As the player's run ends: the application terminates, which cleans the player up and
    // shuts the scripting runtime down; then the run's device folder goes.
    if (UIApplication* application = UIApplication::sharedApplication()) {
        application->Terminate();
        application->setDelegate(nullptr);
    }
    s_Controller.reset();
    s_DeviceRoot.reset();
}

ScriptingImagePtr FindTestEngineImage(const char* assemblyFileName)
{
    MonoManager& manager = GetMonoManager();
    const std::vector<EngineString>& names = manager.GetAssemblyNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == assemblyFileName)
            return manager.GetScriptImage(int(i));
    return nullptr;
}

ENGINE_TEST_EXPORT void OrvelTestEngine_StepFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        s_ClockSeconds += kFrameSeconds;
        s_Controller->repaintDisplayLink();
    }
}

bool ResetTestEngine()
{
    // The test's run ends as an application's does: its active objects hear the quit, which ends
    // what scripts start once a launch (the game service's and the analytics' sessions).
    BroadcastMessageToActiveGameObjects(kOnApplicationQuit);
    // Before the level goes, so that its scripts see the releases as they would.
    ReleaseTestInput();
    // What the test kept across level loads goes with its scene.
    ResetLoadedLevel(GetLoadedLevelIndex());
    bool loaded = false;
    {
        // A level switch frees the assets nothing references; what the launch loaded stays for
        // every test, as it does for the first.
        const DontSaveMarks kept(s_LaunchAssets);
        if (!LoadLevel(EngineString(), 0, false))
            return false;
        // The switch happens in the next frame's preload step.
        const int kFrameLimit = 10;
        for (int frame = 0; frame < kFrameLimit && !loaded; ++frame)
        {
            OrvelTestEngine_StepFrames(1);
            loaded = !IsLoadingLevel() && GetLoadedLevelIndex() == 0;
        }
    }
    // After the level went: its scripts may still show an alert or call a service as they go.
    ResetDeviceServices();
    DestroyMadeAssets();
    // The GUI's keyboard focus, windows and named controls as the start-up makes them, and no
    // on-screen keyboard made yet.
    CleanupGUIManager();
    InitGUIManager();
    if (KeyboardDelegate::ExistingInstance() != nullptr)
        KeyboardDelegate::Destroy();
    // The mouse the fingers drove is back where the launch left it, at rest.
    GetShellInputTarget().SetMousePosition(s_LaunchMouseX, s_LaunchMouseY);
    GetShellInputTarget().SetMouseDelta(0.0f, 0.0f, 0.0f);
    // The files and preferences the test wrote go (the preferences store writes itself out as it
    // goes); what the launch made stays.
    NSUserDefaults::resetStandardUserDefaults();
    RemoveFilesMadeSinceLaunch();
    // The clock starts over as the first level's load at start-up starts it, and the two frames
    // the shell runs as it shows the game follow at the same moment.
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
    for (int frame = 0; frame < 2; ++frame)
        s_Controller->repaintDisplayLink();
    return loaded;
}

ENGINE_TEST_EXPORT void OrvelTestEngine_AdvanceClock(double seconds)
{
    s_ClockSeconds += seconds;
}

ENGINE_TEST_EXPORT void OrvelTestEngine_SetRealtime(double seconds)
{
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        s_ClockSeconds += seconds - time->GetRealtime();
}

ENGINE_TEST_EXPORT void OrvelTestEngine_ReloadPreferences()
{
    PlayerPrefs::Sync();
    NSUserDefaults::resetStandardUserDefaults();
}

/// A loaded clip of silence, found by scripts among all loaded clips by its name.
ENGINE_TEST_EXPORT int OrvelTestEngine_CreateSilentAudioClip(const char* name, int samples)
{
    AudioClip* clip =
        static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name != nullptr ? name : "");
    const std::vector<unsigned char> wav = SilentWav(samples > 0 ? samples : 1);
    clip->SetAudioData(wav.data(), wav.size());
    s_MadeAssets.push_back(clip->GetInstanceID());
    return clip->LoadSound() ? 1 : 0;
}

/// A loaded text asset with the name and text, found by scripts among all loaded text assets; as
/// a resource it is also listed under its name (lowered, as the build writes resource paths), so
/// that Resources.Load finds it. Whether it was made.
ENGINE_TEST_EXPORT int OrvelTestEngine_CreateTextAsset(const char* name, const char* text, int asResource)
{
    if (name == nullptr || text == nullptr)
        return 0;
    ResourceManager* resources = GetResourceManagerPtr();
    if (asResource != 0 && resources == nullptr)
        return 0;
    TextAsset* asset =
        static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name);
    asset->SetScriptTextDirect(text);
    s_MadeAssets.push_back(asset->GetInstanceID());
    if (asResource != 0)
    {
        std::string path(name);
        for (char& c : path)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        resources->GetContainer().insert(ResourceContainer::value_type(path, PPtr<Object>(asset)));
    }
    return 1;
}

ENGINE_TEST_EXPORT const char* OrvelTestEngine_DeviceRoot()
{
    return Text(s_DeviceRoot != nullptr ? s_DeviceRoot->Path() : std::string());
}

/// Asks for a screenshot of the next frame, runs that frame and waits until the file is written;
/// the file's path below the Documents folder, or empty when the request was refused.
ENGINE_TEST_EXPORT const char* OrvelTestEngine_CaptureFrame(const char* fileName)
{
    if (fileName == nullptr || !RequestScreenshot(fileName, 0))
        return Text("");
    const std::string path = GetRequestedScreenshotPath();
    OrvelTestEngine_StepFrames(1);
    WaitForScreenshotWriter();
    return Text(path);
}

/// Hands a touch script to the shell's touch source; its frame numbers count from the next frame.
ENGINE_TEST_EXPORT void OrvelTestEngine_PlayTouchScript(const char* script)
{
    TouchSource::Instance().SetEntries(ParseTouchScript(script != nullptr ? script : "", "test touch script"),
                                       GetPlayerLoopFrameCount());
}

/// A key, mouse button or joystick button going down or up, as the shell reports it.
ENGINE_TEST_EXPORT void OrvelTestEngine_SetKeyState(int keyCode, int down)
{
    SetKeyStateFromShell(keyCode, down != 0);
    if (down != 0)
        s_KeysDown.insert(keyCode);
    else
        s_KeysDown.erase(keyCode);
}

/// A key press for the GUI: a KeyDown event queued for the next frame's GUI dispatch.
ENGINE_TEST_EXPORT void OrvelTestEngine_QueueGUIKeyDown(int character, int keyCode)
{
    InputEvent event;
    event.type = kInputEventKeyDown;
    event.character = uint16_t(character);
    event.keyCode = uint16_t(keyCode);
    if (InputEventQueue* queue = GetInputEventQueuePtr())
        queue->Push(event);
}

/// A pointer event of the type at a point of GUI coordinates (pixels from the top left), with the
/// delta (a wheel's turn for a scroll-wheel event), queued for the next frame's GUI dispatch, whose
/// repaint then has the pointer there.
ENGINE_TEST_EXPORT void OrvelTestEngine_QueueGUIPointerEvent(int type, float x, float y, float deltaX, float deltaY)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.delta = Vector2f(deltaX, deltaY);
    event.clickCount = 1;
    if (InputEventQueue* queue = GetInputEventQueuePtr())
        queue->Push(event);
}

/// The native records GUI styles, style states and rectangle offsets hold now.
ENGINE_TEST_EXPORT int OrvelTestEngine_LiveGUIStyleRecords()
{
    return GetLiveNativeRecordCount<GUIStyle>() + GetLiveNativeRecordCount<GUIStyleState>() +
           GetLiveNativeRecordCount<RectOffset>();
}

/// A joystick axis position, as the shell reports it before the next frame.
ENGINE_TEST_EXPORT void OrvelTestEngine_SetJoystickAxis(int joystick, int axis, float value)
{
    SetJoystickAxisFromShell(joystick, axis, value);
    s_MovedAxes[std::make_pair(joystick, axis)] = value;
}

/// The pixels of a PNG file as 8-bit RGBA, top row first, valid until the next call; null when
/// the file cannot be read.
ENGINE_TEST_EXPORT const unsigned char* OrvelTestEngine_ReadPNG(const char* path, int* width, int* height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (path == nullptr || !png_image_begin_read_from_file(&image, path))
        return nullptr;
    image.format = PNG_FORMAT_RGBA;
    s_Pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, s_Pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return nullptr;
    }
    *width = int(image.width);
    *height = int(image.height);
    return s_Pixels.data();
}

/// The player types into the on-screen keyboard: its text becomes the text.
ENGINE_TEST_EXPORT void OrvelTestEngine_SetKeyboardText(const char* text)
{
    KeyboardSetText(text != nullptr ? text : "");
}

/// The player closes the on-screen keyboard with its done button.
ENGINE_TEST_EXPORT void OrvelTestEngine_PressKeyboardDone()
{
    if (KeyboardDelegate::ExistingInstance() != nullptr)
        KeyboardDelegate::ExistingInstance()->textInputDone();
}

/// What the on-screen keyboard was last shown with: its text (null when it was never shown), and
/// its type, autocorrection, multi-line and secure options as 0 or 1.
ENGINE_TEST_EXPORT const char* OrvelTestEngine_KeyboardShownWith(int* keyboardType, int* autocorrection,
                                                                 int* multiline, int* secure)
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::ExistingInstance();
    const UITextInputView* input = keyboard != nullptr ? keyboard->GetInputView() : nullptr;
    if (input == nullptr)
        return nullptr;
    *keyboardType = input->keyboardType();
    // The shell maps autocorrection on to the input's correction type 0.
    *autocorrection = input->autocorrectionType() == 0 ? 1 : 0;
    *multiline = keyboard->IsMultiline() ? 1 : 0;
    *secure = input->isSecureTextEntry() ? 1 : 0;
    return Text(keyboard->GetShownText());
}

/// The player closes the on-screen keyboard with its cancel button.
ENGINE_TEST_EXPORT void OrvelTestEngine_CancelKeyboard()
{
    if (KeyboardDelegate::ExistingInstance() != nullptr)
        KeyboardDelegate::ExistingInstance()->textInputCancel();
}

