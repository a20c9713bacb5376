// Script components of the player's end-to-end tests: each prints one "trace <label> <message>"
// line per call it gets (or per field it found on waking), which the tests read from the
// player's output.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using OrvelEngine;

namespace PlayerTestScripts
{
    public abstract class TracingScript : MonoBehaviour
    {
        protected abstract string Label { get; }

        protected void Trace(string message)
        {
            Console.WriteLine("trace " + Label + " " + message);
        }

        void Awake() { Trace("Awake"); }
        void OnEnable() { Trace("OnEnable"); }
        // Formatting a number needs the runtime's native library beside the data folder.
        void Start() { Trace("Start " + 1.25f.ToString("F2", CultureInfo.InvariantCulture)); }
        void FixedUpdate() { Trace("FixedUpdate"); }
        void Update() { Trace("Update"); }
        void LateUpdate() { Trace("LateUpdate"); }
    }

    // Asks for the crash of its mode when it starts; traces what happens when the call returns.
    public class SuicideScript : TracingScript
    {
        public int mode;

        protected override string Label { get { return "suicide"; } }

        void Start()
        {
            Trace("mode " + mode);
            Application.CommitSuicide(mode);
            Trace("returned");
        }
    }

    public class EnabledScript : TracingScript
    {
        protected override string Label { get { return "enabled"; } }
    }

    public class DisabledScript : TracingScript
    {
        protected override string Label { get { return "disabled"; } }
    }

    public class ThrowingAwakeScript : TracingScript
    {
        protected override string Label { get { return "throwing"; } }

        void Awake()
        {
            Trace("Awake");
            throw new InvalidOperationException("awake failed");
        }
    }

    // Numbers the frames it sees by their Update and traces each with the fixed steps that ran
    // since the previous Update; a coroutine started in Start traces the frame it resumes in
    // after waiting 0.09 seconds.
    public class TimingScript : MonoBehaviour
    {
        int m_Frame;
        int m_FixedSteps;

        static void Trace(string message) { Console.WriteLine("trace timing " + message); }

        void Start() { StartCoroutine(WaitBriefly()); }

        IEnumerator WaitBriefly()
        {
            yield return new WaitForSeconds(0.09f);
            Trace("resumed in frame " + m_Frame);
        }

        void FixedUpdate() { ++m_FixedSteps; }

        void Update()
        {
            ++m_Frame;
            Trace("frame " + m_Frame + " fixed steps " + m_FixedSteps);
            m_FixedSteps = 0;
        }
    }

    public enum Difficulty { Easy, Normal, Hard }

    [Serializable]
    public class Answer
    {
        public string text;
        public int points;
        public int tries = 3;
        public string hint;

        public Answer() { hint = "none"; }

        public override string ToString() { return text + "=" + points + "/" + tries + "/" + hint; }
    }

    // Fields of every kind a built level sets; Awake traces what it finds under the label
    // "fields:<title>". The initial values show which fields the level left alone.
    public class FieldsScript : MonoBehaviour
    {
        public string title = "unset";
        public int count = -1;
        public float speed;
        public bool shuffled;
        public Difficulty difficulty = Difficulty.Normal;
        public Vector3 offset;
        public Color tint;
        public int[] scores;
        public List<string> regions;
        public Answer answer;
        public List<Answer> answers;
        public GameObject target;
        public Transform anchor;
        public FieldsScript partner;
        [SerializeField] int hidden;
        public int untouched = 42;

        static string Number(float value)
        {
            return value.ToString("0.###", CultureInfo.InvariantCulture);
        }

        static string Described(OrvelEngine.Object value)
        {
            return (object)value == null ? "null" : value.GetType().Name;
        }

        void Trace(string message)
        {
            Console.WriteLine("trace fields:" + title + " " + message);
        }

        void Awake()
        {
            Trace("count " + count);
            Trace("speed " + Number(speed));
            Trace("shuffled " + shuffled);
            Trace("difficulty " + difficulty);
            Trace("offset " + Number(offset.x) + " " + Number(offset.y) + " " + Number(offset.z));
            Trace("tint " + Number(tint.r) + " " + Number(tint.g) + " " + Number(tint.b) + " " + Number(tint.a));
            Trace("scores " + (scores == null ? "null" : string.Join(",", Array.ConvertAll(scores, s => s.ToString()))));
            Trace("regions " + (regions == null ? "null" : string.Join(",", regions.ToArray())));
            Trace("answer " + (answer == null ? "null" : answer.ToString()));
            List<string> answerTexts = new List<string>();
            if (answers != null)
                foreach (Answer each in answers)
                    answerTexts.Add(each == null ? "null" : each.ToString());
            Trace("answers " + string.Join(",", answerTexts.ToArray()));
            Trace("target " + Described(target));
            Trace("anchor " + Described(anchor));
            Trace("partner " + ((object)partner == null ? "null" : partner.title));
            // The partner's target is the same object as this one's when both name it.
            Trace("same target " + ((object)partner != null && (object)target != null &&
                                    partner.target.GetInstanceID() == target.GetInstanceID()));
            Trace("hidden " + hidden);
            Trace("untouched " + untouched);
        }
    }

    // Asks for the build's next level from its Start; the level is switched by the next frame.
    public class NextLevelScript : MonoBehaviour
    {
        void Start()
        {
            Console.WriteLine("trace next-level from " + Application.loadedLevel);
            Application.LoadLevel(Application.loadedLevel + 1);
        }
    }
}
