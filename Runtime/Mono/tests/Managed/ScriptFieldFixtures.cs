// Script classes of the field serialization tests: which fields take part, their order, nesting
// down to the depth limit, enumerations and the serialization callbacks.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace ScriptFieldFixtures
{
    public enum ByteEnum : byte { A, B }
    public enum IntEnum { A, B }
    public enum LongEnum : long { A, B }
    [Serializable]
    public enum SerializableLongEnum : long { A, B }

    public delegate void Notify();

#pragma warning disable 169, 414, 649
    public class FieldRules : MonoBehaviour
    {
        public int publicInt;
        public static int publicStatic;
        public readonly int publicReadonly = 1;
        [NonSerialized] public int publicNonSerialized;
        private int privateInt;
        int defaultPrivateInt;
        protected int protectedInt;
        internal int internalInt;
        [SerializeField] private int privateSerialized;
        [SerializeField] private static int privateSerializedStatic;
        public Action publicAction;
        public Notify publicNotify;
        [SerializeField] private Action privateSerializedAction;
        public long publicLong;
        public ulong publicULong;
        public uint publicUInt;
        public short publicShort;
        public ushort publicUShort;
        public sbyte publicSByte;
        public char publicChar;
        public object publicObject;
        public Dictionary<int, int> publicDictionary;
        public int[,] publicGrid;
        public int[][] publicJagged;
        public List<List<int>> publicListOfLists;
        public IDisposable publicInterface;
        public bool publicBool;
        public byte publicByte;
        public float publicFloat;
        public double publicDouble;
        public string publicString;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
        public FieldRules selfReference;
        public OrvelEngine.Object engineObject;
        public Vector3 position;
        public List<int> intList;
        public bool[] toggles;
        public NotSerializableClass notSerializable;
        public AbstractSerializable abstractSerializable;
        [SerializeField] private HideInInspectorHolder hidden;
    }

    public class NotSerializableClass
    {
        public int value;
    }

    [Serializable]
    public abstract class AbstractSerializable
    {
        public int value;
    }

    [Serializable]
    public class HideInInspectorHolder
    {
        [HideInInspector] public int hiddenButSerialized;
    }

    [SerializePrivateVariables]
    public class PrivateVariables : MonoBehaviour
    {
        int first;
        private float second;
        public int third;
        static int fourth;
        [NonSerialized] int fifth;
    }

    public class BaseScript : MonoBehaviour
    {
        public int baseField;
        int basePrivate;
    }

    [SerializePrivateVariables]
    public class MiddleScript : BaseScript
    {
        public int middleField;
        int middlePrivate;
    }

    public class DerivedScript : MiddleScript
    {
        public int derivedField;
        int derivedPrivate;
    }

    public class AssetScript : ScriptableObject
    {
        public int assetField;
    }

    [Serializable]
    public class SelfNode
    {
        public int value;
        public SelfNode next;
    }

    [Serializable]
    public class BaseItem
    {
        public int baseValue;
    }

    [Serializable]
    public class DerivedItem : BaseItem
    {
        public string name;
    }

    [Serializable]
    public struct Point
    {
        public int x;
        public int y;
    }

    [Serializable]
    public class Item
    {
        public int count;
        public string label;
    }

    public class NestingScript : MonoBehaviour
    {
        public SelfNode node;
        public DerivedItem item;
        public Point point;
        public List<Item> items;
        public Point[] points;
        public Item[] itemArray;
    }

    [Serializable]
    public class LeafClass
    {
        public int leafValue;
    }

    [Serializable]
    public class DeepNode
    {
        public int level;
        public float weight;
        public string label;
        public Vector3 offset;
        public Point point;
        public int[] numbers;
        public LeafClass leaf;
        public List<DeepNode> children;
    }

    public class DeepScript : MonoBehaviour
    {
        public DeepNode root;
    }

    public class EnumScript : MonoBehaviour
    {
        public LongEnum longEnum;
        public SerializableLongEnum serializableLongEnum;
        public LongEnum[] longEnums;
        public int after;
    }

    public class ReferenceScript : MonoBehaviour
    {
        public int number;
        public string text;
        public Vector3 position;
        public ReferenceScript other;
        public MonoBehaviour anyBehaviour;
        public List<ReferenceScript> others;
        public int[] numbers;
        public Item plainItem;
        public ReferenceHolder holder;
        public ReferenceHolder[] holders;
        public CallbackItem callbackItem;
    }

    [Serializable]
    public class ReferenceHolder
    {
        public int count;
        public ReferenceScript target;
    }

    public class CallbackBase : MonoBehaviour
    {
        public int baseValue;
    }

    public class CallbackScript : CallbackBase, ISerializationCallbackReceiver
    {
        public static string trace = "";
        public int value;
        public CallbackItem item;
        public CallbackStruct structValue;

        public void OnBeforeSerialize()
        {
            trace += "Before(" + baseValue + "," + value + ");";
            value = value + 100;
        }

        public void OnAfterDeserialize()
        {
            trace += "After(" + baseValue + "," + value + ");";
        }
    }

    [Serializable]
    public class CallbackItem : ISerializationCallbackReceiver
    {
        public int itemValue;

        public void OnBeforeSerialize()
        {
            CallbackScript.trace += "ItemBefore;";
        }

        public void OnAfterDeserialize()
        {
            CallbackScript.trace += "ItemAfter;";
        }
    }

    [Serializable]
    public struct CallbackStruct : ISerializationCallbackReceiver
    {
        public int structValue;

        public void OnBeforeSerialize()
        {
            CallbackScript.trace += "StructBefore;";
        }

        public void OnAfterDeserialize()
        {
            CallbackScript.trace += "StructAfter;";
        }
    }

    public class ThrowingCallbackScript : MonoBehaviour, ISerializationCallbackReceiver
    {
        public int value;

        public void OnBeforeSerialize()
        {
            throw new InvalidOperationException("before failed");
        }

        public void OnAfterDeserialize()
        {
            throw new InvalidOperationException("after failed");
        }
    }

    public class EmptyScript : MonoBehaviour
    {
    }

    public class TypeTreeScript : MonoBehaviour
    {
        public int count;
        public Vector3 offset;
        public bool[] toggles;
        public bool flag;
        public string title;
        public Color tint;
        public Color32 packed;
        public Matrix4x4 matrix;
        public Bounds box;
        public LayerMask mask;
        public Rect area;
        public TypeTreeScript buddy;
        public List<Item> items;
        public Point point;
        public string[] names;
    }

    public class NativeBackedScript : MonoBehaviour
    {
        public AnimationCurve curve;
        public Gradient gradient;
        public RectOffset offsets;
        public GUIStyle style;
        public GUIStyle[] styles;
    }

    public class RoundTripScript : MonoBehaviour
    {
        public bool flag;
        public byte small;
        public int count;
        public float ratio;
        public double precise;
        public string title;
        public ByteEnum byteEnum;
        public IntEnum intEnum;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Rect area;
        public Quaternion rotation;
        public Matrix4x4 matrix;
        public Bounds box;
        public Color tint;
        public Color32 packed;
        public LayerMask mask;
        public Point point;
        public DerivedItem item;
        public List<int> numbers;
        public string[] names;
        public bool[] toggles;
        public List<Item> items;
        public Point[] points;

        public void Fill()
        {
            flag = true;
            small = 7;
            count = -3;
            ratio = 0.5f;
            precise = 2.25;
            title = "h\u00e9llo";
            byteEnum = ByteEnum.B;
            intEnum = IntEnum.B;
            v2 = new Vector2(1, 2);
            v3 = new Vector3(3, 4, 5);
            v4 = new Vector4(6, 7, 8, 9);
            area = new Rect(10, 11, 12, 13);
            rotation = new Quaternion(0.1f, 0.2f, 0.3f, 0.4f);
            for (int i = 0; i < 16; ++i)
                matrix[i] = i;
            box = new Bounds(new Vector3(1, 1, 1), new Vector3(2, 4, 6));
            tint = new Color(0.25f, 0.5f, 0.75f, 1);
            packed = new Color32(1, 2, 3, 4);
            mask = 0x55;
            point = new Point { x = 21, y = 22 };
            item = new DerivedItem { baseValue = 31, name = "item" };
            numbers = new List<int> { 4, 5, 6 };
            names = new string[] { "ab", null, "cde" };
            toggles = new bool[] { true, false, true, true, false };
            items = new List<Item> { new Item { count = 1, label = "one" }, new Item { count = 2, label = "two" } };
            points = new Point[] { new Point { x = 1, y = 2 }, new Point { x = 3, y = 4 } };
        }

        public string Dump()
        {
            var text = new System.Text.StringBuilder();
            text.Append(flag).Append(';').Append(small).Append(';').Append(count).Append(';').Append(ratio).Append(';');
            text.Append(precise).Append(';').Append(title).Append(';').Append(byteEnum).Append(';').Append(intEnum).Append(';');
            text.Append(v2.x).Append(',').Append(v2.y).Append(';');
            text.Append(v3.x).Append(',').Append(v3.y).Append(',').Append(v3.z).Append(';');
            text.Append(v4.x).Append(',').Append(v4.w).Append(';');
            text.Append(area.x).Append(',').Append(area.height).Append(';');
            text.Append(rotation.x).Append(',').Append(rotation.w).Append(';');
            for (int i = 0; i < 16; ++i)
                text.Append(matrix[i]).Append(',');
            text.Append(';').Append(box.center.x).Append(',').Append(box.extents.z).Append(';');
            text.Append(tint.r).Append(',').Append(tint.a).Append(';');
            text.Append(packed.r).Append(',').Append(packed.a).Append(';').Append(mask.value).Append(';');
            text.Append(point.x).Append(',').Append(point.y).Append(';');
            text.Append(item == null ? "null" : item.baseValue + "," + item.name).Append(';');
            if (numbers != null)
                foreach (var n in numbers)
                    text.Append(n).Append(',');
            text.Append(';');
            if (names != null)
                foreach (var n in names)
                    text.Append(n == null ? "null" : n).Append(',');
            text.Append(';');
            if (toggles != null)
                foreach (var t in toggles)
                    text.Append(t).Append(',');
            text.Append(';');
            if (items != null)
                foreach (var i in items)
                    text.Append(i.count).Append(i.label).Append(',');
            text.Append(';');
            if (points != null)
                foreach (var p in points)
                    text.Append(p.x).Append(p.y).Append(',');
            return text.ToString();
        }
    }

    // Makes a script class with a field whose name holds a '.', which C# cannot declare.
    public static class DottedFieldFactory
    {
        public static Type Make()
        {
            var name = new System.Reflection.AssemblyName("ScriptFieldDottedFixtures");
            var assembly = AppDomain.CurrentDomain.DefineDynamicAssembly(name,
                System.Reflection.Emit.AssemblyBuilderAccess.Run);
            var module = assembly.DefineDynamicModule("ScriptFieldDottedFixtures");
            var type = module.DefineType("DottedFields", System.Reflection.TypeAttributes.Public, typeof(MonoBehaviour));
            type.DefineField("before", typeof(int), System.Reflection.FieldAttributes.Public);
            type.DefineField("has.dot", typeof(int), System.Reflection.FieldAttributes.Public);
            type.DefineField("after", typeof(int), System.Reflection.FieldAttributes.Public);
            return type.CreateType();
        }
    }
#pragma warning restore 169, 414, 649
}
