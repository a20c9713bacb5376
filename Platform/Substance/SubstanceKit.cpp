// The kit's linker and engine. Linked data layout (little-endian words):
//     "OSBL", version 1, input count, output count
//     input:  UID, type, minimum, maximum, 4 default values, constant flag, 4 constant values,
//             identifier length, identifier bytes padded to 4
//     output: UID, type, format code, mip count, remap flag,
//             4 byte sources: generator, colour input A UID, colour input B UID, channel, first, second
#include "Platform/Substance/SubstanceKit.h"

#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/SubstanceWords.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {
const char kLinkedMagic[4] = {'O', 'S', 'B', 'L'};
const uint32_t kLinkedVersion = 1;
/// Renamed UIDs are taken from here upwards.
const uint32_t kFirstRenamedUID = 0x40000000;
const size_t kLinkedInputWords = 14;
const size_t kLinkedOutputWords = 5 + 4 * 6;
const int kPVRTCBlockBytes = 8;

std::atomic<int> s_LinkerContexts(0), s_LinkerHandles(0), s_Pushes(0), s_Links(0), s_EngineContexts(0),
    s_EngineHandles(0);
std::atomic<bool> s_FailSelects(false);

struct LinkerInput {
    SubstancePackageInput desc;
    bool constant = false;
    int32_t constantValues[4] = {0, 0, 0, 0};
};

struct ByteSource {
    uint32_t generator = kSubstanceGeneratorSolid;
    uint32_t colorInputA = 0;
    uint32_t colorInputB = 0;
    int32_t channel = 0;
    float first = 0.0f;
    float second = 1.0f;
};

struct LinkerOutput {
    SubstancePackageOutput desc;
    /// For a formatted output, the output most of its bytes come from; it is linked with it.
    uint32_t formattedFrom = 0;
    int32_t mipmaps = 0;
    uint32_t remap = 0;
    ByteSource bytes[4];
};

int ComponentCount(uint32_t type)
{
    switch (type) {
        case kSubstanceInputFloat1:
        case kSubstanceInputInteger1:
            return 1;
        case kSubstanceInputFloat2:
        case kSubstanceInputInteger2:
            return 2;
        case kSubstanceInputFloat3:
        case kSubstanceInputInteger3:
            return 3;
        case kSubstanceInputFloat4:
        case kSubstanceInputInteger4:
            return 4;
        default:
            return 0;
    }
}

/// An output of the package renders its own colour channels in order.
void SetIdentityBytes(LinkerOutput& output)
{
    for (int i = 0; i < 4; ++i) {
        output.bytes[i].generator = output.desc.generator;
        output.bytes[i].colorInputA = output.desc.colorInputA;
        output.bytes[i].colorInputB = output.desc.colorInputB;
        output.bytes[i].channel = i;
    }
}

int LevelBytes(int format, int width, int height)
{
    if (format == kSubstanceFormatPVRTC4)
        return std::max(width, 8) * std::max(height, 8) / 2;
    return width * height * 4;
}

int FullChain(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}
}

struct SubstanceLinkerContext {
    SubstanceLinkerUIDCallback callback = nullptr;
    void* userData = nullptr;
};

struct SubstanceLinkerHandle {
    SubstanceLinkerContext* context = nullptr;
    std::vector<LinkerInput> inputs;
    std::vector<LinkerOutput> outputs;
    std::set<uint32_t> used;
    uint32_t nextUID = kFirstRenamedUID;
    bool explicitSelection = false;
    std::set<uint32_t> selected;
    std::vector<uint8_t> linked;

    uint32_t NewUID()
    {
        while (used.count(nextUID) != 0)
            ++nextUID;
        used.insert(nextUID);
        return nextUID++;
    }
    LinkerOutput* FindOutput(uint32_t uid)
    {
        for (LinkerOutput& output : outputs)
            if (output.desc.uid == uid)
                return &output;
        return nullptr;
    }
};

struct SubstanceContext {
    int handles = 0;
};

struct SubstanceHandle {
    struct Input {
        SubstanceInputDesc desc;
        std::string identifier;
        float value[4];
        bool constant;
    };
    std::vector<Input> inputs;
    /// Indices into `inputs` of the inputs that are not constant.
    std::vector<size_t> listed;
    std::vector<LinkerOutput> outputs;

