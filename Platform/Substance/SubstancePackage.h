// The kit's package format: graphs by name, each with its outputs (UID, type, format code and the
// colour inputs they render from) and inputs (UID, type, range, default value, identifier).
// Little-endian 32-bit words:
//     "OSBP", version 1, graph count, graph count offsets (from the start of the package)
//     graph: name length, name bytes padded to 4, output count, input count,
//            outputs: UID, type, format code, generator, colour input A UID, colour input B UID
//            inputs:  UID, type, minimum, maximum, 4 default values, identifier length,
//                     identifier bytes padded to 4
// A reader refuses a package whose counts, offsets or lengths leave its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// How an output's colour is made: one colour input, a horizontal gradient from input A at the
/// left edge to input B at the right edge, or the image of image input A scaled to the output.
enum { kSubstanceGeneratorSolid = 0, kSubstanceGeneratorGradient = 1, kSubstanceGeneratorImage = 2 };

struct SubstancePackageInput {
    uint32_t uid = 0;
    uint32_t type = 0;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string identifier;
};

struct SubstancePackageOutput {
    uint32_t uid = 0;
    int32_t type = 0;
    int32_t format = 0;
    uint32_t generator = kSubstanceGeneratorSolid;
    /// Input UIDs; 0 renders opaque white.
    uint32_t colorInputA = 0;
    uint32_t colorInputB = 0;
};

struct SubstancePackageGraph {
    std::string name;
    std::vector<SubstancePackageOutput> outputs;
    std::vector<SubstancePackageInput> inputs;
};

std::vector<uint8_t> WriteSubstancePackage(const std::vector<SubstancePackageGraph>& graphs);
/// 0, or kSubstanceErrorBadPackage with `graphs` emptied.
int ReadSubstancePackage(const void* bytes, uint32_t count, std::vector<SubstancePackageGraph>& graphs);
