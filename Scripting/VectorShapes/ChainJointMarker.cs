// Marks a child as the joint a bone chain's rig follows when a transform has several children.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ChainJointMarker : MonoBehaviour
    {
    }
}
