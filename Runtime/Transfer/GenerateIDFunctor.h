// The one-operation interface through which reference remapping, instantiation and dependency
// collection see every object reference.
#pragma once

#include <cstdint>

class GenerateIDFunctor
{
public:
    /// The instance ID to use in place of `oldInstanceID`, given the field's meta flags.
    virtual int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};
