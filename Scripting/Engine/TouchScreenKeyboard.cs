// The on-screen keyboard. There is one on the screen: the keyboard object opened or activated
// last controls it, and text and done read it whichever object asks, while that object still
// has its native keyboard.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TouchScreenKeyboard
    {
#pragma warning disable 649
        // The native keyboard, written by the engine; zero when there is none.
        internal IntPtr m_Ptr;
#pragma warning restore 649

        public TouchScreenKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                   bool multiline, bool secure, bool alert, string placeholder)
        {
            TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            TouchScreenKeyboard_InternalConstructorHelper(ref arguments, text, placeholder);
        }

        ~TouchScreenKeyboard()
        {
            Destroy();
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure, bool alert, string placeholder)
        {
            return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, placeholder);
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection)
        {
            return Open(text, keyboardType, autocorrection, false, false, false, "");
        }

        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// True shows the keyboard again with this object's options; false hides it.
        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Whether editing finished.
        public extern bool done
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Whether editing ended by cancelling; the text then reads as it was when the keyboard opened.
        public extern bool wasCanceled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Frees the native keyboard; the keyboard on the screen stays.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void TouchScreenKeyboard_InternalConstructorHelper(
            ref TouchScreenKeyboard_InternalConstructorHelperArguments arguments, string text, string placeholder);
    }
}
