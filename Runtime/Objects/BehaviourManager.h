// The per-frame update lists: a behaviour's list nodes and the four managers
// that walk them once per pass (Update, FixedUpdate, LateUpdate, and
// UpdateManager late in the frame), visiting keys in ascending execution order
// and, within a key, registration order. Main thread only, no locks.
#pragma once

#include <map>
#include <utility>

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Objects/STLAllocator.h"

class Behaviour;

/// One behaviour's place in an update list, and the list.
typedef ListNode<Behaviour> BehaviourListNode;
typedef List<Behaviour> BehaviourList;

/// A map from execution-order key to its main and pending lists, and the walk
/// that calls each registered behaviour's pass operation.
class BaseBehaviourManager {
public:
    BaseBehaviourManager() = default;
    /// Unlinks every node of both lists of every key, so owners see themselves as
    /// unlinked.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    /// The pass: calls the manager's operation on every registered behaviour.
    virtual void Update() = 0;

    /// Appends the node to the key's pending list (creating the key's lists on
    /// first use); it is first called in the next walk.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    /// Unlinks the node; nothing when it is unlinked.
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

    /// Number of nodes registered under the key (main and pending lists).
    int CountBehaviours(int executionOrder) const;

protected:
    typedef void (Behaviour::*PassOperation)();
    /// Integrates the pending lists, then walks the keys in ascending order.
    void CommonUpdate(PassOperation operation);

private:
    struct Lists {
        BehaviourList* main;
        BehaviourList* pending;
    };
    typedef std::map<int, Lists, std::less<int>, LabelledSTLAllocator<std::pair<const int, Lists>, kMemBaseObject>>
        ListMap;
    ListMap m_Lists;
};

/// Behaviour::Update of every registered behaviour.
class BehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};

/// Behaviour::FixedUpdate, once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};

/// Behaviour::LateUpdate.
class LateBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override;
};

/// Behaviour::Update again, after the queued plugin messages of the frame.
class UpdateManager : public BaseBehaviourManager {
public:
    void Update() override;
};

/// The managers live from class 8's initialise function to its clean-up.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
/// Whether the managers exist (between the two calls below).
bool BehaviourManagersExist();
/// Creates the four managers, each with an empty map; nothing when they exist.
void InitializeBehaviourManagers();
/// Deletes the four managers.
void CleanupBehaviourManagers();
