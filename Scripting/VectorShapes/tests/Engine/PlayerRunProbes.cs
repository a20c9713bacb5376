// The scripts of the shape kit's player runs (tests/Player): they report what a built scene did
// on "probe", "clicked", "button" and "chain" lines, and move what the runs move.
using System;
using OrvelEngine;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    /// Prints where the screenshots are to be probed ("probe <name> <x> <y>", pixels from the top
    /// left) and, each frame, the button's scale, the marker's x and the number of clones.
    public class ButtonRunProbe : MonoBehaviour
    {
        /// The object of the button (found by name: the button's click list names this probe, and
        /// a reference back would make the two refer to each other).
        public string buttonName = "Button";
        public Transform marker;
        public GameObject spark;
        ShapeButton button;

        void Awake()
        {
            button = GameObject.Find(buttonName).GetComponent<ShapeButton>();
        }

        static void Probe(string name, Vector3 world)
        {
            Vector3 screen = Camera.main.WorldToScreenPoint(world);
            Console.WriteLine("probe " + name + " " + (int)Math.Floor(screen.x) + " " + (Screen.height - 1 - (int)Math.Floor(screen.y)));
        }

        void Start()
        {
            Probe("hoverEdge", new Vector3(1.3f, 0f, 0f));
            Probe("centre", Vector3.zero);
            Probe("markerStart", marker.position);
            Probe("markerEnd", new Vector3(-marker.position.x, marker.position.y, marker.position.z));
        }

        int CountClones()
        {
            int clones = 0;
            foreach (GameObject found in FindObjectsOfType(typeof(GameObject)))
            {
                if (found.name == spark.name + "(Clone)")
                    ++clones;
            }
            return clones;
        }

        void LateUpdate()
        {
            Console.WriteLine("button " + button.transform.localScale.x.ToString("R") + " " + marker.position.x.ToString("R") + " " +
                              CountClones());
        }

        void OnShapeButtonClick(GameObject from)
        {
            AudioSource sound = button.GetActions().click.sound;
            Console.WriteLine("clicked " + from.name + " sound " + (sound != null && sound.isPlaying));
        }
    }

    /// Builds the rig at start and moves its target round a circle after every frame's updates,
    /// printing first how far the chain's tip is from where the target was ("chain <distance>").
    public class BoneChainRunProbe : MonoBehaviour
    {
        public BoneChainRig rig;
        public Vector3 centre;
        public float radius = 2.5f;
        int m_Step;

        void Start()
        {
            rig.Build();
            rig.active = true;
            MoveTarget();
        }

        void MoveTarget()
        {
            float angle = 0.15f * m_Step++;
            rig.chain.target.position = centre + new Vector3(radius * Mathf.Cos(angle), radius * Mathf.Sin(angle), 0f);
        }

        void LateUpdate()
        {
            BoneChain chain = rig.chain;
            Transform tip = chain.bones[chain.bones.Count - 1];
            Console.WriteLine("chain " + Vector3.Distance(tip.position, chain.target.position).ToString("R"));
            MoveTarget();
        }
    }
    /// Switches the magnets of its group on, then moves the magnet out along x by up to 1.2 and
    /// back over 30 frames, starting after four frames ("magnet <step> <offset>" each frame);
    /// prints where the screenshots are to be probed.
    public class MagnetRunProbe : MonoBehaviour
    {
        const int kStartFrame = 4;
        const int kSteps = 30;
        const float kStep = 0.08f;

        public ShapeMagnet magnet;
        Vector3 m_Rest;
        int m_Frame;

        void Start()
        {
            m_Rest = magnet.transform.position;
            magnet.SetGroupActive(true);
            Vector3 screen = Camera.main.WorldToScreenPoint(m_Rest + new Vector3(0.6f, 0f, 0f));
            Console.WriteLine("probe bulge " + (int)Math.Floor(screen.x) + " " + (Screen.height - 1 - (int)Math.Floor(screen.y)));
        }

        void LateUpdate()
        {
            int step = ++m_Frame - kStartFrame;
            if (step < 0 || step > kSteps)
                return;
            float offset = (step <= kSteps / 2 ? step : kSteps - step) * kStep;
            magnet.transform.position = m_Rest + new Vector3(offset, 0f, 0f);
            Console.WriteLine("magnet " + step + " " + offset.ToString("R"));
        }
    }

    /// Plays the flip-book of its object: the children made frames of a sequence, the first one
    /// shown, its clip built and played. Prints where the screenshots are to be probed (at each
    /// frame's object, "probe frame<i> <x> <y>") and, when the clip's time first reaches each of
    /// 0.05, 0.15 and 0.25 s, has that frame's picture written ("screenshot <n> <clip time> <path>").
    public class FrameAnimatorRunProbe : MonoBehaviour
    {
        static readonly float[] shotTimes = { 0.05f, 0.15f, 0.25f };
        AnimationState state;
        int taken;

        void Start()
        {
            FrameAnimator animator = GetComponent<FrameAnimator>();
            var sequence = new FrameSequence();
            sequence.owner = animator;
            animator.sequences.Add(sequence);
            sequence.AddChildFrames(gameObject);
            animator.MarkAllFramesDirty();
            AnimationClip clip = animator.BuildClip(sequence);
            animator.ShowIndex();
            Animation animation = GetComponent<Animation>();
            animation.Play(clip.name);
            state = animation[clip.name];
            for (int i = 0; i < sequence.frames.Count; ++i)
            {
                Vector3 screen = Camera.main.WorldToScreenPoint(sequence.frames[i].gameObject.transform.position);
                Console.WriteLine("probe frame" + i + " " + (int)Math.Floor(screen.x) + " " + (Screen.height - 1 - (int)Math.Floor(screen.y)));
            }
        }

        void LateUpdate()
        {
            if (state == null || taken >= shotTimes.Length || state.time < shotTimes[taken])
                return;
            string name = "frame-" + taken + ".png";
            Application.CaptureScreenshot(name);
            Console.WriteLine("screenshot " + taken + " " + state.time.ToString("R") + " " +
                              System.IO.Path.Combine(Application.persistentDataPath, name));
            ++taken;
        }
    }
}
