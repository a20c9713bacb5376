// Classes whose methods the registry and invocation tests look up.
using System;
using System.Collections.Generic;

namespace MonoTestFixtures
{
    public interface IMarker
    {
    }

    public class BaseScript
    {
        public static int staticCalls;
        public int instanceCalls;

        public void OnlyInBase()
        {
            instanceCalls++;
        }

        public virtual string Describe()
        {
            return "base";
        }

        public static void StaticInBase()
        {
            staticCalls++;
        }
    }

    public class DerivedScript : BaseScript, IMarker
    {
        public int lastValue;
        public string lastText;

        public override string Describe()
        {
            return "derived";
        }

        // Overloads: the runtime lists them in declaration order.
        public void Overloaded(int value)
        {
            lastValue = value;
        }

        public void Overloaded()
        {
            lastValue = -1;
        }

        public static int Add(int a, int b)
        {
            return a + b;
        }

        public bool IsPositive()
        {
            return lastValue > 0;
        }

        public bool IsPositiveOf(int value)
        {
            return value > 0;
        }

        // Generic method definitions have no code of their own.
        public T MakeDefault<T>() where T : class
        {
            return null;
        }

        public void TouchType<T>()
        {
        }

        public string Echo(string text)
        {
            lastText = text;
            return text;
        }

        public int TakesBase(BaseScript script)
        {
            return script == null ? 0 : 1;
        }

        public static string JoinAll(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
        {
            return string.Join(",", new[] { a, b, c, d, e, f, g, h, i, j });
        }
    }

    public class Unrelated
    {
    }

    // A script whose methods only the test of when native entries are made finds and calls.
    public class ListedScript
    {
        public int calls;

        public void Awake()
        {
            calls += 10;
        }

        public void Update()
        {
            calls++;
        }

        public bool HasBeenCalled()
        {
            return calls > 0;
        }

        public string Describe()
        {
            return "listed";
        }
    }

    public class Constructed
    {
        public static int constructions;
        public int value;
        public Holder holder;

        public Constructed(int start)
        {
            value = start;
        }

        public Constructed()
        {
            constructions++;
            value = 7;
        }
    }

    public class Holder
    {
        public Constructed item;
        public List<int> numbers = new List<int> { 1, 2, 3 };
    }

    public struct ValueHolder
    {
        public int count;
        public Constructed item;
    }

    public class NoDefaultConstructor
    {
        public NoDefaultConstructor(int value)
        {
        }
    }

    public class ThrowingConstructor
    {
        public ThrowingConstructor()
        {
            throw new InvalidOperationException("constructor failed");
        }
    }
}

namespace MonoTestFixtures
{
    public enum WideEnum : long
    {
        First = 1
    }

    [Obsolete("marked")]
    public class Marked
    {
        [Obsolete("marked field")]
        public int markedField;
        public int plainField;
        public WideEnum wide;

        [Obsolete("marked method")]
        public void MarkedMethod()
        {
        }

        public void PlainMethod()
        {
        }
    }
}
