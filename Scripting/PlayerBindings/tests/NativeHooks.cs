// What the tests cannot make through the engine API: the test host's native helpers.
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using OrvelEngine;

namespace PlayerBindingTests
{
    static class NativeHooks
    {
        /// A dynamic font of the size over a DejaVu face file, filling a texture of its own.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Font MakeDynamicFont(string faceFile, int size);

        /// A material without a shader.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Material MakeMaterial();

        /// A GUI texture on a game object of its own at the local z, covering the screen rectangle.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern GUITexture MakeGUITexture(string name, ref Rect screenRect, float z);

        /// The camera's transparency sort mode as its render loop reads it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CameraSortMode(Camera camera);
    }

    /// The log messages reported while it is registered.
    sealed class LogRecorder : System.IDisposable
    {
        public readonly List<string> messages = new List<string>();

        public LogRecorder()
        {
            Application.RegisterLogCallback((condition, stackTrace, type) => messages.Add(condition));
        }

        public int CountContaining(string part)
        {
            return messages.FindAll(message => message.Contains(part)).Count;
        }

        public void Dispose()
        {
            Application.RegisterLogCallback(null);
        }
    }
}
