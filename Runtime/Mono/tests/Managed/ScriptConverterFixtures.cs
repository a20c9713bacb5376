// Classes whose fields exercise the script field converters: single values of every kind,
// arrays and lists, native-backed classes, references and nested classes and structs.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace ScriptConverterFixtures
{
    public enum ByteEnum : byte { A = 1, B = 200 }
    public enum IntEnum { A = 1, B = -7 }

    public class BoolThenInt
    {
        public bool flag;
        public int number;
    }

    public class MatrixHolder
    {
        public Matrix4x4 matrix;
    }

    public class StringHolder
    {
        public string text;
    }

    public class AllValues
    {
        public byte b;
        public bool t;
        public int i;
        public float f;
        public double d;
        public string s;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Rect r;
        public Quaternion q;
        public Matrix4x4 m;
        public Bounds bounds;
        public Color c;
        public Color32 c32;
        public LayerMask mask;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
    }

    public class BoolArray
    {
        public bool[] flags;
    }

    public class StringArray
    {
        public string[] texts;
    }

    public class IntArray
    {
        public int[] numbers;
    }

    public class IntList
    {
        public List<int> numbers;
    }

    public class MatrixArray
    {
        public Matrix4x4[] matrices;
    }

    public class ValueArrays
    {
        public byte[] bytes;
        public float[] floats;
        public double[] doubles;
        public Vector3[] vectors;
        public Bounds[] boxes;
        public Color32[] colors;
        public List<IntEnum> enums;
        public List<string> names;
    }

    [Serializable]
    public class Item
    {
        public int value;
        public string label;
        // Set by the constructor only: tells instances made with it from bare ones.
        [NonSerialized]
        public int constructed = 42;
    }

    [Serializable]
    public struct Point
    {
        public int x;
        public string name;
        public float y;
    }

    public class Nested
    {
        public Item item;
        public Point point;
        public int after;
    }

    public class ItemArray
    {
        public Item[] items;
    }

    public class ItemList
    {
        public List<Item> items;
    }

    public class PointArray
    {
        public Point[] points;
    }

    public class NativeBacked
    {
        public AnimationCurve curve;
        public Gradient gradient;
        public RectOffset offset;
        public GUIStyle style;
    }

    public class NativeBackedArrays
    {
        public AnimationCurve[] curves;
        public List<Gradient> gradients;
        public RectOffset[] offsets;
        public GUIStyle[] styles;
    }

    [Serializable]
    public class Link
    {
        public GameObject target;
        public int weight;
    }

    public class References
    {
        public GameObject target;
        public Transform transform;
        public GameObject[] objects;
        public List<Transform> transforms;
        public Link link;
        public Link[] links;
        public int plain;
    }
}

namespace ScriptConverterFixtures
{
    public class ArrayScript : MonoBehaviour
    {
        public int[] numbers;
        public int after;
    }
}
