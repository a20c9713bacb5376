// Dependency collection: the set of objects an object reaches through references marked
// kMetaStrongReference, itself included, found by a depth-first walk that visits each object once.
// Resolves and may load objects, so main thread only.
#pragma once

#include "Runtime/Transfer/GenerateIDFunctor.h"

#include <cstdint>
#include <set>

class Object;

class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    /// The set is the caller's and receives every collected instance ID.
    explicit IDCollectorFunctor(std::set<int32_t>& instanceIDs) : m_InstanceIDs(instanceIDs) {}

    /// Follows a strong reference once: the object is added and its own references visited.
    /// Returns the ID unchanged.
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) override;

private:
    std::set<int32_t>& m_InstanceIDs;
};

/// Adds the object and everything it references strongly, transitively, to the set.
void CollectDependencies(Object& object, std::set<int32_t>& instanceIDs);
