// The static fields of a class as its type initializer first made them: the writable ones back to
// their type's default and the initializer run again. A read-only field keeps its object, as
// compiled code may hold it as a constant (and the collector may then free an object only that
// code still points at), and takes the contents of the one the initializer made again (an array
// of another length is replaced); a read-only string, value, type or delegate keeps its old
// object when the initializer made an equal one. For run-state fixtures whose tests expect the
// statics a new run gives them.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;

namespace OrvelTesting
{
    public static class StaticState
    {
        public static void StartOver(Type type)
        {
            const BindingFlags statics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
            Dictionary<FieldInfo, object> kept = new Dictionary<FieldInfo, object>();
            foreach (FieldInfo field in type.GetFields(statics))
            {
                if (field.IsLiteral)
                    continue;
                if (field.IsInitOnly)
                    kept[field] = field.GetValue(null);
                else
                    field.SetValue(null, field.FieldType.IsValueType ? Activator.CreateInstance(field.FieldType) : null);
            }
            if (type.TypeInitializer != null)
                type.TypeInitializer.Invoke(null, null);
            foreach (KeyValuePair<FieldInfo, object> entry in kept)
            {
                object old = entry.Value;
                object made = entry.Key.GetValue(null);
                if (old == null || made == null || old.GetType() != made.GetType())
                    continue;
                // An equal one (a string, a value, a type, a delegate of the same method) is the old one.
                if (old.Equals(made))
                {
                    entry.Key.SetValue(null, old);
                    continue;
                }
                if (old.GetType().IsValueType || old is string || old is Delegate || old is MemberInfo)
                    continue;
                if (old is Array && ((Array)old).Length != ((Array)made).Length)
                    continue;
                Refill(old, made);
                entry.Key.SetValue(null, old);
            }
        }

        /// The old object with the contents of the made one: a collection's items, or a plain
        /// object's fields.
        static void Refill(object old, object made)
        {
            if (old is Array)
            {
                Array.Copy((Array)made, (Array)old, ((Array)old).Length);
                return;
            }
            if (old is IDictionary)
            {
                IDictionary target = (IDictionary)old;
                target.Clear();
                foreach (DictionaryEntry item in (IDictionary)made)
                    target.Add(item.Key, item.Value);
                return;
            }
            if (old is IList)
            {
                IList target = (IList)old;
                target.Clear();
                foreach (object item in (IList)made)
                    target.Add(item);
                return;
            }
            Type type = old.GetType();
            MethodInfo clear = type.GetMethod("Clear", Type.EmptyTypes);
            if (clear == null)
            {
                // A plain object: every field of the made one, the base classes' too.
                const BindingFlags fields = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
                for (Type declaring = type; declaring != null; declaring = declaring.BaseType)
                    foreach (FieldInfo field in declaring.GetFields(fields))
                        field.SetValue(old, field.GetValue(made));
                return;
            }
            clear.Invoke(old, null);
            MethodInfo add = null;
            foreach (MethodInfo method in type.GetMethods())
                if (method.Name == "Add" && method.GetParameters().Length == 1)
                    add = method;
            if (add != null && made is IEnumerable)
                foreach (object item in (IEnumerable)made)
                    add.Invoke(old, new[] { item });
        }
    }
}
