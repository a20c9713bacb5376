// The process-wide sheet of values shared by all materials. The shader system creates it at
// start-up and enters it here; until then there is none. Main thread only.
#pragma once

namespace Quelmar {
class PropertySheet;
}

/// The global sheet, or null.
Quelmar::PropertySheet* GetGlobalProperties();
/// Does not take ownership.
void SetGlobalProperties(Quelmar::PropertySheet* sheet);
