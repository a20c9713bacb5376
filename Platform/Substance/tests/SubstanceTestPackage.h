// A package of the kit's tests: graph "wood" with a diffuse output (UID 100, solid from the colour
// input "tint", UID 10) and a gradient output (UID 101, from "tint" to "edge", UID 11), the integer
// inputs "$randomseed" (UID 12) and "$outputsize" (UID 13), and graph "stone" with one solid output
// (UID 200) of its colour input "base" (UID 20).
#pragma once

#include "Platform/Substance/SubstanceKit.h"
#include "Platform/Substance/SubstancePackage.h"

inline SubstancePackageInput TestColorInput(uint32_t uid, const char* identifier, float r, float g, float b)
{
    SubstancePackageInput input;
    input.uid = uid;
    input.type = kSubstanceInputFloat4;
    input.identifier = identifier;
    input.defaultValue[0] = r;
    input.defaultValue[1] = g;
    input.defaultValue[2] = b;
    input.defaultValue[3] = 1.0f;
    return input;
}

inline std::vector<SubstancePackageGraph> TestGraphs()
{
    SubstancePackageGraph wood;
    wood.name = "wood";
    wood.outputs.push_back({100, 1, kSubstanceFormatRGBA8, kSubstanceGeneratorSolid, 10, 0});
    wood.outputs.push_back({101, 2, kSubstanceFormatRGBA8, kSubstanceGeneratorGradient, 10, 11});
    wood.inputs.push_back(TestColorInput(10, "tint", 1.0f, 0.0f, 0.0f));
    wood.inputs.push_back(TestColorInput(11, "edge", 0.0f, 0.0f, 1.0f));
    SubstancePackageInput seed;
    seed.uid = 12;
    seed.type = kSubstanceInputInteger1;
    seed.identifier = "$randomseed";
    seed.maximum = 10000.0f;
    wood.inputs.push_back(seed);
    SubstancePackageInput size = seed;
    size.uid = 13;
    size.type = kSubstanceInputInteger2;
    size.identifier = "$outputsize";
    wood.inputs.push_back(size);
    SubstancePackageGraph stone;
    stone.name = "stone";
    stone.outputs.push_back({200, 1, kSubstanceFormatRGBA8, kSubstanceGeneratorSolid, 20, 0});
    stone.inputs.push_back(TestColorInput(20, "base", 0.0f, 1.0f, 0.0f));
    return {wood, stone};
}

inline std::vector<uint8_t> TestPackage()
{
    return WriteSubstancePackage(TestGraphs());
}

/// A package of graph "photo": output 300 shows the image of its image input "photo" (UID 30).
inline std::vector<uint8_t> TestImagePackage()
{
    SubstancePackageGraph photo;
    photo.name = "photo";
    photo.outputs.push_back({300, 1, kSubstanceFormatRGBA8, kSubstanceGeneratorImage, 30, 0});
    SubstancePackageInput image;
    image.uid = 30;
    image.type = kSubstanceInputImage;
    image.identifier = "photo";
    photo.inputs.push_back(image);
    return WriteSubstancePackage({photo});
}
