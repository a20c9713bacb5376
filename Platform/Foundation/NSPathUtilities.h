// The system's standard folders of the application, by directory kind, as the folder query
// lists them for the user domain: the device stand-in's Documents, Library and Library/Caches.
#pragma once

#include <string>
#include <vector>

enum NSSearchPathDirectory {
    NSLibraryDirectory = 5,
    NSDocumentDirectory = 9,
    NSCachesDirectory = 13,
};

enum NSSearchPathDomainMask {
    NSUserDomainMask = 1,
};

/// The folders of that kind in the domains; empty for a kind or domain the device does not have.
/// The paths are absolute already, so expanding a tilde changes nothing.
std::vector<std::string> NSSearchPathForDirectoriesInDomains(int directory, int domainMask, bool expandTilde);
