// The location stand-in is declarations only; this file gives its library a source.
#include "Platform/CoreLocation/CLLocationManager.h"
