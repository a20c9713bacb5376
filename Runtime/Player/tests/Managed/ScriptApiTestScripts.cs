// Script components of the player's test of the script API as a game uses it: a prefab's scripts
// wake by their execution order when a script instantiates it, messages hand their values to the
// receiver, a text asset reads as its text and an object kept by the application survives a
// level load while the rest of the scene is disabled and destroyed. Each prints "trace api ..."
// lines.
using System;
using OrvelEngine;
using Object = OrvelEngine.Object;

namespace PlayerTestScripts
{
    // A script of the prefab: traces its wake-up with its game object's name.
    public abstract class OrderedWakeScript : MonoBehaviour
    {
        protected abstract string Order { get; }

        void Awake() { Console.WriteLine("trace api wake " + Order + " " + gameObject.name); }
    }

    public class EarlyWakeScript : OrderedWakeScript
    {
        protected override string Order { get { return "-10"; } }
    }

    public class MiddleWakeScript : OrderedWakeScript
    {
        protected override string Order { get { return "0"; } }
    }

    public class LateWakeScript : OrderedWakeScript
    {
        protected override string Order { get { return "10"; } }
    }

    public class PickReceiverScript : MonoBehaviour
    {
        void OnPicked(int count) { Console.WriteLine("trace api picked " + count + " on " + gameObject.name); }

        // A level switch takes the receiver as a destroy call does: disabled, then destroyed.
        void OnDisable() { Console.WriteLine("trace api disabled " + gameObject.name); }

        void OnDestroy() { Console.WriteLine("trace api destroyed " + gameObject.name); }
    }

    public class ScriptApiScript : MonoBehaviour
    {
        static bool s_LevelReloaded;

        public GameObject prefab;
        public TextAsset notes;
        public GameObject receiver;

        static void Trace(string message) { Console.WriteLine("trace api " + message); }

        void Start()
        {
            if (s_LevelReloaded)
            {
                Trace("after load: kept " + (GameObject.Find("Keeper") != null) + ", dropped " +
                      (GameObject.Find("Dropped") == null) + ", api objects " + FindObjectsOfType(typeof(ScriptApiScript)).Length);
                return;
            }
            s_LevelReloaded = true;

            GameObject clone = (GameObject)Object.Instantiate(prefab);
            Trace("instantiated " + clone.name);

            // A value of type int is the message's value in every form.
            receiver.SendMessage("OnPicked", 1);
            receiver.GetComponent<PickReceiverScript>().SendMessage("OnPicked", 2);
            receiver.BroadcastMessage("OnPicked", 3);
            receiver.transform.GetChild(0).gameObject.SendMessageUpwards("OnPicked", 4);
            receiver.GetComponent<PickReceiverScript>().BroadcastMessage("OnPicked", 5);
            // An options value is the options: no receiver is required.
            GameObject quiet = new GameObject("Quiet");
            quiet.SendMessage("OnPicked", SendMessageOptions.DontRequireReceiver);
            quiet.SendMessageUpwards("OnPicked", SendMessageOptions.DontRequireReceiver);
            quiet.BroadcastMessage("OnPicked", SendMessageOptions.DontRequireReceiver);
            quiet.SendMessage("OnPicked", null, SendMessageOptions.DontRequireReceiver);
            Trace("options sent");

            Trace("notes [" + notes.ToString().Replace("\n", "|") + "] same as text " + (notes.ToString() == notes.text));

            Application.DontDestroyOnLoad(new GameObject("Keeper"));
            new GameObject("Dropped");
            Application.DontDestroyOnLoad(null);
            Application.LoadLevel(0);
        }
    }
}
