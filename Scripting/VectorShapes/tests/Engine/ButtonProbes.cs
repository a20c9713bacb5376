// What the button checks watch: a button that counts its events, a component that counts the
// click messages it gets, a pointer the checks move and press, and a record of an object.
using OrvelEngine;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class CountingButton : ShapeButton
    {
        public int clicks;
        public int enters;
        public int exits;

        public override void Click()
        {
            ++clicks;
            base.Click();
        }

        public override void HoverEnter()
        {
            ++enters;
            base.HoverEnter();
        }

        public override void HoverExit()
        {
            ++exits;
            base.HoverExit();
        }
    }

    public class ClickListener : MonoBehaviour
    {
        public int heard;
        public GameObject from;

        void OnShapeButtonClick(GameObject button)
        {
            ++heard;
            from = button;
        }
    }

    /// Pressed in the first frame after the one Point presses it in, by the game time.
    public sealed class ScriptedPointer : IShapePointer
    {
        public Vector3 at;
        bool m_Armed;
        float m_ArmedAt;
        float m_PressedAt = -1f;

        public void Point(Vector3 position, bool press)
        {
            at = position;
            m_Armed = press;
            m_ArmedAt = Time.time;
            m_PressedAt = -1f;
        }

        public Vector3 position
        {
            get { return at; }
        }

        public bool pressedThisFrame
        {
            get
            {
                float now = Time.time;
                if (!m_Armed || !(now > m_ArmedAt))
                    return false;
                if (m_PressedAt < 0f)
                    m_PressedAt = now;
                return now == m_PressedAt;
            }
        }
    }

    public sealed class ObjectRecord : IObjectRecord
    {
        public Object recorded;
        public string label;

        public ObjectRecord(Object recorded, string label)
        {
            this.recorded = recorded;
            this.label = label;
        }

        public Object GetRecordObject()
        {
            return recorded;
        }
    }
}
