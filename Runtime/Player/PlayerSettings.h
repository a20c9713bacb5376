// The player settings the shell reads, with the defaults of a new project until the settings
// are loaded from the first data file.
#pragma once

struct PlayerSettings {
    int defaultScreenOrientation = 0;   ///< 0-3 an orientation, 4 automatic rotation
    int targetGlesGraphics = -1;        ///< OpenGL ES version to use; -1 automatic
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool useOSAutorotation = true;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
};

PlayerSettings& GetPlayerSettings();
