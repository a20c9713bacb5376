// Procedural materials for built levels, in the data builder's description format: a package
// asset of the kit tests' package and materials of its graph "wood" that generate at load (loading
// behaviour 1), each with one 1x1 output texture, the solid colour of its input "tint".
#pragma once

#include "Platform/Substance/tests/SubstanceTestPackage.h"

#include <sstream>
#include <string>
#include <vector>

/// The package as object `firstID`, then material i as object firstID + 1 + 2i with its texture
/// after it. With a shader reference each material draws with it, its "_MainTex" being the output.
inline std::string DescribeProceduralMaterials(int firstID, int count, float r, float g, float b,
                                               const std::string& shader = "")
{
    std::string bytes;
    for (uint8_t byte : TestPackage())
        bytes += (bytes.empty() ? "" : ", ") + std::to_string(unsigned(byte));
    std::ostringstream tint;
    tint << "{\"scalar[0]\": " << r << ", \"scalar[1]\": " << g << ", \"scalar[2]\": " << b << ", \"scalar[3]\": 1}";
    const std::string package = std::to_string(firstID);
    std::string text = "  object " + package + " SubstanceArchive\n    m_Name = \"Woods\"\n    m_PackageData = [" +
                       bytes + "]\n";
    for (int i = 0; i < count; ++i) {
        const std::string material = std::to_string(firstID + 1 + 2 * i), texture = std::to_string(firstID + 2 + 2 * i);
        const std::string name = "Wood" + std::to_string(i);
        text += "  object " + material + " ProceduralMaterial\n    m_Name = \"" + name + "\"\n";
        if (!shader.empty())
            text += "    m_Shader = " + shader + "\n    m_SavedProperties.m_TexEnvs = [{first: {name: \"_MainTex\"}, "
                    "second: {m_Texture: ref(" + texture + ")}}]\n";
        text += "    m_Width = 0\n    m_Height = 0\n    m_Textures = [ref(" + texture + ")]\n"
                "    m_LoadingBehavior = 1\n    m_SubstancePackage = ref(" + package + ")\n"
                "    m_PrototypeName = \"wood\"\n"
                "    m_Inputs = [{name: \"tint\", internalType: 3, internalIdentifier: 10, minimum: 0, maximum: 1, "
                "flags: 8, value: " + tint.str() + "}]\n"
                "  object " + texture + " ProceduralTexture\n    m_Name = \"" + name + "_Diffuse\"\n"
                "    m_SubstanceMaterial = ref(" + material + ")\n"
                // The package's output UID 100 in the high word, as the linker stores it.
                "    m_SubstanceTextureUID = " + std::to_string(uint64_t(100) << 32) + "\n    Type = 1\n    Format = 1\n";
    }
    return text;
}
