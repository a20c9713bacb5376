/*
 * Asks sysconf for the online processors and falls back to 1.
 */
#include "Runtime/Core/Threads/DeviceHardware.h"

#include <unistd.h>

namespace Device {

int GetOnlineProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

}
