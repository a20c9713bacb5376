// The walk over a UIArrayList: the list's storage and count are read afresh at every step, so
// entries appended during the walk are visited and emptying the list ends it.
using System;
using System.Collections;
using System.Collections.Generic;

public class UIArrayListIterator<T> : IEnumerator<T>
{
    const int NotStarted = 0;
    const int Producing = 1;
    const int Finished = -1;

    T current;
    readonly UIArrayList<T> list;
    int index;
    int state;

    public UIArrayListIterator(UIArrayList<T> list)
    {
        this.list = list;
        state = NotStarted;
    }

    public bool Advance()
    {
        int previous = state;
        state = Finished;
        if (previous == NotStarted)
        {
            if (list.items == null)
                return false;
            index = 0;
        }
        else if (previous == Producing)
        {
            ++index;
        }
        else
        {
            return false;
        }
        if (index >= list.count)
            return false;
        current = list.items[index];
        state = Producing;
        return true;
    }

    public void Finish()
    {
        state = Finished;
    }

    public T Current
    {
        get { return current; }
    }

    object IEnumerator.Current
    {
        get { return current; }
    }

    public bool MoveNext()
    {
        return Advance();
    }

    void IEnumerator.Reset()
    {
        throw new NotSupportedException("A UIArrayList walk cannot be restarted");
    }

    public void Dispose()
    {
        Finish();
    }
}