    const LinkerOutput* FindOutput(uint32_t uid) const
    {
        for (const LinkerOutput& output : outputs)
            if (output.desc.uid == uid)
                return &output;
        return nullptr;
    }
    /// The colour of an input as RGBA; white for an unknown input.
    void InputColor(uint32_t uid, float color[4]) const
    {
        color[0] = color[1] = color[2] = color[3] = 1.0f;
        for (const Input& input : inputs) {
            if (input.desc.inputUID != uid)
                continue;
            const int n = ComponentCount(input.desc.inputType);
            if (n == 0)
                return;
            for (int c = 0; c < 3; ++c)
                color[c] = input.value[c < n ? c : 0];
            color[3] = n > 3 ? input.value[3] : 1.0f;
            return;
        }
    }
    uint8_t Byte(const ByteSource& source, uint32_t remap, int x, int width) const
    {
        float a[4], b[4];
        InputColor(source.colorInputA, a);
        float value = a[std::min(3, std::max(0, source.channel))];
        if (source.generator == kSubstanceGeneratorGradient) {
            InputColor(source.colorInputB, b);
            const float t = width > 1 ? float(x) / float(width - 1) : 0.0f;
            value += (b[std::min(3, std::max(0, source.channel))] - value) * t;
        }
        if (remap != 0)
            value = source.first + (source.second - source.first) * value;
        value = std::min(1.0f, std::max(0.0f, value));
        return uint8_t(std::lround(value * 255.0f));
    }
};

int substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t apiVersion, uint32_t platform)
{
    if (context == nullptr || apiVersion != kSubstanceLinkerAPIVersion || platform != kSubstanceLinkerPlatform)
        return kSubstanceErrorInvalidArgument;
    *context = new SubstanceLinkerContext();
    ++s_LinkerContexts;
    return kSubstanceOK;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, uint32_t kind,
                                      SubstanceLinkerUIDCallback callback, void* userData)
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackUIDChanged)
        return kSubstanceErrorInvalidArgument;
    context->callback = callback;
    context->userData = userData;
    return kSubstanceOK;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *handle = new SubstanceLinkerHandle();
    (*handle)->context = context;
    ++s_LinkerHandles;
    return kSubstanceOK;
}

int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* bytes, uint32_t count)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    std::vector<SubstancePackageGraph> graphs;
    if (const int result = ReadSubstancePackage(bytes, count, graphs))
        return result;
    ++s_Pushes;
    SubstanceLinkerContext& context = *handle->context;
    for (SubstancePackageGraph& graph : graphs) {
        // Inputs first, so that the outputs' colour inputs follow their renames.
        std::map<uint32_t, uint32_t> renamedInputs;
        for (const SubstancePackageInput& packaged : graph.inputs) {
            LinkerInput input;
            input.desc = packaged;
            if (!handle->used.insert(packaged.uid).second) {
                input.desc.uid = handle->NewUID();
                renamedInputs[packaged.uid] = input.desc.uid;
                if (context.callback != nullptr)
                    context.callback(context.userData, kSubstanceUIDChangedInput, packaged.uid, input.desc.uid);
            }
            handle->inputs.push_back(input);
        }
        for (const SubstancePackageOutput& packaged : graph.outputs) {
            LinkerOutput output;
            output.desc = packaged;
            auto renamed = [&](uint32_t uid) {
                auto found = renamedInputs.find(uid);
                return found != renamedInputs.end() ? found->second : uid;
            };
            output.desc.colorInputA = renamed(packaged.colorInputA);
            output.desc.colorInputB = renamed(packaged.colorInputB);
            if (!handle->used.insert(packaged.uid).second) {
                output.desc.uid = handle->NewUID();
                if (context.callback != nullptr)
                    context.callback(context.userData, kSubstanceUIDChangedOutput, packaged.uid, output.desc.uid);
            }
            SetIdentityBytes(output);
            handle->outputs.push_back(output);
        }
    }
    return kSubstanceOK;
}

int substanceLinkerHandleSetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* newUID, int32_t format,
                                         int32_t mipmaps, int32_t mode, const SubstanceChannelDescriptor* descriptor)
{
    if (handle == nullptr || newUID == nullptr || descriptor == nullptr || mode != 2 || mipmaps < 0)
        return kSubstanceErrorInvalidArgument;
    // The new output takes its type from the output most of its bytes come from.
    const LinkerOutput* sources[4];
    const LinkerOutput* base = nullptr;
    int baseCount = 0;
    for (int i = 0; i < 4; ++i) {
        sources[i] = handle->FindOutput(descriptor->entries[i].outputUID);
        if (sources[i] == nullptr)
            return kSubstanceErrorUnknownUID;
    }
    for (int i = 0; i < 4; ++i) {
        const int count = int(std::count(sources, sources + 4, sources[i]));
        if (count > baseCount) {
            base = sources[i];
            baseCount = count;
        }
    }
    LinkerOutput output;
    output.desc = base->desc;
    output.desc.format = format;
    output.mipmaps = mipmaps;
    output.remap = descriptor->remap;
    for (int i = 0; i < 4; ++i) {
        // A byte of a formatted output comes from the colour its source renders.
        const ByteSource& from = sources[i]->bytes[std::min(3, std::max(0, descriptor->entries[i].channel))];
        output.bytes[i] = from;
        output.bytes[i].first = descriptor->entries[i].first;
        output.bytes[i].second = descriptor->entries[i].second;
    }
    output.formattedFrom = base->desc.uid;
    output.desc.uid = handle->NewUID();
    handle->outputs.push_back(output);
    *newUID = output.desc.uid;
    return kSubstanceOK;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, uint32_t mode, uint32_t uid)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (mode == Substance_Linker_Select_Reset) {
        handle->explicitSelection = true;
        handle->selected.clear();
        return kSubstanceOK;
    }
    if (mode != Substance_Linker_Select_Select)
        return kSubstanceErrorInvalidArgument;
    if (s_FailSelects.load())
        return kSubstanceErrorUnknownUID;
    if (handle->FindOutput(uid) == nullptr)
        return kSubstanceErrorUnknownUID;
    handle->explicitSelection = true;
    handle->selected.insert(uid);
    return kSubstanceOK;
}

int substanceLinkerHandleMakeInputConstant(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorInvalidArgument;
    for (LinkerInput& input : handle->inputs) {
        if (input.desc.uid == inputUID) {
            input.constant = true;
            std::copy(values, values + 4, input.constantValues);
            return kSubstanceOK;
        }
    }
    return kSubstanceErrorUnknownUID;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** data, uint32_t* count)
{
    if (handle == nullptr || data == nullptr || count == nullptr)
        return kSubstanceErrorInvalidArgument;
    std::vector<const LinkerOutput*> outputs;
    for (const LinkerOutput& output : handle->outputs)
        if (!handle->explicitSelection || handle->selected.count(output.desc.uid) != 0 ||
            (output.formattedFrom != 0 && handle->selected.count(output.formattedFrom) != 0))
            outputs.push_back(&output);
    if (outputs.empty())
        return kSubstanceErrorNothingSelected;
    SubstanceWordWriter out;
    out.bytes.insert(out.bytes.end(), kLinkedMagic, kLinkedMagic + 4);
    out.Word(kLinkedVersion);
    out.Word(uint32_t(handle->inputs.size()));
    out.Word(uint32_t(outputs.size()));
    for (const LinkerInput& input : handle->inputs) {
        out.Word(input.desc.uid);
        out.Word(input.desc.type);
        out.Float(input.desc.minimum);
        out.Float(input.desc.maximum);
        for (float value : input.desc.defaultValue)
            out.Float(value);
        out.Word(input.constant ? 1 : 0);
        for (int32_t value : input.constantValues)
            out.Word(uint32_t(value));
        out.Text(input.desc.identifier);
    }
    for (const LinkerOutput* output : outputs) {
        out.Word(output->desc.uid);
        out.Word(uint32_t(output->desc.type));
        out.Word(uint32_t(output->desc.format));
        out.Word(uint32_t(output->mipmaps));
        out.Word(output->remap);
        for (const ByteSource& source : output->bytes) {
            out.Word(source.generator);
            out.Word(source.colorInputA);
            out.Word(source.colorInputB);
            out.Word(uint32_t(source.channel));
            out.Float(source.first);
            out.Float(source.second);
        }
    }
    handle->linked.swap(out.bytes);
    ++s_Links;
    *data = handle->linked.data();
    *count = uint32_t(handle->linked.size());
    return kSubstanceOK;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete handle;
    --s_LinkerHandles;
    return kSubstanceOK;
}

