// While J is held, shakes every control point but the last by a random amount each frame; the
// shape is rebuilt every frame.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ShapeJitterTest : MonoBehaviour
    {
        const float kJitter = 0.25f;

        public VectorShape shape;

        void Start()
        {
            shape = GetComponent<VectorShape>();
        }

        void Update()
        {
            if (shape == null)
                return;
            if (Input.GetKey(KeyCode.J))
                Jitter();
            shape.RefreshMesh();
        }

        /// Moves x and y of each point but the last by one random amount and puts it at z 0.
        public void Jitter()
        {
            for (int i = 0; i < shape.GetPointCount() - 1; ++i)
            {
                float r = Random.Range(-kJitter, kJitter);
                Vector3 p = shape.GetPointPosition(i);
                shape.SetPointPosition(i, new Vector3(p.x + r, p.y + r, 0f));
            }
        }
    }
}
