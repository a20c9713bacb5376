// The least size of the shapes agents and obstacles take in the crowd.
#pragma once

/// The smallest radius and height an agent or obstacle keeps.
constexpr float kNavMinimumShapeSize = 0.00001f;
