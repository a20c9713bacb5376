// One property a tween definition changes: where it is declared, the plugin that tweens it, the
// type of its end value and that value, kept in the one value field of its type.
using System;
using System.Globalization;
using OrvelEngine;
using OrvelTweening;

namespace OrvelSpriteSheets
{
    [Serializable]
    public class TweenProperty
    {
        public string declaringTypeName = string.Empty;
        public string pluginTypeName = string.Empty;
        public string valueTypeName = string.Empty;
        public string propertyName = string.Empty;
        /// The declaring type the record was made from; not stored with the scene.
        [NonSerialized]
        public Type typeInfo;
        public string textValue = string.Empty;
        /// The end value is an offset from the start.
        public bool relative;
        public bool enabled = true;
        public Vector2 vector2Value;
        public Vector3 vector3Value;
        public Vector4 vector4Value;
        public float floatValue;
        public int intValue;
        public Color colourValue = new Color(1f, 1f, 1f, 1f);

        public TweenProperty()
        {
        }

        /// A record of the property of the declaring type, tweened by the plugin with an end value of
        /// the value type.
        public TweenProperty(Type declaringType, string propertyName, Type pluginType, Type valueType)
        {
            typeInfo = declaringType;
            declaringTypeName = TweenPluginCatalog.NameOf(declaringType);
            pluginTypeName = TweenPluginCatalog.NameOf(pluginType);
            valueTypeName = TweenPluginCatalog.NameOf(valueType);
            this.propertyName = propertyName;
        }

        enum ValueKind { Vector2, Vector3, Vector4, Text, Colour, Integer, Float }

        ValueKind Kind()
        {
            if (valueTypeName == TweenPluginCatalog.NameOf(typeof(Vector2)))
                return ValueKind.Vector2;
            if (valueTypeName == TweenPluginCatalog.NameOf(typeof(Vector3)))
                return ValueKind.Vector3;
            if (valueTypeName == TweenPluginCatalog.NameOf(typeof(Vector4)))
                return ValueKind.Vector4;
            if (valueTypeName == TweenPluginCatalog.NameOf(typeof(string)))
                return ValueKind.Text;
            if (valueTypeName == TweenPluginCatalog.NameOf(typeof(Color)))
                return ValueKind.Colour;
            if (valueTypeName == TweenPluginCatalog.NameOf(typeof(int)))
                return ValueKind.Integer;
            return ValueKind.Float;
        }

        /// The value of the field that matches the value type, boxed.
        public object GetValue()
        {
            switch (Kind())
            {
                case ValueKind.Vector2:
                    return vector2Value;
                case ValueKind.Vector3:
                    return vector3Value;
                case ValueKind.Vector4:
                    return vector4Value;
                case ValueKind.Text:
                    return textValue;
                case ValueKind.Colour:
                    return colourValue;
                case ValueKind.Integer:
                    return intValue;
                default:
                    return floatValue;
            }
        }

        /// Stores a value of the value type; int and float values are converted, a value of another
        /// type raises an invalid-cast error.
        public void SetValue(object value)
        {
            switch (Kind())
            {
                case ValueKind.Vector2:
                    vector2Value = (Vector2)value;
                    break;
                case ValueKind.Vector3:
                    vector3Value = (Vector3)value;
                    break;
                case ValueKind.Vector4:
                    vector4Value = (Vector4)value;
                    break;
                case ValueKind.Text:
                    textValue = (string)value;
                    break;
                case ValueKind.Colour:
                    colourValue = (Color)value;
                    break;
                case ValueKind.Integer:
                    intValue = Convert.ToInt32(value, CultureInfo.InvariantCulture);
                    break;
                default:
                    floatValue = Convert.ToSingle(value, CultureInfo.InvariantCulture);
                    break;
            }
        }

        public TweenProperty Copy()
        {
            return (TweenProperty)MemberwiseClone();
        }
    }
}
