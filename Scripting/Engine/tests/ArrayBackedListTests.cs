// The engine list: growth by doubling (from an empty array too), counts set without keeping the
// contents, truncating resizes, searches that ignore the left-over storage, the range check, the
// collection contract of CopyTo, enumeration and the refused mutators.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class ArrayBackedListTests
    {
        static ArrayBackedList<int> Filled(int capacity, int count)
        {
            ArrayBackedList<int> list = new ArrayBackedList<int>(capacity);
            list.SetCount(count);
            for (int i = 0; i < count; ++i)
                list[i] = 10 + i;
            return list;
        }

        [Test]
        public void SetCountGrowsByDoublingAndKeepsAFittingArray()
        {
            // capacity, requested count, capacity after, whether the array was kept
            int[,] cases = { { 4, 10, 16, 0 }, { 16, 16, 16, 1 }, { 16, 3, 16, 1 }, { 0, 5, 5, 0 }, { 0, 0, 0, 1 }, { 1, 9, 16, 0 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                ArrayBackedList<int> list = new ArrayBackedList<int>(cases[c, 0]);
                int[] before = list.items;
                list.SetCount(cases[c, 1]);
                string label = "capacity " + cases[c, 0] + ", count " + cases[c, 1];
                Assert.AreEqual(cases[c, 2], list.items.Length, label);
                Assert.AreEqual(cases[c, 1], list.Count, label);
                Assert.AreEqual(cases[c, 3] == 1, ReferenceEquals(before, list.items), label);
            }
        }

        [Test]
        public void GrowingWithoutKeepingDiscardsAndWithKeepingCopies()
        {
            ArrayBackedList<int> discarded = Filled(4, 4);
            discarded.SetCount(10);
            Assert.AreEqual(0, discarded[0]);
            ArrayBackedList<int> kept = Filled(4, 4);
            kept.SetCount(10, true);
            Assert.AreEqual(13, kept[3]);
            ArrayBackedList<int> lowered = Filled(16, 10);
            int[] array = lowered.items;
            lowered.SetCount(3);
            Assert.IsTrue(ReferenceEquals(array, lowered.items));
            Assert.AreEqual(19, lowered.items[9]);
        }

        [Test]
        public void ResizeTruncatesTheCountAndKeepsTheFirstElements()
        {
            ArrayBackedList<int> list = Filled(8, 5);
            list.Resize(2, true);
            Assert.AreEqual(2, list.items.Length);
            Assert.AreEqual(2, list.Count);
            Assert.AreEqual(10, list[0]);
            Assert.AreEqual(11, list[1]);
            int[] array = list.items;
            list.Resize(2, false);
            Assert.IsTrue(ReferenceEquals(array, list.items));
        }

        [Test]
        public void SearchesIgnoreTheLeftOverStorage()
        {
            ArrayBackedList<int> list = Filled(8, 5);
            list.SetCount(2);
            Assert.AreEqual(1, list.IndexOf(11));
            Assert.AreEqual(-1, list.IndexOf(13));
            Assert.IsFalse(list.Contains(13));
            Assert.IsTrue(list.Contains(10));
        }

        [Test]
        public void TheIndexerRejectsPositionsOutsideTheCount()
        {
            ArrayBackedList<int> list = Filled(8, 3);
            foreach (int index in new[] { 3, -1, 7 })
            {
                IndexOutOfRangeException error = Assert.Throws<IndexOutOfRangeException>(() => { int unused = list[index]; });
                Assert.IsTrue(error.Message.Contains(index.ToString()), error.Message);
                Assert.Throws<IndexOutOfRangeException>(() => list[index] = 1);
            }
            list.SetCount(-1);
            Assert.AreEqual(-1, list.Count);
            Assert.Throws<IndexOutOfRangeException>(() => { int unused = list[0]; });
        }

        [Test]
        public void CopyToWritesFromTheDestinationIndex()
        {
            ArrayBackedList<int> list = Filled(8, 3);
            int[] destination = { -1, -1, -1, -1, -1 };
            list.CopyTo(destination, 2);
            Assert.AreEqual("-1,-1,10,11,12", string.Join(",", Array.ConvertAll(destination, v => v.ToString())));
        }

        [Test]
        public void EnumerationReadsTheCurrentCountAtEveryStep()
        {
            ArrayBackedList<int> list = Filled(8, 3);
            List<int> seen = new List<int>();
            foreach (int value in list)
                seen.Add(value);
            Assert.AreEqual("10,11,12", string.Join(",", seen.ConvertAll(v => v.ToString()).ToArray()));

            ArrayBackedList<int>.Enumerator enumerator = list.GetEnumerator();
            Assert.IsTrue(enumerator.MoveNext());
            list.SetCount(1);
            Assert.IsFalse(enumerator.MoveNext());
            list.SetCount(3);
            Assert.IsFalse(enumerator.MoveNext());
            Assert.Throws<NotSupportedException>(() => enumerator.Reset());
        }

        [Test]
        public void TheCollectionMutatorsAreRefused()
        {
            IList<int> list = Filled(4, 2);
            Assert.IsTrue(list.IsReadOnly);
            Assert.Throws<NotSupportedException>(() => list.Add(1));
            Assert.Throws<NotSupportedException>(() => list.Insert(0, 1));
            Assert.Throws<NotSupportedException>(() => list.Remove(10));
            Assert.Throws<NotSupportedException>(() => list.RemoveAt(0));
            Assert.Throws<NotSupportedException>(() => list.Clear());
            Assert.AreEqual(2, list.Count);
        }
    }
}
