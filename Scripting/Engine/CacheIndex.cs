// One entry of the download cache's index: a cached archive's name, size and expiry.
namespace OrvelEngine
{
    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        /// Seconds since 1970-01-01 UTC after which the entry may be removed.
        public int expires;
    }
}
