// Transfer meta flags of the physics classes' fields.
#pragma once

#include <cstdint>

/// Fields shown in the simple inspector view; only stored.
const uint32_t kMetaSimpleEditorField = 0x800;
