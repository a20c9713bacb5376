// The state controls keep between events and frames (a dragged slider, a text editor), one
// object filed under each control ID. IDs stay stable from frame to frame, so a control finds its
// object again; objects live until replaced.
using System;
using System.Collections.Generic;

namespace OrvelEngine
{
    internal static class GUIControlStateCache
    {
        static readonly Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        /// The object filed under the ID when its type is exactly t; else a new t (made with its
        /// parameterless constructor) replaces whatever was filed there.
        internal static object GetStateObject(Type t, int controlID)
        {
            object stored;
            if (s_StateCache.TryGetValue(controlID, out stored) && stored != null && stored.GetType() == t)
                return stored;
            object made = Activator.CreateInstance(t);
            s_StateCache[controlID] = made;
            return made;
        }

        /// The object filed under the ID when it is a t (or derives from it), else null, also for an
        /// ID under which nothing was filed.
        internal static object FindStateObject(Type t, int controlID)
        {
            object stored;
            return s_StateCache.TryGetValue(controlID, out stored) && t.IsInstanceOfType(stored) ? stored : null;
        }

        /// The object filed under the ID when it is a t (or derives from it), else null. An ID under
        /// which nothing was ever filed throws KeyNotFoundException.
        internal static object QueryStateObject(Type t, int controlID)
        {
            object stored = s_StateCache[controlID];
            return t.IsInstanceOfType(stored) ? stored : null;
        }
    }
}
