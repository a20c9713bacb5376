// The orientation numbering shared by the shell and the engine, its tables to UIKit's
// orientations, masks and rotations, and the turning of a view to an orientation.
// Engine orientations: 1 portrait, 2 portrait upside down, 3 landscape with the home button
// on the right, 4 landscape with the home button on the left, 5 automatic rotation (engine
// side only). UIKit interface orientations 1..4 carry the same numbers. Main thread only.
#pragma once

#include "Platform/UIKit/CGGeometry.h"
#include "Runtime/Textures/ScreenManager.h"

class UIView;
class UIViewController;

/// UIKit interface orientation 1..4 → the same engine orientation; anything else → 1.
int EngineOrientationFromInterface(int interfaceOrientation);
/// Engine orientation 1..4 → UIKit orientation mask 2, 4, 8, 16; else 0.
unsigned InterfaceOrientationMask(int orientation);
/// 2 a half turn, 3 a quarter turn (π/2), 4 the other way (-π/2), anything else none.
CGAffineTransform RotationForOrientation(int orientation);

/// Turns the view to `target`: its transform becomes the target's rotation (from system 8.0
/// on relative to the controller's interface orientation, since the window no longer turns
/// its content) and its bounds turn with it, so quarter turns swap width and height.
void OrientView(UIViewController* controller, UIView* view, int target);

/// Engine entry point: the interface rotates to the device's orientation when now allowed.
void AttemptRotationToDeviceOrientation();
