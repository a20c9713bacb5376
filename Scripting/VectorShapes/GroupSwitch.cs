// A named choice between shape groups: exactly the current variant's group is shown. The lookup
// table is not stored; it is rebuilt from the two index-paired lists on first use.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class GroupSwitch
    {
        public string currentVariant = string.Empty;
        public List<string> variantNames;
        public List<ShapeGroup> variantGroups;
        [NonSerialized]
        public Dictionary<string, ShapeGroup> variantMap;
        public bool selected;

        public GroupSwitch()
        {
            BuildVariantMap();
            selected = true;
        }

        public string CurrentVariant
        {
            get { return currentVariant; }
        }

        public void SetVariantMap(Dictionary<string, ShapeGroup> map)
        {
            variantMap = map;
        }

        public void BuildVariantMap()
        {
            if (variantNames == null)
                variantNames = new List<string>();
            if (variantGroups == null)
                variantGroups = new List<ShapeGroup>();
            variantMap = new Dictionary<string, ShapeGroup>();
            for (int i = 0; i < variantNames.Count && i < variantGroups.Count; ++i)
                variantMap[variantNames[i]] = variantGroups[i];
        }

        public Dictionary<string, ShapeGroup> GetVariantMap()
        {
            if (variantMap == null)
                BuildVariantMap();
            return variantMap;
        }

        public void SetCurrentVariant(string name)
        {
            Dictionary<string, ShapeGroup> map = GetVariantMap();
            if (name == null || name == currentVariant || !map.ContainsKey(name))
                return;
            ShapeGroup current;
            if (currentVariant != null && map.TryGetValue(currentVariant, out current) && current != null)
                current.SetVisible(false);
            ShapeGroup shown = map[name];
            if (shown != null)
                shown.SetVisible(true);
            currentVariant = name;
        }

        public void ApplyVisibility()
        {
            foreach (KeyValuePair<string, ShapeGroup> entry in GetVariantMap())
            {
                if (entry.Value != null)
                    entry.Value.SetVisible(entry.Key == currentVariant);
            }
        }

        /// A name the switch already holds gets the new group in place, so table and lists agree.
        public void AddVariant(string name, ShapeGroup group)
        {
            Dictionary<string, ShapeGroup> map = GetVariantMap();
            int existing = variantNames.IndexOf(name);
            map[name] = group;
            if (existing >= 0)
            {
                variantGroups[existing] = group;
                return;
            }
            variantNames.Add(name);
            variantGroups.Add(group);
        }

        public void RemoveVariant(string name)
        {
            Dictionary<string, ShapeGroup> map = GetVariantMap();
            int index = variantNames.IndexOf(name);
            if (index >= 0)
            {
                variantNames.RemoveAt(index);
                if (index < variantGroups.Count)
                    variantGroups.RemoveAt(index);
            }
            map.Remove(name);
            if (name == currentVariant && map.Count > 0 && variantNames.Count > 0)
                SetCurrentVariant(variantNames[0]);
            if (map.Count == 0)
                currentVariant = string.Empty;
        }
    }
}
