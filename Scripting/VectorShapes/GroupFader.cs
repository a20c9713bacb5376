// Fades every shape of a group to transparent over a time window. The alpha is the member's
// recorded alpha times the factor, so the fade does not compound from tick to tick and does not
// depend on the frame rate.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class GroupFader : MonoBehaviour
    {
        public ShapeGroup group;
        public bool autoStart;
        public float delay;
        public float duration;
        public float currentTime;
        public float startTime;
        public float endTime;
        public float elapsedTime;

        void Awake()
        {
            CacheGroup();
        }

        void Start()
        {
            StartIfAuto();
        }

        void Update()
        {
            Tick();
        }

        public void CacheGroup()
        {
            group = GetComponent<ShapeGroup>();
        }

        public void StartIfAuto()
        {
            if (autoStart)
                BeginFade();
        }

        public void BeginFade()
        {
            if (group == null)
                CacheGroup();
            startTime = Time.time + delay;
            endTime = startTime + duration;
        }

        public void Tick()
        {
            TickAt(Time.time);
        }

        /// One tick as at the engine time given.
        public void TickAt(float time)
        {
            currentTime = time;
            if (currentTime < startTime || endTime < currentTime)
                return;
            elapsedTime = currentTime - startTime;
            ApplyFade(1f - Mathf.InverseLerp(startTime, endTime, currentTime));
        }

        static Color Faded(Color recorded, float factor)
        {
            return new Color(recorded.r, recorded.g, recorded.b, recorded.a * factor);
        }

        public void ApplyFade(float factor)
        {
            foreach (GroupMemberRecord record in group.GetMembers())
            {
                VectorShape shape = record.spline.GetShape();
                shape.SetFillColor1(Faded(record.fillColor1, factor));
                shape.SetFillColor2(Faded(record.fillColor2, factor));
                shape.SetOutlineColor1(Faded(record.outlineColor1, factor));
                shape.SetOutlineColor2(Faded(record.outlineColor2, factor));
                shape.RefreshMeshWith(false, false, false);
            }
        }
    }
}
