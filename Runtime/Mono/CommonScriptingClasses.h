// The managed classes and methods the engine needs by name, looked up once after every
// assembly load so nothing searches by name on hot paths. Entries stay null when missing.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// Holds one pointer per managed class or method that native code refers to, grouped by where it is
// looked up and whether it may be missing. Every field starts as null, and the fill function
// resets them all before it assigns them, so a null means not found or not filled yet. The struct
// is plain data without locking or ownership: it does not keep the classes alive, and copying it
// copies only pointers. Coroutine code reads it through the scripting manager to decide what a
// yielded value waits for.
struct CommonScriptingClasses {
    // Engine classes (namespace OrvelEngine); a missing one is reported.
    ScriptingClassPtr monoBehaviour = nullptr;
    ScriptingClassPtr component = nullptr;
    ScriptingClassPtr scriptableObject = nullptr;
    ScriptingClassPtr vector2 = nullptr;
    ScriptingClassPtr vector3 = nullptr;
    ScriptingClassPtr vector4 = nullptr;
    ScriptingClassPtr rect = nullptr;
    ScriptingClassPtr rectOffset = nullptr;
    ScriptingClassPtr quaternion = nullptr;
    ScriptingClassPtr matrix4x4 = nullptr;
    ScriptingClassPtr bounds = nullptr;
    ScriptingClassPtr resolution = nullptr;
    ScriptingClassPtr particle = nullptr;
    ScriptingClassPtr color = nullptr;
    ScriptingClassPtr color32 = nullptr;
    ScriptingClassPtr camera = nullptr;
    ScriptingClassPtr renderTexture = nullptr;
    ScriptingClassPtr layerMask = nullptr;
    ScriptingClassPtr serializeField = nullptr;
    // The coroutine code reads the wait time from the first instance field this class declares, as
    // a float. Yielding a wait of 2.5 seconds gives a delay of 2.5, so the managed class must keep
    // that field first.
    ScriptingClassPtr waitForSeconds = nullptr;
    // For this class and the end-of-frame one only the type of the yielded value counts; no field
    // is read, and the delay is 0 with a different call mode.
    ScriptingClassPtr waitForFixedUpdate = nullptr;
    ScriptingClassPtr waitForEndOfFrame = nullptr;
    ScriptingClassPtr characterInfo = nullptr;
    ScriptingClassPtr assetBundleCreateRequest = nullptr;
    // While this is null no managed wrapper can be created for a coroutine, and the creating
    // function returns null.
    ScriptingClassPtr coroutine = nullptr;
    ScriptingClassPtr event = nullptr;
    // Base type in the engine namespace; systemObject is the core library's type of the same short
    // name.
    ScriptingClassPtr object = nullptr;
    ScriptingClassPtr iSerializationCallbackReceiver = nullptr;
    ScriptingClassPtr guiStyle = nullptr;
    ScriptingClassPtr guiSkin = nullptr;
    ScriptingClassPtr textGenerator = nullptr;
    ScriptingClassPtr animationCurve = nullptr;
    ScriptingClassPtr keyframe = nullptr;
    ScriptingClassPtr boneWeight = nullptr;
    ScriptingClassPtr animationEvent = nullptr;
    ScriptingClassPtr assetBundleRequest = nullptr;
    ScriptingClassPtr resourceRequest = nullptr;
    // Yielded objects of derived classes match too. The native pointer is read from the first
    // instance field declared by this class itself, so fields added in a derived class do not
    // disturb it.
    ScriptingClassPtr asyncOperation = nullptr;
    ScriptingClassPtr cacheIndex = nullptr;
    ScriptingClassPtr gradient = nullptr;
    ScriptingClassPtr gradientColorKey = nullptr;
    ScriptingClassPtr gradientAlphaKey = nullptr;
    ScriptingClassPtr animatorStateInfo = nullptr;
    ScriptingClassPtr animatorTransitionInfo = nullptr;
    ScriptingClassPtr animationInfo = nullptr;
    ScriptingClassPtr skeletonBone = nullptr;
    ScriptingClassPtr humanBone = nullptr;
    ScriptingClassPtr uiVertex = nullptr;
    ScriptingClassPtr uiCharInfo = nullptr;
    ScriptingClassPtr uiLineInfo = nullptr;
    ScriptingClassPtr display = nullptr;
    // Core-library classes; a missing one is reported.
    ScriptingClassPtr iEnumerator = nullptr;
    ScriptingClassPtr systemObject = nullptr;
    ScriptingClassPtr systemIntPtr = nullptr;
    ScriptingClassPtr systemUInt16 = nullptr;
    ScriptingClassPtr systemUInt32 = nullptr;
    ScriptingClassPtr systemInt16 = nullptr;
    // The base class of all C# delegate types, so a subclass test against it recognises a
    // delegate.
    ScriptingClassPtr systemMulticastDelegate = nullptr;
    ScriptingClassPtr systemByte = nullptr;
    ScriptingClassPtr systemInt32 = nullptr;
    ScriptingClassPtr systemString = nullptr;
    ScriptingClassPtr systemSingle = nullptr;
    ScriptingClassPtr systemDouble = nullptr;
    // Optional engine classes.
    ScriptingClassPtr raycastHit = nullptr;
    ScriptingClassPtr raycastHit2D = nullptr;
    ScriptingClassPtr animationState = nullptr;
    ScriptingClassPtr collider = nullptr;
    // When null, a yielded value is never taken for a download; it goes on to the asynchronous
    // operation test and otherwise resumes in the next frame.
    ScriptingClassPtr www = nullptr;
    ScriptingClassPtr mesh = nullptr;
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr contactPoint = nullptr;
    ScriptingClassPtr controllerColliderHit = nullptr;
    ScriptingClassPtr collision2D = nullptr;
    ScriptingClassPtr contactPoint2D = nullptr;
    ScriptingClassPtr rpc = nullptr;
    ScriptingClassPtr hostData = nullptr;
    ScriptingClassPtr bitStream = nullptr;
    ScriptingClassPtr networkPlayer = nullptr;
    ScriptingClassPtr networkViewID = nullptr;
    ScriptingClassPtr networkMessageInfo = nullptr;
    ScriptingClassPtr terrain = nullptr;
    ScriptingClassPtr detailPrototype = nullptr;
    ScriptingClassPtr treePrototype = nullptr;
    ScriptingClassPtr treeInstance = nullptr;
    ScriptingClassPtr splatPrototype = nullptr;
    ScriptingClassPtr cachedFile = nullptr;
    ScriptingClassPtr imageEffectOpaque = nullptr;
    ScriptingClassPtr imageEffectTransformsToLDR = nullptr;
    ScriptingClassPtr proceduralPropertyDescription = nullptr;
    ScriptingClassPtr webCamDevice = nullptr;
    ScriptingClassPtr adBannerView = nullptr;
    ScriptingClassPtr adInterstitialAd = nullptr;
    // Engine attribute classes looked up in the engine assembly itself.
    ScriptingClassPtr hideInInspector = nullptr;
    ScriptingClassPtr serializePrivateVariables = nullptr;
    // Social-platform classes of any loaded assembly (optional).
    ScriptingClassPtr gameCenterPlatform = nullptr;
    // The gc entries are looked up independently of one another, so finding one does not prove
    // that the rest are present.
    ScriptingClassPtr gcScoreData = nullptr;
    ScriptingClassPtr gcAchievementData = nullptr;
    ScriptingClassPtr gcAchievementDescriptionData = nullptr;
    ScriptingClassPtr gcUserProfileData = nullptr;
    // Engine methods; a missing one is reported.
    ScriptingMethodPtr invokeFontTextureRebuildCallback = nullptr;
    // Declared on the callback receiver interface, so it identifies the method but has no code of
    // its own to run.
    ScriptingMethodPtr onBeforeSerialize = nullptr;
    ScriptingMethodPtr onAfterDeserialize = nullptr;
    ScriptingMethodPtr setupCoroutineInvokeMember = nullptr;
    ScriptingMethodPtr setupCoroutineInvokeStatic = nullptr;
    ScriptingMethodPtr checkIsEditorScript = nullptr;
    ScriptingMethodPtr getRequiredComponents = nullptr;
    ScriptingMethodPtr getParentTypeDisallowingMultipleInclusion = nullptr;
    ScriptingMethodPtr extractStackTrace = nullptr;
    ScriptingMethodPtr extractStringFromExceptionInternal = nullptr;
    ScriptingMethodPtr postprocessStacktrace = nullptr;
    ScriptingMethodPtr setProjectFolder = nullptr;
    ScriptingMethodPtr callLogCallback = nullptr;
    ScriptingMethodPtr beginGUI = nullptr;
    ScriptingMethodPtr endGUI = nullptr;
    ScriptingMethodPtr endGUIFromException = nullptr;
    ScriptingMethodPtr callWindowDelegate = nullptr;
    ScriptingMethodPtr makeMasterEventCurrent = nullptr;
    ScriptingMethodPtr doSendMouseEvents = nullptr;
    ScriptingMethodPtr recreateDisplayList = nullptr;
    ScriptingMethodPtr fireDisplaysUpdated = nullptr;
    // Core-library methods; a missing one is reported.
    ScriptingMethodPtr enumeratorMoveNext = nullptr;
    // The getter of the enumerator's Current property. A coroutine step reads Current only after
    // MoveNext has returned true.
    ScriptingMethodPtr enumeratorGetCurrent = nullptr;
    ScriptingMethodPtr disposableDispose = nullptr;
    // Optional engine methods.
    ScriptingMethodPtr fireBannerWasClicked = nullptr;
    // Belongs to the optional banner class, so it can be null even when every required entry was
    // found.
    ScriptingMethodPtr fireBannerWasLoaded = nullptr;
    ScriptingMethodPtr fireInterstitialWasLoaded = nullptr;
    // From the runtime itself.
    ScriptingClassPtr enumClass = nullptr;
    // The class of the one-dimensional array float[], not of its element type, which is
    // systemSingle.
    ScriptingClassPtr floatArrayClass = nullptr;
};

// A forward declaration is enough because the function below takes the manager by reference; users
// of the table need not include the manager's header.
class MonoManager;
/// Looks every entry up once; missing required entries are reported and stay null.
void FillCommonScriptingClasses(CommonScriptingClasses& table, MonoManager& manager);
