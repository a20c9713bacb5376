// Script components for the lifecycle, method-cache and wrapper tests: each records the calls
// it gets in one shared trace the native tests read back.
using System;
using System.Collections;
using OrvelEngine;

namespace MonoTestFixtures
{
    public static class ScriptTrace
    {
        static string s_Text = "";

        public static void Add(string entry)
        {
            s_Text += entry + ";";
        }

        public static string Take()
        {
            string text = s_Text;
            s_Text = "";
            return text;
        }
    }

    public class TraceScript : MonoBehaviour
    {
        void Awake() { ScriptTrace.Add("Awake"); }
        void OnEnable() { ScriptTrace.Add("OnEnable"); }
        void Start() { ScriptTrace.Add("Start"); }
        void Update() { ScriptTrace.Add("Update"); }
        void LateUpdate() { ScriptTrace.Add("LateUpdate"); }
        void FixedUpdate() { ScriptTrace.Add("FixedUpdate"); }
        void OnDisable() { ScriptTrace.Add("OnDisable"); }
        void OnDestroy() { ScriptTrace.Add("OnDestroy"); }
        void OnLevelWasLoaded(int level) { ScriptTrace.Add("OnLevelWasLoaded " + level); }
        void OnApplicationPause(bool paused) { ScriptTrace.Add("OnApplicationPause " + paused); }
    }

    // Derives its messages from TraceScript; Update is its own.
    public class DerivedTraceScript : TraceScript
    {
        void Update() { ScriptTrace.Add("DerivedUpdate"); }
    }

    public class ThrowingAwakeScript : MonoBehaviour
    {
        void Awake() { ScriptTrace.Add("Awake"); throw new InvalidOperationException("awake failed"); }
        void OnEnable() { ScriptTrace.Add("OnEnable"); }
        void Start() { ScriptTrace.Add("Start"); }
        void Update() { ScriptTrace.Add("Update"); }
        void OnDisable() { ScriptTrace.Add("OnDisable"); }
    }

    public class ThrowingUpdateScript : MonoBehaviour
    {
        void Update() { ScriptTrace.Add("Update"); throw new InvalidOperationException("update failed"); }
    }

    public class WrongSignatureScript : MonoBehaviour
    {
        void Update(int frame) { ScriptTrace.Add("Update"); }
        IEnumerator LateUpdate() { ScriptTrace.Add("LateUpdate"); yield return null; }
        IEnumerator Start() { ScriptTrace.Add("Start"); yield return null; }
        void OnRenderImage(object source) { }
        void OnLevelWasLoaded(float level) { }
        void OnApplicationPause(bool paused, int extra) { }
        void OnCollisionEnter(TextAsset other) { }
    }

    public abstract class AbstractScript : MonoBehaviour
    {
        void Update() { }
    }

    public class PlainClass
    {
        void Update() { }
    }

    public class SelfDestroyingScript : MonoBehaviour
    {
        void Awake() { ScriptTrace.Add("Awake"); }
    }
}

namespace MonoTestFixtures
{
    // What scripts see of wrappers and text assets.
    public static class WrapperChecks
    {
        public static bool IsNull(OrvelEngine.Object target) { return target == null; }
        public static bool AreEqual(OrvelEngine.Object a, OrvelEngine.Object b) { return a == b; }
        public static bool Exists(OrvelEngine.Object target) { return target; }
        public static string Text(TextAsset asset) { return asset.text; }
        public static int ByteCount(TextAsset asset) { return asset.bytes.Length; }
        public static int LastByte(TextAsset asset) { byte[] bytes = asset.bytes; return bytes[bytes.Length - 1]; }
    }
}

namespace MonoTestFixtures
{
    public interface IGreeter
    {
    }

    public class GreeterScript : MonoBehaviour, IGreeter
    {
        void Hello() { ScriptTrace.Add("Hello " + GetInstanceID()); }
        void Echo(string text) { ScriptTrace.Add("Echo " + text); }
        void Count(int value) { ScriptTrace.Add("Count " + value); }
    }

    public class SilentScript : MonoBehaviour
    {
    }

    // Destroys its own game object when greeted.
    public class GreetingDestroyerScript : MonoBehaviour
    {
        void Hello()
        {
            ScriptTrace.Add("Destroyer");
            OrvelEngine.Object.DestroyImmediate(gameObject);
        }
    }
}

