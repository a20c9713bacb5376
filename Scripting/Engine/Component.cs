// The managed side of every component attached to a game object: its game object and transform,
// the component shortcuts, the component searches and messages of its game object.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Component : Object
    {
        public Transform transform
        {
            get { return InternalGetTransform(); }
        }

        /// Null for a component that is not attached.
        public GameObject gameObject
        {
            get { return InternalGetGameObject(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern Transform InternalGetTransform();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern GameObject InternalGetGameObject();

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

        public extern Component collider
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The tag of the component's game object.
        public extern string tag
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);

        public T GetComponent<T>() where T : Component
        {
            return GetComponent(typeof(T)) as T;
        }

        public Component GetComponentInSubtree(Type t)
        {
            return gameObject.GetComponentInSubtree(t);
        }

        public T GetComponentInSubtree<T>() where T : Component
        {
            return (T)GetComponentInSubtree(typeof(T));
        }

        public T[] GetComponentsInSubtree<T>(bool includeInactive) where T : Component
        {
            return gameObject.GetComponentsInSubtree<T>(includeInactive);
        }

        public T[] GetComponentsInSubtree<T>() where T : Component
        {
            return GetComponentsInSubtree<T>(false);
        }

        public T[] GetComponents<T>() where T : Component
        {
            return (T[])GetComponentsWithCorrectReturnType(typeof(T));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Component[] GetComponentsWithCorrectReturnType(Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SendMessage(string methodName, object value, SendMessageOptions options);

        public void SendMessage(string methodName, object value)
        {
            SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void BroadcastMessage(string methodName, object parameter, SendMessageOptions options);

        public void BroadcastMessage(string methodName, object parameter)
        {
            BroadcastMessage(methodName, parameter, SendMessageOptions.RequireReceiver);
        }
    }
}