int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete context;
    --s_LinkerContexts;
    return kSubstanceOK;
}

int substanceContextInit(SubstanceContext** context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *context = new SubstanceContext();
    ++s_EngineContexts;
    return kSubstanceOK;
}

int substanceContextRelease(SubstanceContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete context;
    --s_EngineContexts;
    return kSubstanceOK;
}

int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, uint32_t count,
                        void* reserved)
{
    if (handle == nullptr || context == nullptr || data == nullptr || reserved != nullptr)
        return kSubstanceErrorInvalidArgument;
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0)
        return kSubstanceErrorMisaligned;
    if (count < 16 || std::memcmp(data, kLinkedMagic, 4) != 0)
        return kSubstanceErrorBadLinkedData;
    SubstanceWordReader in(static_cast<const uint8_t*>(data), count);
    in.Word();
    if (in.Word() != kLinkedVersion)
        return kSubstanceErrorBadLinkedData;
    const uint32_t inputCount = in.Word();
    const uint32_t outputCount = in.Word();
    if (!in.CanHold(inputCount, kLinkedInputWords))
        return kSubstanceErrorBadLinkedData;
    SubstanceHandle* made = new SubstanceHandle();
    made->inputs.resize(inputCount);
    for (SubstanceHandle::Input& input : made->inputs) {
        input.desc.inputUID = in.Word();
        input.desc.inputType = in.Word();
        input.desc.minimum = in.Float();
        input.desc.maximum = in.Float();
        for (float& value : input.desc.defaultValue)
            value = in.Float();
        input.constant = in.Word() != 0;
        int32_t constants[4];
        for (int32_t& value : constants)
            value = int32_t(in.Word());
        input.identifier = in.Text();
        for (int c = 0; c < 4; ++c)
            input.value[c] = input.constant ? float(constants[c]) : input.desc.defaultValue[c];
    }
    if (in.CanHold(outputCount, kLinkedOutputWords)) {
        made->outputs.resize(outputCount);
        for (LinkerOutput& output : made->outputs) {
            output.desc.uid = in.Word();
            output.desc.type = int32_t(in.Word());
            output.desc.format = int32_t(in.Word());
            output.mipmaps = int32_t(in.Word());
            output.remap = in.Word();
            for (ByteSource& source : output.bytes) {
                source.generator = in.Word();
                source.colorInputA = in.Word();
                source.colorInputB = in.Word();
                source.channel = int32_t(in.Word());
                source.first = in.Float();
                source.second = in.Float();
            }
        }
    }
    if (in.Failed()) {
        delete made;
        return kSubstanceErrorBadLinkedData;
    }
    for (size_t i = 0; i < made->inputs.size(); ++i) {
        made->inputs[i].desc.identifier = made->inputs[i].identifier.c_str();
        if (!made->inputs[i].constant)
            made->listed.push_back(i);
    }
    ++context->handles;
    ++s_EngineHandles;
    *handle = made;
    return kSubstanceOK;
}

int substanceHandleGetInputDesc(SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc)
{
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->listed.size())
        return kSubstanceErrorIndexOutOfRange;
    *desc = handle->inputs[handle->listed[index]].desc;
    return kSubstanceOK;
}

int substanceHandleGetOutputDesc(SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc)
{
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->outputs.size())
        return kSubstanceErrorIndexOutOfRange;
    const LinkerOutput& output = handle->outputs[index];
    *desc = SubstanceOutputDesc{output.desc.uid, output.desc.type, output.desc.format, output.mipmaps};
    return kSubstanceOK;
}

