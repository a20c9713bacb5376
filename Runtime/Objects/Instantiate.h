// Deep copies of engine objects: a game object with its components and whole Transform subtree,
// a component through its game object's subtree, any other object alone. Each source is written
// through its own transfer into a block stream and read back into a fresh object of its class;
// references into the copied set are then redirected to the copies. Main thread only.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Transfer/GenerateIDFunctor.h"

class Object;
class GameObject;
class Transform;

/// (source instance ID, copy instance ID) pairs, sorted by source ID, no duplicate sources.
class TempRemapTable
{
public:
    typedef std::pair<int32_t, int32_t> Pair;
    enum { kInitialCapacity = 64 };

    TempRemapTable();

    /// Inserts at the bisected position; false (nothing changes) when the source is present.
    bool Add(int32_t source, int32_t copy);
    /// The copy's ID, or 0 when the source is not in the table.
    int32_t Find(int32_t source) const;
    void Reserve(size_t count) { m_Pairs.reserve(count); }
    size_t size() const { return m_Pairs.size(); }
    const Pair& operator[](size_t index) const { return m_Pairs[index]; }
    const Pair* begin() const { return m_Pairs.begin(); }
    const Pair* end() const { return m_Pairs.end(); }

private:
    dynamic_array<Pair> m_Pairs;
};

/// Maps IDs the table holds to their copies; leaves every other ID as it is.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

/// Copies, renames with "(Clone)" and wakes the copies; null when nothing could be copied.
Object* Instantiate(Object& source);
/// Copies, renames and places the root at the world pose; the copies are not woken.
Object* InstantiateAt(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
/// InstantiateAt, then the wake of every copy.
Object* InstantiateAtAndAwake(Object& source, const Vector3f& position, const Quaternionf& rotation);

/// The core: produces the copies, runs the three transfers over each pair, returns the copy of
/// the source (null when its class cannot be produced).
Object* CloneObjectImpl(Object& source, TempRemapTable& table);
/// Produces the empty copies of the source's island and fills the table.
void CollectAndProduceClonedIsland(Object& source, TempRemapTable& table);
/// Copies the game object and its components and, with a Transform, its subtree; returns the
/// copied Transform (null without one).
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table);
/// A new object of the source's class with a fresh run-time ID; a script component gets the
/// source's script. Null when the class cannot be produced.
Object* ProduceCloneOf(Object& source);
/// Clears the hide flags of every copy and wakes them all with mode 4, in table order but for
/// the script components, which wake by script execution order.
void AwakeAndActivateClonedObjects(const TempRemapTable& table);
