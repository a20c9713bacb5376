// The internal calls of the managed Transform: world and local pose, the hierarchy and sibling
// order, rotations about axes, LookAt and the point and direction conversions.
#pragma once

void RegisterTransformBindings();
