// The two lists of game objects that are active in the hierarchy (tagged and untagged) that tag
// searches walk. Each game object carries its own node, so linking and unlinking never allocate.
// Main thread only.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"

class GameObject;

/// A game object's place in an active list.
typedef ListNode<GameObject> GameObjectListNode;
/// A circular doubly linked list of game objects through their own nodes.
typedef List<GameObject> GameObjectList;

struct ActiveGameObjectLists {
    /// Game objects whose tag is not 0.
    GameObjectList tagged;
    /// Game objects with tag 0 ("Untagged").
    GameObjectList untagged;
};

/// The start-up function of class 1's registration hook.
void CreateActiveGameObjectLists();
/// Unlinks every node, then frees the lists.
void DestroyActiveGameObjectLists();
/// Null while the lists do not exist; game objects then stay unlinked.
ActiveGameObjectLists* GetActiveGameObjectLists();
