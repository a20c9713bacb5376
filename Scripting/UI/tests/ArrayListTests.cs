// The toolkit's growable list: growth in doublings from 32, storage kept by emptying, trimming
// that hands out the storage itself, insertion and removal, the stable sort and the walk.
using System;
using System.Collections.Generic;
using OrvelTesting;

namespace OrvelUITests
{
    public class ArrayListTests
    {
        static UIArrayList<int> ListOf(params int[] values)
        {
            UIArrayList<int> list = new UIArrayList<int>();
            foreach (int value in values)
                list.Append(value);
            return list;
        }

        static string Contents<T>(UIArrayList<T> list)
        {
            string[] parts = new string[list.count];
            for (int i = 0; i < list.count; ++i)
                parts[i] = Convert.ToString(list[i]);
            return string.Join(",", parts);
        }

        [Test]
        public void StorageStartsAt32AndDoublesKeepingTheEntriesInOrder()
        {
            UIArrayList<int> list = new UIArrayList<int>();
            Assert.IsNull(list.items);
            list.Append(0);
            Assert.AreEqual(32, list.items.Length);
            for (int i = 1; i < 32; ++i)
                list.Append(i);
            Assert.AreEqual(32, list.items.Length);
            list.Append(32);
            Assert.AreEqual(64, list.items.Length);
            Assert.AreEqual(33, list.count);
            for (int i = 0; i < 33; ++i)
                Assert.AreEqual(i, list[i], "entry " + i);
        }

        [Test]
        public void EmptyingKeepsTheStorageAndFreeingDropsIt()
        {
            UIArrayList<int> list = ListOf(1, 2, 3);
            int[] storage = list.items;
            list.MakeEmpty();
            list.Append(9);
            Assert.IsTrue(ReferenceEquals(storage, list.items));
            Assert.AreEqual(1, list.count);
            Assert.AreEqual(9, list[0]);
            list.FreeStorage();
            Assert.IsNull(list.items);
            Assert.AreEqual(0, list.count);
        }

        [Test]
        public void TrimmedArrayIsTheStorageItselfAndNullWhenEmpty()
        {
            UIArrayList<int> list = ListOf(1, 2, 3, 4, 5);
            int[] trimmed = list.ToTrimmedArray();
            Assert.AreEqual(5, trimmed.Length);
            Assert.IsTrue(ReferenceEquals(trimmed, list.items));
            UIArrayList<int> empty = ListOf(1);
            empty.MakeEmpty();
            Assert.IsNull(empty.ToTrimmedArray());
            Assert.IsNull(empty.items);
        }

        [Test]
        public void IndexingChecksTheCapacityNotTheCount()
        {
            UIArrayList<int> list = ListOf(7, 8);
            list.MakeEmpty();
            Assert.AreEqual(8, list[1], "a stale slot below the capacity reads");
            Assert.Throws<IndexOutOfRangeException>(() => { int unused = list[32]; });
            Assert.Throws<NullReferenceException>(() => { int unused = new UIArrayList<int>()[0]; });
        }

        [Test]
        public void InsertionAndRemovalCases()
        {
            UIArrayList<string> list = new UIArrayList<string>();
            list.Append("a");
            list.Append("b");
            list.InsertAt(0, "v");
            Assert.AreEqual("v,a,b", Contents(list));
            list.InsertAt(7, "w");
            Assert.AreEqual("v,a,b,w", Contents(list));
            Assert.Throws<ArgumentOutOfRangeException>(() => list.InsertAt(-1, "x"));
            Assert.AreEqual(4, list.count, "a refused insertion changes nothing");
            list.RemoveAtIndex(-1);
            list.RemoveAtIndex(4);
            Assert.AreEqual("v,a,b,w", Contents(list));
            list.RemoveAtIndex(1);
            Assert.AreEqual("v,b,w", Contents(list));

            UIArrayList<string> repeated = new UIArrayList<string>();
            foreach (string value in new[] { "x", "y", "x" })
                repeated.Append(value);
            Assert.IsTrue(repeated.RemoveValue("x"));
            Assert.AreEqual("y,x", Contents(repeated));
            Assert.IsFalse(repeated.RemoveValue("z"));
            Assert.AreEqual("y,x", Contents(repeated));
            Assert.IsFalse(new UIArrayList<string>().RemoveValue("x"));
            Assert.IsFalse(new UIArrayList<string>().Includes("x"));
            Assert.IsTrue(repeated.Includes("x"));
        }

        [Test]
        public void TakeLastResetsTheSlotAndAnswersTheDefaultWhenEmpty()
        {
            UIArrayList<string> list = new UIArrayList<string>();
            Assert.IsNull(list.TakeLast());
            Assert.AreEqual(0, list.count);
            list.Append("a");
            list.Append("b");
            Assert.AreEqual("b", list.TakeLast());
            Assert.AreEqual(1, list.count);
            Assert.IsNull(list.items[1]);
        }

        [Test]
        public void SortIsStableAndRunsAPassOverASortedList()
        {
            UIArrayList<int> list = ListOf(3, 1, 2);
            list.SortWith((a, b) => a.CompareTo(b));
            Assert.AreEqual("1,2,3", Contents(list));

            UIArrayList<KeyValuePair<int, string>> keyed = new UIArrayList<KeyValuePair<int, string>>();
            keyed.Append(new KeyValuePair<int, string>(2, "first two"));
            keyed.Append(new KeyValuePair<int, string>(1, "one"));
            keyed.Append(new KeyValuePair<int, string>(2, "second two"));
            keyed.SortWith((a, b) => a.Key.CompareTo(b.Key));
            Assert.AreEqual("one", keyed[0].Value);
            Assert.AreEqual("first two", keyed[1].Value);
            Assert.AreEqual("second two", keyed[2].Value);

            int calls = 0;
            ListOf(1, 2, 3, 4).SortWith((a, b) => { ++calls; return a.CompareTo(b); });
            Assert.AreEqual(3, calls);
        }

        [Test]
        public void WalkReadsTheListAfreshAndStaysFinished()
        {
            Assert.IsFalse(new UIArrayList<int>().Enumerate().Advance());
            UIArrayList<int> list = ListOf(1, 2);
            UIArrayListIterator<int> walk = list.Enumerate();
            List<int> seen = new List<int>();
            while (walk.Advance())
            {
                seen.Add(walk.Current);
                if (walk.Current == 2)
                    list.Append(3);
            }
            Assert.AreEqual("1,2,3", string.Join(",", seen));
            Assert.IsFalse(walk.Advance());
            Assert.Throws<NotSupportedException>(() => ((System.Collections.IEnumerator)walk).Reset());

            int sum = 0;
            foreach (int value in ListOf(4, 5))
                sum += value;
            Assert.AreEqual(9, sum);
        }
    }
}
