// Filling the common table, entry by entry, with the lookup kind each entry asks for.
#include "Runtime/Mono/CommonScriptingClasses.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

namespace {

// Rebuilds the table of managed class and method pointers in one pass, so that later code, such as
// the coroutine stepping, can compare types and call methods without a search by name. The single
// function clears the table, sets up small lookup helpers with the assembly and namespace filled
// in, and then assigns the entries one after another. Required entries go through the manager's
// reporting lookups, many optional ones through the type and method registries, and the last two
// come from Mono itself. The assemblies must be loaded first. No status is returned, so code that
// reads an entry has to allow for null.
const char* const kEngineAssembly = "OrvelEngine.dll";
const char* const kEngineNamespace = "OrvelEngine";
const char* const kCoreAssembly = "mscorlib.dll";
// Has no assembly constant to go with it, because these classes are searched for across the loaded
// assemblies.
const char* const kSocialNamespace = "OrvelEngine.SocialPlatforms.GameCenter";

}

// A failed lookup does not end the pass; the entries after it are still filled. A new entry needs
// both a field in the struct and an assignment here: with the assignment forgotten the code still
// compiles, and the field stays null without any report.
void FillCommonScriptingClasses(CommonScriptingClasses& t, MonoManager& manager)
{
    // Assigning a fresh value sets every field back to null before the first lookup. On a refill
    // after another assembly load, no pointer from the earlier load can survive in an entry that
    // is not assigned again.
    t = CommonScriptingClasses();
    // For entries the engine cannot do without: a miss is reported and the field stays null.
    auto engineClass = [&](const char* name) { return manager.FindRequiredClass(kEngineAssembly, kEngineNamespace, name); };
    // Fits only types directly in System; those in System.Collections pass their namespace in full
    // further down.
    auto systemClass = [&](const char* name) { return manager.FindRequiredClass(kCoreAssembly, "System", name); };
    // Asks the type registry instead of the manager's required lookup, since an engine assembly
    // without the class is an accepted case.
    auto optionalClass = [&](const char* name) {
        return manager.GetTypeRegistry().GetTypeByName(kEngineAssembly, kEngineNamespace, name);
    };
    auto engineMethod = [&](const char* klass, const char* method) {
        return manager.FindRequiredMethod(kEngineAssembly, kEngineNamespace, klass, method);
    };
    // The method counterpart of the optional class lookup; a caller must check the entry before
    // invoking it.
    auto optionalMethod = [&](const char* klass, const char* method) {
        return manager.GetMethodRegistry().GetMethodByName(kEngineAssembly, kEngineNamespace, klass, method, 0);
    };

    t.monoBehaviour = engineClass("MonoBehaviour");
    t.component = engineClass("Component");
    t.scriptableObject = engineClass("ScriptableObject");
    t.vector2 = engineClass("Vector2");
    t.vector3 = engineClass("Vector3");
    t.vector4 = engineClass("Vector4");
    t.rect = engineClass("Rect");
    t.rectOffset = engineClass("RectOffset");
    t.quaternion = engineClass("Quaternion");
    t.matrix4x4 = engineClass("Matrix4x4");
    t.bounds = engineClass("Bounds");
    t.resolution = engineClass("Resolution");
    t.particle = engineClass("Particle");
    t.color = engineClass("Color");
    t.color32 = engineClass("Color32");
    t.camera = engineClass("Camera");
    t.renderTexture = engineClass("RenderTexture");
    t.layerMask = engineClass("LayerMask");
    t.serializeField = engineClass("SerializeField");
    t.waitForSeconds = engineClass("WaitForSeconds");
    t.waitForFixedUpdate = engineClass("WaitForFixedUpdate");
    t.waitForEndOfFrame = engineClass("WaitForEndOfFrame");
    t.characterInfo = engineClass("CharacterInfo");
    t.assetBundleCreateRequest = engineClass("AssetBundleCreateRequest");
    t.coroutine = engineClass("Coroutine");
    t.event = engineClass("Event");
    // The engine's own Object, not System.Object, which has a separate entry below; only the
    // namespace tells the two apart.
    t.object = engineClass("Object");
    t.iSerializationCallbackReceiver = engineClass("ISerializationCallbackReceiver");
    t.guiStyle = engineClass("GUIStyle");
    t.guiSkin = engineClass("GUISkin");
    t.textGenerator = engineClass("TextGenerator");
    t.animationCurve = engineClass("AnimationCurve");
    t.keyframe = engineClass("Keyframe");
    t.boneWeight = engineClass("BoneWeight");
    t.animationEvent = engineClass("AnimationEvent");
    t.assetBundleRequest = engineClass("AssetBundleRequest");
    t.resourceRequest = engineClass("ResourceRequest");
    t.asyncOperation = engineClass("AsyncOperation");
    t.cacheIndex = engineClass("CacheIndex");
    t.gradient = engineClass("Gradient");
    t.gradientColorKey = engineClass("GradientColorKey");
    t.gradientAlphaKey = engineClass("GradientAlphaKey");
    t.animatorStateInfo = engineClass("AnimatorStateInfo");
    t.animatorTransitionInfo = engineClass("AnimatorTransitionInfo");
    t.animationInfo = engineClass("AnimationInfo");
    t.skeletonBone = engineClass("SkeletonBone");
    t.humanBone = engineClass("HumanBone");
    t.uiVertex = engineClass("UIVertex");
    t.uiCharInfo = engineClass("UICharInfo");
    t.uiLineInfo = engineClass("UILineInfo");
    t.display = engineClass("Display");
    // The non-generic interface, spelled out in full because the System helper would look in the
    // wrong namespace.
    t.iEnumerator = manager.FindRequiredClass(kCoreAssembly, "System.Collections", "IEnumerator");
    t.systemObject = systemClass("Object");
    t.systemIntPtr = systemClass("IntPtr");
    t.systemUInt16 = systemClass("UInt16");
    // Metadata names are used here, not C# keywords: uint is found as UInt32, float as Single, and
    // a search for the keyword would fail.
    t.systemUInt32 = systemClass("UInt32");
    t.systemInt16 = systemClass("Int16");
    t.systemMulticastDelegate = systemClass("MulticastDelegate");
    t.systemByte = systemClass("Byte");
    t.systemInt32 = systemClass("Int32");
    t.systemString = systemClass("String");
    t.systemSingle = systemClass("Single");
    t.systemDouble = systemClass("Double");
    t.raycastHit = optionalClass("RaycastHit");
    t.raycastHit2D = optionalClass("RaycastHit2D");
    t.animationState = optionalClass("AnimationState");
    t.collider = optionalClass("Collider");
    t.www = optionalClass("WWW");
    t.mesh = optionalClass("Mesh");
    t.collision = optionalClass("Collision");
    t.contactPoint = optionalClass("ContactPoint");
    t.controllerColliderHit = optionalClass("ControllerColliderHit");
    t.collision2D = optionalClass("Collision2D");
    t.contactPoint2D = optionalClass("ContactPoint2D");
    t.rpc = optionalClass("RPC");
    t.hostData = optionalClass("HostData");
    t.bitStream = optionalClass("BitStream");
    t.networkPlayer = optionalClass("NetworkPlayer");
    t.networkViewID = optionalClass("NetworkViewID");
    t.networkMessageInfo = optionalClass("NetworkMessageInfo");
    t.terrain = optionalClass("Terrain");
    t.detailPrototype = optionalClass("DetailPrototype");
    t.treePrototype = optionalClass("TreePrototype");
    t.treeInstance = optionalClass("TreeInstance");
    t.splatPrototype = optionalClass("SplatPrototype");
    t.cachedFile = optionalClass("CachedFile");
    t.imageEffectOpaque = optionalClass("ImageEffectOpaque");
    t.imageEffectTransformsToLDR = optionalClass("ImageEffectTransformsToLDR");
    t.proceduralPropertyDescription = optionalClass("ProceduralPropertyDescription");
    t.webCamDevice = optionalClass("WebCamDevice");
    t.adBannerView = optionalClass("ADBannerView");
    t.adInterstitialAd = optionalClass("ADInterstitialAd");
    t.hideInInspector = manager.GetEngineClass("HideInInspector", false);
    t.serializePrivateVariables = manager.GetEngineClass("SerializePrivateVariables", false);
    // The argument order differs from the required lookup: class name first, then namespace. Both
    // are plain C strings, so swapping them would compile and simply find nothing.
    t.gameCenterPlatform = manager.FindClassInLoadedAssemblies("GameCenterPlatform", kSocialNamespace);
    t.gcScoreData = manager.FindClassInLoadedAssemblies("GcScoreData", kSocialNamespace);
    t.gcAchievementData = manager.FindClassInLoadedAssemblies("GcAchievementData", kSocialNamespace);
    t.gcAchievementDescriptionData = manager.FindClassInLoadedAssemblies("GcAchievementDescriptionData", kSocialNamespace);
    t.gcUserProfileData = manager.FindClassInLoadedAssemblies("GcUserProfileData", kSocialNamespace);
    // The string has to match the managed method name exactly, including affixes such as _Internal
    // that the field name leaves out.
    t.invokeFontTextureRebuildCallback = engineMethod("Font", "InvokeFontTextureRebuildCallback_Internal");
    // This and the next entry are the interface's own declarations, which have no body. To run one
    // on an object, the implementation in the object's class has to be resolved first.
    t.onBeforeSerialize = engineMethod("ISerializationCallbackReceiver", "OnBeforeSerialize");
    t.onAfterDeserialize = engineMethod("ISerializationCallbackReceiver", "OnAfterDeserialize");
    t.setupCoroutineInvokeMember = engineMethod("SetupCoroutine", "InvokeMember");
    t.setupCoroutineInvokeStatic = engineMethod("SetupCoroutine", "InvokeStatic");
    t.checkIsEditorScript = engineMethod("AttributeHelperEngine", "CheckIsEditorScript");
    t.getRequiredComponents = engineMethod("AttributeHelperEngine", "GetRequiredComponents");
    t.getParentTypeDisallowingMultipleInclusion = engineMethod("AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion");
    t.extractStackTrace = engineMethod("StackTraceUtility", "ExtractStackTrace");
    t.extractStringFromExceptionInternal = engineMethod("StackTraceUtility", "ExtractStringFromExceptionInternal");
    t.postprocessStacktrace = engineMethod("StackTraceUtility", "PostprocessStacktrace");
    t.setProjectFolder = engineMethod("StackTraceUtility", "SetProjectFolder");
    t.callLogCallback = engineMethod("Application", "CallLogCallback");
    t.beginGUI = engineMethod("GUIUtility", "BeginGUI");
    t.endGUI = engineMethod("GUIUtility", "EndGUI");
    t.endGUIFromException = engineMethod("GUIUtility", "EndGUIFromException");
    t.callWindowDelegate = engineMethod("GUI", "CallWindowDelegate");
    t.makeMasterEventCurrent = engineMethod("Event", "Internal_MakeMasterEventCurrent");
    t.doSendMouseEvents = engineMethod("SendMouseEvents", "DoSendMouseEvents");
    t.recreateDisplayList = engineMethod("Display", "RecreateDisplayList");
    t.fireDisplaysUpdated = engineMethod("Display", "FireDisplaysUpdated");
    // The engine method helper is tied to the engine assembly, so the core-library methods name
    // their assembly and namespace themselves.
    t.enumeratorMoveNext = manager.FindRequiredMethod(kCoreAssembly, "System.Collections", "IEnumerator", "MoveNext");
    // Current is a property; in metadata its getter is a method called get_Current, and that is
    // the name to search for.
    t.enumeratorGetCurrent = manager.FindRequiredMethod(kCoreAssembly, "System.Collections", "IEnumerator", "get_Current");
    t.disposableDispose = manager.FindRequiredMethod(kCoreAssembly, "System", "IDisposable", "Dispose");
    t.fireBannerWasClicked = optionalMethod("ADBannerView", "FireBannerWasClicked");
    t.fireBannerWasLoaded = optionalMethod("ADBannerView", "FireBannerWasLoaded");
    t.fireInterstitialWasLoaded = optionalMethod("ADInterstitialAd", "FireInterstitialWasLoaded");
    // Mono hands out its core classes directly, so this needs no name lookup.
    t.enumClass = mono_get_enum_class();
    // The second argument is the array rank: 1 gives the class of float[], while 2 would give
    // float[,].
    t.floatArrayClass = mono_array_class_get(mono_get_single_class(), 1);
}
