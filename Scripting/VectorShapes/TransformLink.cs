// Drives a target object from its own transform every frame: position (per axis), rotation and
// scale, snapped or eased. Also passes visibility and switch commands to the target's group, or
// shows and hides the target's single shape.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class TransformLink : MonoBehaviour
    {
        public GameObject target;
        public Transform targetTransform;
        public ShapeGroup targetGroup;
        public Component targetRefreshComponent;
        public VectorShape targetShape;
        public bool followPosition;
        public bool followX = true;
        public bool followY = true;
        public bool followZ = true;
        public bool followRotation;
        public bool followScale;
        public bool useLocalSpace;
        public bool visible;
        public float rotationSmoothing;
        public float positionSmoothing;
        public float scaleSmoothing;

        public GameObject Target
        {
            get { return target; }
        }

        public void SetTarget(GameObject value)
        {
            if (value == target)
                return;
            target = value;
            targetTransform = null;
            if (value != null)
                CacheTargetComponents();
        }

        public Transform GetTargetTransform()
        {
            if (targetTransform == null && target != null)
                targetTransform = target.transform;
            return targetTransform;
        }

        public void SetTargetTransform(Transform value)
        {
            targetTransform = value;
        }

        public void CacheTargetComponents()
        {
            targetGroup = target.GetComponent<ShapeGroup>();
            targetShape = target.GetComponent<VectorShape>();
            // The components that work on a group of their object: the pivot tool, the density
            // controller and the magnet, the first of them found.
            Component holder = target.GetComponent<GroupPivot>();
            if (holder == null)
                holder = target.GetComponent<DensityController>();
            if (holder == null)
                holder = target.GetComponent<ShapeMagnet>();
            targetRefreshComponent = holder;
        }

        public bool Visible
        {
            get { return visible; }
        }

        public void SetVisible(bool value)
        {
            visible = value;
            if (targetGroup != null)
                targetGroup.SetVisible(value);
            else if (targetShape != null)
                targetShape.SetRendererEnabled(value);
        }

        public void SendSwitchCommand(string text)
        {
            if (targetGroup != null)
                targetGroup.ApplySwitchCommand(text);
        }

        void Update()
        {
            Step();
        }

        static bool Snaps(float rate)
        {
            return Mathf.Approximately(rate, 0f);
        }

        public void Step()
        {
            StepBy(Time.deltaTime);
        }

        /// One step as if dt seconds had passed since the last frame.
        public void StepBy(float dt)
        {
            if (target == null)
                return;
            Transform other = GetTargetTransform();
            if (followPosition)
                FollowPosition(other, dt);
            if (followRotation)
                FollowRotation(other, dt);
            if (followScale)
                FollowScale(other, dt);
            var holder = targetRefreshComponent != null ? targetRefreshComponent as IShapeGroupHolder : null;
            ShapeGroup held = holder != null ? holder.GetGroup() : null;
            if (held != null)
                held.RequestRefresh();
        }

        void FollowPosition(Transform other, float dt)
        {
            if (useLocalSpace)
            {
                if (other.localPosition != transform.localPosition)
                    other.localPosition = transform.localPosition;
                return;
            }
            Vector3 own = transform.position;
            Vector3 current = other.position;
            if (current.x == own.x && current.y == own.y && current.z == own.z)
                return;
            Vector3 wanted = own;
            if (!(followX && followY && followZ))
                wanted = new Vector3(followX ? own.x : current.x, followY ? own.y : current.y, followZ ? own.z : current.z);
            other.position = Snaps(positionSmoothing) ? wanted : Vector3.Lerp(current, wanted, positionSmoothing * dt);
        }

        void FollowRotation(Transform other, float dt)
        {
            if (useLocalSpace)
            {
                if (!SameRotation(other.localRotation, transform.localRotation))
                    other.localRotation = transform.localRotation;
                return;
            }
            Quaternion own = transform.rotation;
            Quaternion current = other.rotation;
            if (SameRotation(current, own))
                return;
            other.rotation = Snaps(rotationSmoothing) ? own : Quaternion.Slerp(current, own, rotationSmoothing * dt);
        }

        static bool SameRotation(Quaternion a, Quaternion b)
        {
            return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
        }

        void FollowScale(Transform other, float dt)
        {
            Vector3 own = transform.localScale;
            Vector3 current = other.localScale;
            if (current.x == own.x && current.y == own.y && current.z == own.z)
                return;
            other.localScale = Snaps(scaleSmoothing) ? own : Vector3.Lerp(current, own, scaleSmoothing * dt);
        }
    }
}
