// The engine module's own exception, raised by native code for broken engine preconditions.
using System;
using System.Runtime.Serialization;

namespace OrvelEngine
{
    [Serializable]
    public class OrvelException : SystemException
    {
        const int kInvalidPointerResult = unchecked((int)0x80004003);

        public OrvelException() : base("An engine precondition was not met.")
        {
            HResult = kInvalidPointerResult;
        }

        public OrvelException(string message) : base(message)
        {
            HResult = kInvalidPointerResult;
        }

        public OrvelException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kInvalidPointerResult;
        }

        protected OrvelException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
            HResult = kInvalidPointerResult;
        }
    }
}
