// Thrown by a failed assertion; the host reports its message with the test's name.
using System;

namespace OrvelTesting
{
    public class AssertionException : Exception
    {
        public AssertionException(string message) : base(message)
        {
        }
    }
}
