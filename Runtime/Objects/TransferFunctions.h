// Everything a source file needs to run field lists against the four transfer kinds (and to
// expand IMPLEMENT_OBJECT_SERIALIZE): the kinds themselves and the traits of references and
// math value types.
#pragma once

#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"
