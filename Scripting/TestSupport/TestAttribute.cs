// Marks a public method of a test class as a test; the native host runs each one as a test.
using System;

namespace OrvelTesting
{
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
    public sealed class TestAttribute : Attribute
    {
    }
}
