// A growable list that hands out its backing array, so that native code can fill a whole result
// in one copy after the count was set. Through the collection interfaces it reads, searches and
// enumerates; it cannot be added to or removed from there.
using System;
using System.Collections;
using System.Collections.Generic;

namespace OrvelEngine
{
    public class ArrayBackedList<T> : IList<T>
    {
        T[] m_Items;
        int m_Count;

        public ArrayBackedList(int capacity)
        {
            m_Items = new T[capacity];
            m_Count = 0;
        }

        /// The backing array itself; its length is the capacity, elements past Count are left over.
        public T[] items
        {
            get { return m_Items; }
        }

        public int Count
        {
            get { return m_Count; }
        }

        public bool IsReadOnly
        {
            get { return true; }
        }

        public void SetCount(int count)
        {
            SetCount(count, false);
        }

        public void SetCount(int count, bool keepContents)
        {
            EnsureCapacity(count, keepContents);
            m_Count = count;
        }

        /// Doubles the capacity until the request fits; a capacity of 0 starts from the request.
        public void EnsureCapacity(int count, bool keepContents)
        {
            int capacity = m_Items.Length;
            if (count < capacity)
                return;
            if (capacity == 0)
                capacity = count;
            while (capacity < count)
                capacity *= 2;
            Resize(capacity, keepContents);
        }

        public void Resize(int capacity, bool keepContents)
        {
            if (capacity == m_Items.Length)
                return;
            T[] resized = new T[capacity];
            if (keepContents)
                Array.Copy(m_Items, resized, Math.Min(m_Items.Length, capacity));
            m_Items = resized;
            m_Count = Math.Min(capacity, m_Count);
            CheckConsistency();
        }

        void CheckConsistency()
        {
            if (m_Items.Length < m_Count)
                throw new InvalidOperationException("ArrayBackedList: the count exceeds the capacity");
        }

        public T this[int index]
        {
            get
            {
                CheckIndex(index);
                return m_Items[index];
            }
            set
            {
                CheckIndex(index);
                m_Items[index] = value;
            }
        }

        void CheckIndex(int index)
        {
            if (index < 0 || index >= m_Count)
                throw new IndexOutOfRangeException("Index " + index + " is outside the list");
        }

        public int IndexOf(T item)
        {
            int index = Array.IndexOf(m_Items, item);
            return index >= 0 && index < m_Count ? index : -1;
        }

        public bool Contains(T item)
        {
            return IndexOf(item) != -1;
        }

        /// Writes the elements to destination[arrayIndex] onwards.
        // The collection interfaces' copy: the list's elements go to the destination from arrayIndex
        // on (copying each element to its own position from arrayIndex on would drop the first ones
        // and leave the start of the destination unwritten).
        public void CopyTo(T[] array, int arrayIndex)
        {
            Array.Copy(m_Items, 0, array, arrayIndex, m_Count);
        }

        public void Add(T item)
        {
            throw new NotSupportedException();
        }

        public void Insert(int index, T item)
        {
            throw new NotSupportedException();
        }

        public bool Remove(T item)
        {
            throw new NotSupportedException();
        }

        public void RemoveAt(int index)
        {
            throw new NotSupportedException();
        }

        public void Clear()
        {
            throw new NotSupportedException();
        }

        public Enumerator GetEnumerator()
        {
            return new Enumerator(this);
        }

        IEnumerator<T> IEnumerable<T>.GetEnumerator()
        {
            return GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }

        /// Reads the list's count and items afresh at every step.
        public class Enumerator : IEnumerator<T>
        {
            enum State
            {
                NotStarted,
                Running,
                Finished
            }

            readonly ArrayBackedList<T> m_List;
            int m_Position;
            T m_Current;
            State m_State;

            public Enumerator(ArrayBackedList<T> list)
            {
                m_List = list;
                m_Position = -1;
                m_State = State.NotStarted;
            }

            public bool MoveNext()
            {
                if (m_State == State.Finished)
                    return false;
                m_Position = m_State == State.NotStarted ? 0 : m_Position + 1;
                m_State = State.Running;
                if (m_Position < m_List.m_Count)
                {
                    m_Current = m_List.m_Items[m_Position];
                    return true;
                }
                m_State = State.Finished;
                return false;
            }

            public T Current
            {
                get { return m_Current; }
            }

            object IEnumerator.Current
            {
                get { return m_Current; }
            }

            public void Dispose()
            {
                m_State = State.Finished;
            }

            public void Reset()
            {
                throw new NotSupportedException();
            }
        }
    }
}
