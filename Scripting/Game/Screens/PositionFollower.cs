// Eases its object's local position towards a target: each frame it closes the part of the
// remaining distance that the frame time times the rate gives (at most all of it).
using OrvelEngine;

public class PositionFollower : MonoBehaviour
{
    public const float FollowRate = 2f;

    public Vector3 target = Vector3.zero;

    void Update()
    {
        transform.localPosition = Vector3.Lerp(transform.localPosition, target, Time.deltaTime * FollowRate);
    }
}
