// Whether scripts may read screen pixels into textures. Granted at start; withdrawn once content
// without permission to be read back was drawn. Main thread.
#pragma once

bool IsScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);
