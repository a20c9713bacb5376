/*
 * Converts graph lists to package bytes and back, with one word stream in each direction. The
 * writer reserves an offset table after the header and fills each slot as it reaches that graph;
 * the reader loads the table first and seeks to each graph through it. Both walk the fields in the
 * same order, so a change to one needs the matching change in the other. Reads past the end are
 * remembered by the stream and turned into an error code before the caller's vector is filled.
 */
#include "Platform/Substance/SubstancePackage.h"

#include "Platform/Substance/SubstanceKit.h"
#include "Platform/Substance/SubstanceWords.h"

#include <cstring>

namespace {
const char kPackageMagic[4] = {'O', 'S', 'B', 'P'};
const uint32_t kPackageVersion = 1;
// One word per output field; a new field must raise this, or CanHold admits counts that cannot
// fit.
const size_t kOutputWords = 6;
/// An input without its identifier bytes.
const size_t kInputWords = 9;
}

std::vector<uint8_t> WriteSubstancePackage(const std::vector<SubstancePackageGraph>& graphs)
{
    SubstanceWordWriter out;
    out.bytes.insert(out.bytes.end(), kPackageMagic, kPackageMagic + 4);
    out.Word(kPackageVersion);
    out.Word(uint32_t(graphs.size()));
    const size_t offsets = out.bytes.size();
    // Placeholders, since a graph's position is known only once those before it are written. With
    // two graphs the slots sit at bytes 12 and 16, and the first graph starts at 20.
    for (size_t i = 0; i < graphs.size(); ++i)
        out.Word(0);
    for (size_t i = 0; i < graphs.size(); ++i) {
        const SubstancePackageGraph& graph = graphs[i];
        out.SetWord(offsets + 4 * i, uint32_t(out.bytes.size()));
        out.Text(graph.name);
        out.Word(uint32_t(graph.outputs.size()));
        out.Word(uint32_t(graph.inputs.size()));
        for (const SubstancePackageOutput& output : graph.outputs) {
            out.Word(output.uid);
            out.Word(uint32_t(output.type));
            out.Word(uint32_t(output.format));
            out.Word(output.generator);
            out.Word(output.colorInputA);
            out.Word(output.colorInputB);
        }
        for (const SubstancePackageInput& input : graph.inputs) {
            out.Word(input.uid);
            out.Word(input.type);
            out.Float(input.minimum);
            out.Float(input.maximum);
            for (float value : input.defaultValue)
                out.Float(value);
            out.Text(input.identifier);
        }
    }
    return out.bytes;
}

int ReadSubstancePackage(const void* bytes, uint32_t count, std::vector<SubstancePackageGraph>& graphs)
{
    graphs.clear();
    if (bytes == nullptr || count < 12 || std::memcmp(bytes, kPackageMagic, 4) != 0)
        return kSubstanceErrorBadPackage;
    SubstanceWordReader in(static_cast<const uint8_t*>(bytes), count);
    in.Word();
    if (in.Word() != kPackageVersion)
        return kSubstanceErrorBadPackage;
    const uint32_t graphCount = in.Word();
    // Checked before the vectors are sized, so a huge count fails here instead of driving a huge
    // allocation.
    if (!in.CanHold(graphCount, 1))
        return kSubstanceErrorBadPackage;
    std::vector<uint32_t> offsets(graphCount);
    for (uint32_t& offset : offsets)
        offset = in.Word();
    const size_t firstGraph = in.Offset();
    std::vector<SubstancePackageGraph> read(graphCount);
    for (uint32_t i = 0; i < graphCount && !in.Failed(); ++i) {
        // A graph may not start inside the header or offset table, nor off a word boundary.
        if (offsets[i] < firstGraph || offsets[i] % 4 != 0 || !in.Seek(offsets[i]))
            return kSubstanceErrorBadPackage;
        SubstancePackageGraph& graph = read[i];
        graph.name = in.Text();
        const uint32_t outputCount = in.Word();
        const uint32_t inputCount = in.Word();
        // The failure CanHold records outlives the break and becomes the error code after the
        // loop.
        if (!in.CanHold(outputCount, kOutputWords))
            break;
        graph.outputs.resize(outputCount);
        for (SubstancePackageOutput& output : graph.outputs) {
            output.uid = in.Word();
            output.type = int32_t(in.Word());
            output.format = int32_t(in.Word());
            output.generator = in.Word();
            output.colorInputA = in.Word();
            output.colorInputB = in.Word();
        }
        if (!in.CanHold(inputCount, kInputWords))
            break;
        graph.inputs.resize(inputCount);
        for (SubstancePackageInput& input : graph.inputs) {
            input.uid = in.Word();
            input.type = in.Word();
            input.minimum = in.Float();
            input.maximum = in.Float();
            for (float& value : input.defaultValue)
                value = in.Float();
            input.identifier = in.Text();
        }
    }
    if (in.Failed())
        return kSubstanceErrorBadPackage;
    // Swapped in only on success; the error returns leave the caller's vector empty.
    graphs.swap(read);
    return kSubstanceOK;
}
