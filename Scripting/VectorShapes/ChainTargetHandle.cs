// The marker on a bone chain rig's target: an editor icon, and two of the rig's settings
// reached from the target (whether the tip takes the target's rotation, and the rig's active flag).
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ChainTargetHandle : MonoBehaviour
    {
        public const string kActiveIcon = "BoneChainTargetActive";
        public const string kInactiveIcon = "BoneChainTargetInactive";

        public BoneChainRig owner;
        public bool showIcon = true;
        /// The owner's active flag when last synchronised.
        public bool ownerFlagMirror;

        public bool GetMatchRotation()
        {
            return owner != null && owner.chain != null && owner.chain.matchTargetRotation;
        }

        public void SetMatchRotation(bool match)
        {
            if (owner != null && owner.chain != null)
                owner.chain.matchTargetRotation = match;
        }

        public bool GetOwnerFlag()
        {
            return owner != null && owner.active;
        }

        public void SetOwnerFlag(bool value)
        {
            if (owner != null)
                owner.active = value;
        }

        public void SyncOwnerFlag()
        {
            if (owner != null)
                ownerFlagMirror = owner.active;
        }

        void OnDrawGizmos()
        {
            if (showIcon)
                VectorShape.GetGizmoLines().DrawIcon(transform.position, GetOwnerFlag() ? kActiveIcon : kInactiveIcon);
        }
    }
}
