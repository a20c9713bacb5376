// The operation of an asynchronous load of one object from an asset bundle.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundleRequest()
        {
        }
    }
}