namespace MonoTestFixtures.Named
{
    // A script class named like an engine component class.
    public class Transform : MonoBehaviour
    {
    }
}

namespace MonoTestFixtures
{
    // Prints its messages, for runs of the player on built data.
    public class ConsoleTraceScript : MonoBehaviour
    {
        int m_Frames;

        void Awake() { Console.WriteLine("script: Awake"); }
        void OnEnable() { Console.WriteLine("script: OnEnable"); }
        void Start() { Console.WriteLine("script: Start"); }
        void FixedUpdate() { if (m_Frames < 2) Console.WriteLine("script: FixedUpdate"); }
        void Update() { if (m_Frames < 2) Console.WriteLine("script: Update"); }
        void LateUpdate() { if (m_Frames++ < 2) Console.WriteLine("script: LateUpdate"); }
        void OnDisable() { Console.WriteLine("script: OnDisable"); }
        void OnDestroy() { Console.WriteLine("script: OnDestroy"); }
    }
}

namespace MonoTestFixtures
{
    public class TraceAsset : ScriptableObject
    {
        void Awake() { ScriptTrace.Add("Asset Awake"); }
        void OnEnable() { ScriptTrace.Add("Asset OnEnable"); }
        void OnDisable() { ScriptTrace.Add("Asset OnDisable"); }
        void OnDestroy() { ScriptTrace.Add("Asset OnDestroy"); }
    }

    public static class ObjectChecks
    {
        public static OrvelEngine.Object MakeWithNew() { return new TraceAsset(); }
        public static OrvelEngine.Object MakeWithCreateInstance() { return ScriptableObject.CreateInstance<TraceAsset>(); }
        public static int CountActive(Type type) { return OrvelEngine.Object.FindObjectsOfType(type).Length; }
        public static int CountAll(Type type) { return Resources.FindObjectsOfTypeAll(type).Length; }
        public static void DestroyNow(OrvelEngine.Object target) { OrvelEngine.Object.Destroy(target); }
    }
}

namespace MonoTestFixtures
{
    public class ArgumentScript : MonoBehaviour
    {
        void TakeInt(int value) { ScriptTrace.Add("int " + value); }
        // Quarters as integers: formatting floating-point values needs the runtime's native helper.
        void TakeFloat(float value) { ScriptTrace.Add("float/4 " + (int)(value * 4)); }
        void TakeDouble(double value) { ScriptTrace.Add("double/4 " + (int)(value * 4)); }
        void TakeBool(bool value) { ScriptTrace.Add("bool " + value); }
        void TakeObject(object value) { ScriptTrace.Add("object " + value); }
        void TakeAsset(TextAsset value) { ScriptTrace.Add("asset " + (value != null)); }
        void TakeTwo(int a, int b) { ScriptTrace.Add("two"); }
    }
}

namespace MonoTestFixtures
{
    // A managed view of a native record that is not an engine object.
    public class RecordWrapper
    {
#pragma warning disable 649
        IntPtr m_Record;
#pragma warning restore 649

        public long Record() { return m_Record.ToInt64(); }
    }
}

namespace MonoTestFixtures
{
    // Script classes whose attributes constrain the game objects they are added to.
    [SingleComponent]
    public class SingleScript : MonoBehaviour
    {
    }

    public class DerivedSingleScript : SingleScript
    {
    }

    [RequiresComponent(typeof(TraceScript))]
    public class NeedsTraceScript : MonoBehaviour
    {
    }

    // Engine messages with arguments: a float traced by its bits, collisions by the object the
    // physics module made, and a message that skips disabled behaviours beside one that does not.
    public class MessageArgumentScript : MonoBehaviour
    {
        void OnJointBreak(float force) { ScriptTrace.Add("OnJointBreak " + BitConverter.ToInt32(BitConverter.GetBytes(force), 0)); }
        void OnCollisionEnter(object collision) { ScriptTrace.Add("OnCollisionEnter " + collision); }
        void OnCollisionExit2D(object collision) { ScriptTrace.Add("OnCollisionExit2D " + collision); }
        void OnPreRender() { ScriptTrace.Add("OnPreRender"); }
        void OnBecameVisible() { ScriptTrace.Add("OnBecameVisible"); }
    }
}
