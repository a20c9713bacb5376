// Assets of the build's resource folders by path, and queries over every loaded object.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Resources
    {
        /// The first resource registered under the path (ASCII case ignored) that is of the type,
        /// or a component of the type on a game object registered there; null when none is.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        public static T Load<T>(string path) where T : Object
        {
            return (T)Load(path, typeof(T));
        }

        /// Queues the unloading of assets nothing references any more.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();

        /// Every live object of the type, assets, hidden and inactive objects included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);
    }
}
