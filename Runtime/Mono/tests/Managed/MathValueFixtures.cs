// Managed halves of the math binding tests: the marshalled layout of engine value types and the
// calls whose log messages the native test reads.
using System;
using System.Runtime.InteropServices;
using OrvelEngine;

namespace MonoTestFixtures
{
    public static class MathValueCalls
    {
        public static int SizeOf(string typeName)
        {
            return Marshal.SizeOf(EngineType(typeName));
        }

        public static int OffsetOf(string typeName, string fieldName)
        {
            return Marshal.OffsetOf(EngineType(typeName), fieldName).ToInt32();
        }

        public static void SetNineColorKeys() { new Gradient().colorKeys = new GradientColorKey[9]; }
        public static void SetNineAlphaKeys() { new Gradient().alphaKeys = new GradientAlphaKey[9]; }
        public static void SetNullColorKeys() { new Gradient().colorKeys = null; }
        public static void SetNullAlphaKeys() { new Gradient().SetKeys(new GradientColorKey[2], null); }
        public static void LookAlongZero() { Quaternion.LookRotation(Vector3.zero); }

        static Type EngineType(string typeName)
        {
            return typeof(Vector3).Assembly.GetType("OrvelEngine." + typeName, true);
        }
    }
}
