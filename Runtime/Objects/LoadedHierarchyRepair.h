// The consistency repairs of a loaded batch's game objects, components and transforms, run over
// the whole batch one kind of link at a time: every link is repaired before anything is woken or
// walked, so that the batch is a forest first (each transform listed once, by its parent, on the
// one game object it names, which lists it as its only Transform, and no loop of parents or of
// children), and only then do the repairs that attach, reparent and wake. A damaged file's links
// may disagree in any way; repaired one object at a time, a later object's wake-up walked links
// an earlier one had not repaired yet. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class Object;

class LoadedHierarchyRepair {
public:
    /// The links of the batch's objects (given by instance ID; objects gone are skipped): the
    /// game objects' component lists; the transforms' parent and child links; components whose
    /// game object does not list them, appended to it (logged, not woken yet); then each game
    /// object's Transforms (a surplus one to a game object of its own, a missing one added) and a
    /// game object for each transform on none. What was a game object's whole check.
    void RepairLinks(const std::vector<int32_t>& batch);
    /// Wakes the components RepairLinks appended to a game object, as attaching them does, once
    /// the batch's own checks have repaired their values too.
    void WakeReattachedComponents();

private:
    struct Reattached {
        int32_t component;
        int32_t gameObject;
    };
    std::vector<Reattached> m_Reattached;
};
