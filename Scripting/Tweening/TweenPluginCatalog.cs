// The plugin types of the library, the only ones a tween described by data may create, found by
// their names in the "full name, assembly name" form of the class library's type names.
using System;

namespace OrvelTweening
{
    public static class TweenPluginCatalog
    {
        /// Between a type's full name and its assembly's name.
        public const string kNameSeparator = ", ";

        static readonly Type[] kPluginTypes = {
            typeof(FloatPlugin), typeof(IntPlugin), typeof(Vector2Plugin), typeof(Vector3Plugin),
            typeof(Vector4Plugin), typeof(ColorPlugin), typeof(StringPlugin),
        };

        /// The name by which data names a type.
        public static string NameOf(Type type)
        {
            return type.FullName + kNameSeparator + type.Assembly.GetName().Name;
        }

        /// The library's plugin type of that name; null for any other name.
        public static Type FindPluginType(string name)
        {
            if (string.IsNullOrEmpty(name))
                return null;
            foreach (Type type in kPluginTypes)
            {
                if (string.Equals(NameOf(type), name, StringComparison.Ordinal))
                    return type;
            }
            return null;
        }

        /// A new plugin of a catalogue type for the value; null for a type outside the catalogue.
        /// A value the plugin cannot tween raises an argument error.
        public static TweenPlugin Create(Type pluginType, object value, bool relative)
        {
            if (Array.IndexOf(kPluginTypes, pluginType) < 0)
                return null;
            try
            {
                return (TweenPlugin)Activator.CreateInstance(pluginType, value, relative);
            }
            catch (System.Reflection.TargetInvocationException e)
            {
                throw e.InnerException ?? e;
            }
        }
    }
}
