// The toolkit's growable array: storage and count are public and read and written directly by
// the geometry code, emptying keeps the storage, and the storage starts at 32 entries and
// doubles when full. Entries past the count are stale, not cleared.
using System;
using System.Collections.Generic;

public class UIArrayList<T>
{
    public const int InitialCapacity = 32;

    /// The storage; its length is the capacity. Null until the first entry.
    public T[] items;
    /// Entries 0 to count - 1 are in use.
    public int count;

    public UIArrayListIterator<T> Enumerate()
    {
        return new UIArrayListIterator<T>(this);
    }

    /// foreach walks the list through Enumerate.
    public UIArrayListIterator<T> GetEnumerator()
    {
        return Enumerate();
    }

    /// Checked against the capacity only: a stale slot below it reads and writes without error.
    public T this[int index]
    {
        get { return items[index]; }
        set { items[index] = value; }
    }

    public int Capacity
    {
        get { return items != null ? items.Length : 0; }
    }

    public void GrowStorage()
    {
        int capacity = Math.Max(InitialCapacity, Capacity * 2);
        T[] grown = new T[capacity];
        if (items != null && count > 0)
            items.CopyTo(grown, 0);
        items = grown;
    }

    public void TrimStorage()
    {
        if (count > 0)
        {
            if (count < items.Length)
            {
                T[] trimmed = new T[count];
                Array.Copy(items, trimmed, count);
                items = trimmed;
            }
        }
        else
        {
            items = null;
        }
    }

    public void MakeEmpty()
    {
        count = 0;
    }

    public void FreeStorage()
    {
        count = 0;
        items = null;
    }

    public void Append(T value)
    {
        if (items == null || count == items.Length)
            GrowStorage();
        items[count++] = value;
    }

    /// An index at or past the end appends; a negative one is refused before anything changes.
    public void InsertAt(int index, T value)
    {
        if (index < 0)
            throw new ArgumentOutOfRangeException("index", "InsertAt needs an index of 0 or more");
        if (items == null || count == items.Length)
            GrowStorage();
        if (index < count)
        {
            for (int i = count; i > index; --i)
                items[i] = items[i - 1];
            items[index] = value;
            ++count;
        }
        else
        {
            Append(value);
        }
    }

    public bool Includes(T value)
    {
        if (items == null)
            return false;
        EqualityComparer<T> equality = EqualityComparer<T>.Default;
        for (int i = 0; i < count; ++i)
            if (equality.Equals(items[i], value))
                return true;
        return false;
    }

    /// Removes the first equal entry; whether there was one.
    public bool RemoveValue(T value)
    {
        if (items == null)
            return false;
        EqualityComparer<T> equality = EqualityComparer<T>.Default;
        for (int i = 0; i < count; ++i)
        {
            if (!equality.Equals(items[i], value))
                continue;
            RemoveEntry(i);
            return true;
        }
        return false;
    }

    /// Nothing for an index outside the used entries, a negative one included.
    public void RemoveAtIndex(int index)
    {
        if (items != null && index >= 0 && index < count)
            RemoveEntry(index);
    }

    /// The last entry, whose slot is reset; the default value of an empty list.
    public T TakeLast()
    {
        if (items == null || count == 0)
            return default(T);
        --count;
        T last = items[count];
        items[count] = default(T);
        return last;
    }

    /// The storage itself after trimming it to the count (null for an empty list).
    public T[] ToTrimmedArray()
    {
        TrimStorage();
        return items;
    }

    /// A stable bubble sort of the used entries: equal entries are never swapped.
    public void SortWith(Comparison<T> comparison)
    {
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            for (int i = 1; i < count; ++i)
            {
                if (comparison(items[i - 1], items[i]) <= 0)
                    continue;
                T earlier = items[i - 1];
                items[i - 1] = items[i];
                items[i] = earlier;
                swapped = true;
            }
        }
    }

    void RemoveEntry(int index)
    {
        --count;
        items[index] = default(T);
        for (int b = index; b < count; ++b)
            items[b] = items[b + 1];
    }
}
