// Marks a public method of a test class, without parameters, that the native host runs after each
// of the class's tests, passed or failed, on the test's own object; a throw fails the test.
using System;

namespace OrvelTesting
{
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
    public sealed class TearDownAttribute : Attribute
    {
    }
}
