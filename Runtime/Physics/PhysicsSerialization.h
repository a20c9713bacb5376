// Transfer meta flags of the physics classes' fields (kMetaSimpleEditorField, shared with 2D physics).
#pragma once

#include "Runtime/Transfer/TransferFlags.h"
