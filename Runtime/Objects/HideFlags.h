// The hide flags: the four bits an object keeps in bits 15-18 of its flags word (Object.h).
#pragma once

enum HideFlags {
    kHideFlagsNone = 0,
    /// Not listed in the scene hierarchy.
    kHideInHierarchyHideFlag = 1,
    /// Not saved with the scene; the unused-asset collection keeps such objects as roots.
    kDontSaveHideFlag = 4,
    /// Not editable; on a persistent game object it marks a generated prefab.
    kNotEditableHideFlag = 8,
    /// Hidden, not saved and not editable: generated and repaired objects.
    kHideAndDontSaveHideFlags = kHideInHierarchyHideFlag | kDontSaveHideFlag | kNotEditableHideFlag,
    /// All four bits: every object read from the built-in resources file gets them.
    kHideAllFlags = 0xF
};
