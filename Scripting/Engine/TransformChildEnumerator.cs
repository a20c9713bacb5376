// Walks a transform's children by index, reading the live child count and child at every step,
// so children added or removed during the walk shift it.
using System.Collections;

namespace OrvelEngine
{
    sealed class TransformChildEnumerator : IEnumerator
    {
        readonly Transform m_Outer;
        int m_CurrentIndex = -1;

        internal TransformChildEnumerator(Transform outer)
        {
            m_Outer = outer;
        }

        /// Outside the children raises OrvelException "Transform child out of bounds".
        public object Current
        {
            get { return m_Outer.GetChild(m_CurrentIndex); }
        }

        public bool MoveNext()
        {
            int childCount = m_Outer.childCount;
            return ++m_CurrentIndex < childCount;
        }

        public void Reset()
        {
            m_CurrentIndex = -1;
        }
    }
}