int substanceHandleSetInputValue(SubstanceHandle* handle, uint32_t index, const float* values)
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->listed.size())
        return kSubstanceErrorIndexOutOfRange;
    SubstanceHandle::Input& input = handle->inputs[handle->listed[index]];
    const int n = ComponentCount(input.desc.inputType);
    std::copy(values, values + n, input.value);
    return kSubstanceOK;
}

int substanceHandleGetOutputSize(SubstanceHandle* handle, uint32_t outputUID, int32_t width, int32_t height,
                                 int32_t mipCount, uint32_t* byteCount)
{
    if (handle == nullptr || byteCount == nullptr || width <= 0 || height <= 0 || mipCount < 0)
        return kSubstanceErrorInvalidArgument;
    const LinkerOutput* output = handle->FindOutput(outputUID);
    if (output == nullptr)
        return kSubstanceErrorUnknownUID;
    if (output->desc.format != kSubstanceFormatRGBA8 && output->desc.format != kSubstanceFormatPVRTC4)
        return kSubstanceErrorUnsupportedFormat;
    const int levels = std::min(mipCount == 0 ? FullChain(width, height) : mipCount, FullChain(width, height));
    uint64_t bytes = 0;
    for (int level = 0; level < levels; ++level)
        bytes += uint64_t(LevelBytes(output->desc.format, std::max(1, width >> level), std::max(1, height >> level)));
    if (bytes > UINT32_MAX)
        return kSubstanceErrorInvalidArgument;
    *byteCount = uint32_t(bytes);
    return kSubstanceOK;
}

int substanceHandleRenderOutput(SubstanceHandle* handle, uint32_t outputUID, int32_t width, int32_t height,
                                int32_t mipCount, uint8_t* buffer, uint32_t capacity)
{
    uint32_t needed = 0;
    if (const int result = substanceHandleGetOutputSize(handle, outputUID, width, height, mipCount, &needed))
        return result;
    if (buffer == nullptr || capacity < needed)
        return kSubstanceErrorBufferTooSmall;
    const LinkerOutput& output = *handle->FindOutput(outputUID);
    const int levels = std::min(mipCount == 0 ? FullChain(width, height) : mipCount, FullChain(width, height));
    uint8_t* level = buffer;
    for (int l = 0; l < levels; ++l) {
        const int w = std::max(1, width >> l), h = std::max(1, height >> l);
        const int bytes = LevelBytes(output.desc.format, w, h);
        if (output.desc.format == kSubstanceFormatPVRTC4) {
            // Every block holds the colour of the level's first texel as both of its opaque
            // colours, with zero modulation.
            const uint32_t r = handle->Byte(output.bytes[0], output.remap, 0, w) >> 3;
            const uint32_t g = handle->Byte(output.bytes[1], output.remap, 0, w) >> 3;
            const uint32_t b = handle->Byte(output.bytes[2], output.remap, 0, w) >> 3;
            const uint32_t colorA = 0x8000 | (r << 10) | (g << 5) | (b & 0x1E);
            const uint32_t colorB = 0x8000 | (r << 10) | (g << 5) | b;
            const uint32_t words[2] = {0, colorA | (colorB << 16)};
            for (int block = 0; block < bytes / kPVRTCBlockBytes; ++block)
                for (int word = 0; word < 2; ++word)
                    for (int i = 0; i < 4; ++i)
                        level[block * kPVRTCBlockBytes + word * 4 + i] = uint8_t(words[word] >> (8 * i));
        } else {
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    level[x * 4 + c] = handle->Byte(output.bytes[c], output.remap, x, w);
            for (int y = 1; y < h; ++y)
                std::memcpy(level + size_t(y) * w * 4, level, size_t(w) * 4);
        }
        level += bytes;
    }
    return kSubstanceOK;
}

int substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete handle;
    --s_EngineHandles;
    return kSubstanceOK;
}

SubstanceKitCounters substanceKitGetCounters()
{
    return SubstanceKitCounters{s_LinkerContexts.load(), s_LinkerHandles.load(), s_Pushes.load(),
                                s_Links.load(), s_EngineContexts.load(), s_EngineHandles.load()};
}

void substanceKitResetCounters()
{
    s_Pushes = 0;
    s_Links = 0;
}

void substanceKitSetSelectFailure(bool fail)
{
    s_FailSelects = fail;
}
