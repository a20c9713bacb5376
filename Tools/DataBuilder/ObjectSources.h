// The files objects of a scene description are made from (image("..."), sound("..."),
// font("...", size)) and the generated primitive meshes (primitive("Cube")): each checked and put
// into its object through the object's own setters, so that the object's write holds it like
// data it loaded.
#pragma once

#include <string>
#include <vector>

#include "Tools/DataBuilder/SceneDescription.h"

class Object;

/// Puts the source's file into the object (nothing for an object without one); false with the
/// reason when the object is not of the source's class or the file is not what it must be. What
/// is wrong with a file that is taken all the same (a WAV header field that disagrees with the
/// others it repeats) is added to `warnings`.
bool ApplyObjectSource(Object& object, const SceneObjectSource& source, std::string& error,
                       std::vector<std::string>& warnings);
