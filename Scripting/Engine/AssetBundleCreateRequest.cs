// The operation of an asynchronous creation of an asset bundle from memory.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        internal AssetBundleCreateRequest()
        {
        }
    }
}
