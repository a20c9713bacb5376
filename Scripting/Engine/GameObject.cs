// An object of a scene: a named holder of components with a layer, a tag and its own active
// flag. Scripts create game objects with its constructors and find them by path or tag.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class GameObject : Object
    {
        /// A new game object with a Transform, named "New Game Object".
        public GameObject()
        {
            Internal_CreateGameObject(this, null);
        }

        public GameObject(string name)
        {
            Internal_CreateGameObject(this, name);
        }

        /// Creates the object, then adds a component of each type in order.
        public GameObject(string name, params Type[] components)
        {
            Internal_CreateGameObject(this, name);
            foreach (Type type in components)
                AddComponent(type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateGameObject(GameObject mono, string name);

        /// Kind 0 to 5: sphere, capsule, cylinder, cube, plane, quad.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern GameObject CreatePrimitive(int type);

        // Components.

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);

        public T GetComponent<T>() where T : Component
        {
            return GetComponent(typeof(T)) as T;
        }

        public Component GetComponentByTypeName(string type)
        {
            return GetComponentByName(type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Component GetComponentByName(string type);

        /// The first match on this object (when active) or, depth first, on its descendants.
        public Component GetComponentInSubtree(Type type)
        {
            Component found = ActiveComponent(this, type);
            if (found != null)
                return found;
            Transform own = transform;
            if (own == null)
                return null;
            // One enumerator of children per level on the stack: no call per level.
            Stack<IEnumerator> walk = new Stack<IEnumerator>();
            walk.Push(own.GetEnumerator());
            while (walk.Count > 0)
            {
                IEnumerator children = walk.Peek();
                if (!children.MoveNext())
                {
                    walk.Pop();
                    continue;
                }
                Transform child = (Transform)children.Current;
                found = ActiveComponent(child.gameObject, type);
                if (found != null)
                    return found;
                walk.Push(child.GetEnumerator());
            }
            return null;
        }

        static Component ActiveComponent(GameObject gameObject, Type type)
        {
            return gameObject.activeInHierarchy ? gameObject.GetComponent(type) : null;
        }

        public T GetComponentInSubtree<T>() where T : Component
        {
            return GetComponentInSubtree(typeof(T)) as T;
        }

        /// The first match on this object (when active) or on the nearest active ancestor.
        public Component GetComponentInAncestors(Type type)
        {
            if (activeInHierarchy)
            {
                Component found = GetComponent(type);
                if (found != null)
                    return found;
            }
            for (Transform parent = transform.parent; parent != null; parent = parent.parent)
            {
                if (!parent.gameObject.activeInHierarchy)
                    continue;
                Component found = parent.gameObject.GetComponent(type);
                if (found != null)
                    return found;
            }
            return null;
        }

        public T GetComponentInAncestors<T>() where T : Component
        {
            return GetComponentInAncestors(typeof(T)) as T;
        }

        public Component[] GetComponents(Type type)
        {
            return (Component[])GetComponentsInternal(type, false, false, true, false);
        }

        public T[] GetComponents<T>() where T : Component
        {
            return (T[])GetComponentsInternal(typeof(T), true, false, true, false);
        }

        public Component[] GetComponentsInSubtree(Type type, bool includeInactive = false)
        {
            return (Component[])GetComponentsInternal(type, false, true, includeInactive, false);
        }

        public T[] GetComponentsInSubtree<T>(bool includeInactive = false) where T : Component
        {
            return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive, false);
        }

        public Component[] GetComponentsInAncestors(Type type, bool includeInactive = false)
        {
            return (Component[])GetComponentsInternal(type, false, true, includeInactive, true);
        }

        public T[] GetComponentsInAncestors<T>(bool includeInactive = false) where T : Component
        {
            return (T[])GetComponentsInternal(typeof(T), true, true, includeInactive, true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Array GetComponentsInternal(Type type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                           bool includeInactive, bool reverse);

        /// A script type adds a script component, an engine type the native component; null and
        /// a logged warning when the component cannot be added.
        public Component AddComponent(Type componentType)
        {
            return Internal_AddComponentWithType(componentType);
        }

        public T AddComponent<T>() where T : Component
        {
            return AddComponent(typeof(T)) as T;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component AddComponent(string className);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Component Internal_AddComponentWithType(Type componentType);

        // Component shortcuts: null when the object has no such component.

        public extern Transform transform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Camera camera
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component light
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Animation animation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component rigidbody2D
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component rigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component constantForce
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Renderer renderer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component audio
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component guiText
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component networkView
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component guiElement
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component guiTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component collider
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component collider2D
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component hingeJoint
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Component particleEmitter
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern ParticleSystem particleSystem
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public GameObject gameObject
        {
            get { return this; }
        }

        // State.

        public extern bool isStatic
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal extern bool isStaticBatchable
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// 0 to 31; other values are refused with a logged error.
        public extern int layer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Active in the hierarchy.
        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetActive(bool value);

        public extern bool activeSelf
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool activeInHierarchy
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetActiveRecursively(bool state);

        /// An undefined tag name raises OrvelException.
        public extern string tag
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool CompareTag(string tag);

        // Searches.

        public static GameObject FindByTag(string tag)
        {
            return FindGameObjectWithTag(tag);
        }

        /// The first active object with the tag; "Untagged" finds nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern GameObject FindGameObjectWithTag(string tag);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern GameObject[] FindGameObjectsWithTag(string tag);

        /// An active object by path; a leading "/" asks for a root.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern GameObject Find(string name);

        // Messages.

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessageUpwards(string methodName, object value, SendMessageOptions options);

        public void SendMessageUpwards(string methodName, object value)
        {
            SendMessageUpwards(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName)
        {
            SendMessageUpwards(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName, SendMessageOptions options)
        {
            SendMessageUpwards(methodName, null, options);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessage(string methodName, object value, SendMessageOptions options);

        public void SendMessage(string methodName, object value)
        {
            SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName)
        {
            SendMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName, SendMessageOptions options)
        {
            SendMessage(methodName, null, options);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void BroadcastMessage(string methodName, object parameter, SendMessageOptions options);

        public void BroadcastMessage(string methodName, object parameter)
        {
            BroadcastMessage(methodName, parameter, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName)
        {
            BroadcastMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName, SendMessageOptions options)
        {
            BroadcastMessage(methodName, null, options);
        }

        /// No longer supported: logs an error.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void PlayAnimation(Object animation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StopAnimation();

        /// Poses the hierarchy as the clip does at the time (folded by the clip's wrap mode).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SampleAnimation(AnimationClip animation, float time);
    }
}
