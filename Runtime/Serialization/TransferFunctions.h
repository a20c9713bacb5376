// Everything a source file needs to run field lists against the four transfer kinds (and to
// expand IMPLEMENT_OBJECT_SERIALIZE): the kinds themselves and the traits of references and
// math value types.
#pragma once

#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/MathTypeTransfers.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/PPtrTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
