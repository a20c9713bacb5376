/*
 * Decides per object which lights are drawn per pixel, which per vertex and which are folded into
 * spherical harmonics, and uploads the result to the device. ComputeForwardLights sorts the lights
 * by importance, shares them out and appends a block with trailing light pointers to a byte
 * buffer; SetupForwardBasePass later turns such a block into shader parameters. SelectVertexLights
 * and SetupVertexLights are the simpler pair for vertex lighting alone. The blocks point into the
 * ActiveLights array, which must stay alive and unmoved while they are used.
 */
#include "Runtime/Camera/ForwardLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/ActiveColorSpace.h"

namespace {
const float kShadowedDirectionalImportance = 16.0f;
// Large enough to put important lights in a band above the automatic ones and unimportant lights
// in a band below, as long as plain importances stay well under it.
const float kImportantBias = 1000.0f;
/// Importance gaps of this size or more (an important light beside an automatic one) never fade.
const float kCrossFadeLimit = 1000.0f;
// Keeps the CrossFade divisor above zero when the neighbouring importances are equal.
const float kCrossFadeEpsilon = 0.001f;
/// 2·√π: the ambient colour as SH coefficient 0.
const float kAmbientSHScale = 3.54491f;
/// 16π/17.
const float kSHLightScale = 2.95679f;
const float kMinSHDirectionLength = 1e-5f;
const Vector3f kBackward(0.0f, 0.0f, -1.0f);

float Luminance(const ColorRGBA& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

ColorRGBA ToActiveColorSpace(const ColorRGBA& color)
{
    return IsActiveColorSpaceLinear() ? GammaToLinearSpace(color) : color;
}

void SHBasis(const Vector3f& d, float y[kSHCoefficientCount])
{
    // The direction must have unit length, or be zero, which clears the terms linear in it. The
    // signs chosen here are undone in SetSHConstants, so the two must change together.
    y[0] = 0.282095f;
    y[1] = -0.488603f * d.y;
    y[2] = 0.488603f * d.z;
    y[3] = -0.488603f * d.x;
    y[4] = 1.09255f * d.x * d.y;
    y[5] = -1.09255f * d.y * d.z;
    y[6] = 0.946175f * (d.z * d.z - 1.0f / 3.0f);
    y[7] = -1.09255f * d.x * d.z;
    y[8] = 0.546274f * (d.x * d.x - d.y * d.y);
}

float CrossFade(const float* importance, int position)
{
    // Shows how far the light at this position stands above the next one, relative to the gap
    // between its neighbours. Importances 5, 3, 1 give 2 / 4.001, about 0.5. As the light nears
    // its successor the result goes to 0, so the two can swap places without a visible jump.
    const float t = (importance[position] - importance[position + 1]) /
                    (importance[position - 1] - importance[position + 1] + kCrossFadeEpsilon);
    return t < 0.0f ? 0.0f : std::min(1.0f, t);
}

bool CanCrossFade(const float* importance, int position, int count)
{
    // Both neighbours must exist because CrossFade reads them. The first and last lights of the
    // list therefore never fade.
    return position >= 1 && position < count - 1 &&
           importance[position - 1] - importance[position + 1] < kCrossFadeLimit;
}

size_t AppendBlock(const ForwardLightsBlock& block, const ActiveLight* const* lights, int lightCount,
                   dynamic_array<uint8_t>& buffer)
{
    // The offset is returned, not a pointer, because a later append may reallocate the buffer. The
    // light pointers follow directly behind the block.
    const size_t offset = buffer.size();
    const size_t lightBytes = sizeof(const ActiveLight*) * size_t(lightCount);
    buffer.resize_uninitialized(offset + sizeof(ForwardLightsBlock) + lightBytes);
    std::memcpy(buffer.data() + offset, &block, sizeof(block));
    // With no lights the source pointer may be null, so the copy is left out.
    if (lightBytes > 0)
        std::memcpy(buffer.data() + offset + sizeof(block), lights, lightBytes);
    return offset;
}

int MaxVertexLights()
{
    // The device's own limit and the selection limit both apply; the smaller one wins.
    return std::min(int(GetGraphicsCaps().maxLights), int(kMaxSelectedVertexLights));
}
}

dynamic_array<LightImportance> SortLightsByImportance(const int32_t* indices, int count,
                                                      const ActiveLights& activeLights, const Vector3f& centre)
{
    dynamic_array<LightImportance> result;
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const Light& light = *activeLights.lights[size_t(indices[i])].light;
        // A white light of intensity 1 scores 1. As a shadowed directional light it scores 16, and
        // marked important as well 1016; a plain one marked not important scores -999.
        float importance = light.GetIntensity() * Luminance(light.GetColor());
        if (light.GetType() == kLightDirectional)
        {
            // Directional lights have no position to attenuate from, so only the others lose
            // importance with distance from the centre.
            if (light.GetShadowSettings().m_Type != 0)
                importance *= kShadowedDirectionalImportance;
        }
        else
            importance *= light.AttenuateApproximately(SqrMagnitude(light.GetWorldPosition() - centre));
        if (light.GetRenderMode() == kLightRenderModeImportant)
            importance += kImportantBias;
        else if (light.GetRenderMode() == kLightRenderModeNotImportant)
            importance -= kImportantBias;
        result.push_back(LightImportance(indices[i], importance));
    }
    // Highest first. The sort is not stable, so lights of equal importance may come out in any
    // order.
    std::sort(result.begin(), result.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.second > b.second; });
    return result;
}

void AddLightToSH(const TransformInfo& node, const Light& light, float sh[kSHFloatCount], float weight)
{
    // Stays zero when the light sits practically at the centre of the bounds: no direction can be
    // told there, and dividing by the length would blow up.
    Vector3f direction(0.0f, 0.0f, 0.0f);
    float intensity = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
        direction = light.GetWorldDirection(kBackward);
    else
    {
        const Vector3f v = light.GetWorldPosition() - node.worldAABB.GetCenter();
        const float length = Magnitude(v);
        if (length > kMinSHDirectionLength)
            direction = v / length;
        // The object's scaled half size: a world matrix that keeps a non-uniform scale leaves it
        // out of the local bounds and the inverse scale.
        Vector3f halfSize = node.localAABB.GetExtent() / node.invScale;
        Vector3f axisScale;
        if (GetNonUniformAxisScale(node.worldMatrix, axisScale))
            halfSize = Scale(halfSize, axisScale);
        const float r2 = SqrMagnitude(halfSize);
        const float range2 = light.GetRange() * light.GetRange();
        // A light smaller than the object can reach only part of it, so it is dimmed by the ratio
        // of squares: range 2 against a half size of 4 gives 4 / 16, a quarter.
        if (r2 > range2)
            intensity *= range2 / r2;
        // The distance is never taken as less than the object's half size; otherwise a light
        // inside a large object would light all of it at near full strength.
        intensity *= light.AttenuateApproximately(std::max(length * length, r2));
    }
    const ColorRGBA color = ToActiveColorSpace(light.GetColor());
    const float channels[3] = {color.r, color.g, color.b};
    float y[kSHCoefficientCount];
    SHBasis(direction, y);
    // Adds to what is there, so the caller must have initialised the array. Coefficient k of
    // channel c lies at 3 * k + c. The factor 2 matches the doubling of vertex light intensity in
    // SetupForwardBasePass.
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < kSHCoefficientCount; ++k)
            sh[3 * k + c] += channels[c] * intensity * 2.0f * weight * kSHLightScale * y[k];
}

void SetSHConstants(const float sh[kSHFloatCount])
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // This is half of kAmbientSHScale, so an ambient value of 1, stored as 3.54491, comes back as
    // c0 * 3.54491 = 1.
    const float a = 1.7724539f;
    const float c0 = 1.0f / (2.0f * a);
    const float c1 = std::sqrt(3.0f) / (3.0f * a);
    const float c2 = std::sqrt(5.0f) / (16.0f * a);
    const float c3 = std::sqrt(15.0f) / (8.0f * a);
    const float c4 = std::sqrt(15.0f) / (16.0f * a);
    BuiltinShaderParams& params = device->GetBuiltinParamValues();
    for (int c = 0; c < 3; ++c)
    {
        const auto S = [&](int k) { return sh[3 * k + c]; };
        // The minus signs cancel those in SHBasis. Coefficient 6 stands for z² - 1/3, so it is
        // split: its constant part is subtracted here in w and its z² part, three times as large,
        // goes into the next vector. Adding c relies on the red, green and blue parameters being
        // consecutive.
        params.SetVectorParam(kShaderVecSHAr + c, Vector4f(-c1 * S(3), -c1 * S(1), c1 * S(2), c0 * S(0) - c2 * S(6)));
        params.SetVectorParam(kShaderVecSHBr + c, Vector4f(c3 * S(4), -c3 * S(5), 3.0f * c2 * S(6), -c3 * S(7)));
    }
    // Elements 24 to 26 are the red, green and blue of coefficient 8, the last one.
    params.SetVectorParam(kShaderVecSHC, Vector4f(c4 * sh[24], c4 * sh[25], c4 * sh[26], 1.0f));
}

size_t ComputeForwardLights(const int32_t* lightIndices, int count, const ActiveLights& activeLights,
                            const ForwardLitObject& object, bool lightmapped, bool dualLightmaps, bool vertexLitPass,
                            int pixelLightCount, bool noAdditivePass, const ColorRGBA& ambient,
                            dynamic_array<uint8_t>& buffer)
{
    (void)dualLightmaps;
    int considered = count;
    if (!vertexLitPass)
    {
        const int firstOffScreen = activeLights.GetFirstOffScreenIndex();
        considered = 0;
        // Relies on the indices listing on-screen lights first: the scan stops at the first one
        // past the boundary. Indices 0, 2, 5, 7 with a boundary of 5 leave two lights. The
        // vertex-lit pass keeps them all.
        while (considered < count && lightIndices[considered] < firstOffScreen)
            ++considered;
    }
    const TransformInfo& node = *object.transform;
    const dynamic_array<LightImportance> sorted =
        SortLightsByImportance(lightIndices, considered, activeLights, node.worldAABB.GetCenter());
    const int n = int(sorted.size());

    ForwardLightsBlock block;
    std::memset(block.sh, 0, sizeof(block.sh));
    block.mainLight = nullptr;
    block.pixelLightCount = 0;
    block.vertexLightCount = 0;
    block.lastPixelLightBlend = 1.0f;
    block.lastVertexLightBlend = 1.0f;

    if (vertexLitPass)
    {
        // This path returns before the main light and ambient are filled in, so its block has only
        // vertex lights, with zero harmonics.
        const int vertexCount = std::min(MaxVertexLights(), n);
        dynamic_array<const ActiveLight*> lights;
        for (int i = 0; i < vertexCount; ++i)
            lights.push_back(&activeLights.lights[size_t(sorted[size_t(i)].first)]);
        block.vertexLightCount = vertexCount;
        return AppendBlock(block, lights.data(), vertexCount, buffer);
    }

    if (activeLights.hasMainLight)
    {
        // The culling stage's main light is in slot 0. It serves this object only if its mask
        // includes the object's layer and it has no cookie; otherwise the loop below may pick
        // another directional light.
        const ActiveLight& main = activeLights.lights[0];
        if ((main.cullingMask & (1u << object.layer)) != 0 && !main.hasCookie)
            block.mainLight = &main;
    }
    // Ambient fills the constant coefficient of each channel; lights are then added on top.
    block.sh[0] = ambient.r * kAmbientSHScale;
    block.sh[1] = ambient.g * kAmbientSHScale;
    block.sh[2] = ambient.b * kAmbientSHScale;

    // Up to 256 lights use the stack, which spares an allocation per object; longer lists go to
    // the heap.
    float importance[256];
    dynamic_array<float> importanceHeap;
    float* imp = importance;
    if (n > 256)
    {
        importanceHeap.resize_uninitialized(size_t(n));
        imp = importanceHeap.data();
    }
    for (int j = 0; j < n; ++j)
        imp[j] = sorted[size_t(j)].second;

    dynamic_array<const ActiveLight*> pixelLights;
    dynamic_array<const ActiveLight*> vertexLights;
    int fadedPixelPosition = -1;
    for (int j = 0; j < n; ++j)
    {
        const int index = sorted[size_t(j)].first;
        const ActiveLight& active = activeLights.lights[size_t(index)];
        const Light& light = *active.light;
        const int mode = active.renderMode;
        const bool realtimeOnLightmapped = lightmapped && active.lightmapping == kLightmappingRealtimeOnly;
        if (index == 0 && block.mainLight != nullptr && !realtimeOnLightmapped)
            continue;
        // The list is sorted, so the first directional light that passes is also the most
        // important candidate.
        if (block.mainLight == nullptr && active.type == kLightDirectional &&
            mode != kLightRenderModeNotImportant && !active.hasCookie && !realtimeOnLightmapped)
        {
            block.mainLight = &active;
            continue;
        }
        // Important lights ignore the budget yet still count towards it. With a budget of 2, three
        // important lights all become pixel lights and leave no room for automatic ones.
        const bool wantsPixel = mode == kLightRenderModeImportant ||
                                (mode != kLightRenderModeNotImportant && int(pixelLights.size()) < pixelLightCount);
        if (wantsPixel && !noAdditivePass)
        {
            pixelLights.push_back(&active);
            // The automatic light that takes the last place in the budget is the one that could
            // lose it to the next light, so its sorted position is kept for the cross-fade.
            if (int(pixelLights.size()) == pixelLightCount && mode != kLightRenderModeImportant)
                fadedPixelPosition = j;
            continue;
        }
        // On lightmapped objects, lights that did not become pixel lights are dropped instead of
        // going to vertex lights or harmonics.
        if (lightmapped)
            continue;
        // Directional lights have no position for the vertex light slots, so they go into the
        // harmonics, as do lights that arrive once those slots are full.
        if (active.type == kLightDirectional || vertexLights.size() == kMaxForwardVertexLights)
            AddLightToSH(node, light, block.sh, 1.0f);
        else
            vertexLights.push_back(&active);
    }

    const int vertexCountBeforeFade = int(vertexLights.size());
    bool droppedVertexLight = false;
    if (fadedPixelPosition >= 0 && CanCrossFade(imp, fadedPixelPosition, n))
    {
        const float t = CrossFade(imp, fadedPixelPosition);
        // The pixel pass keeps the share t, and the rest is handed to a cheaper path so that the
        // total stays about constant: with t = 0.25, a directional light adds 0.75 of itself to
        // the harmonics.
        block.lastPixelLightBlend = t;
        if (!lightmapped)
        {
            const ActiveLight& faded = activeLights.lights[size_t(sorted[size_t(fadedPixelPosition)].first)];
            if (faded.type == kLightDirectional)
                AddLightToSH(node, *faded.light, block.sh, 1.0f - t);
            else
            {
                // It goes to the front because SetupForwardBasePass scales entry 0 by 1 - t. If
                // the list overflows, the light at its end gives way.
                vertexLights.insert(vertexLights.begin(), &faded);
                if (vertexLights.size() > kMaxForwardVertexLights)
                {
                    vertexLights.pop_back();
                    droppedVertexLight = true;
                }
            }
        }
    }

    if (!vertexLights.empty())
    {
        block.lastVertexLightBlend = 1.0f;
        int k = int(pixelLights.size()) + vertexCountBeforeFade - 1;
        if (droppedVertexLight)
            --k;
        if (CanCrossFade(imp, k, n))
            block.lastVertexLightBlend = CrossFade(imp, k);
    }

    block.pixelLightCount = int32_t(pixelLights.size());
    block.vertexLightCount = int32_t(vertexLights.size());
    dynamic_array<const ActiveLight*> lights;
    // Pixel lights must come first: SetupForwardBasePass finds the vertex lights by skipping
    // pixelLightCount pointers.
    lights.reserve(pixelLights.size() + vertexLights.size());
    for (const ActiveLight* light : pixelLights)
        lights.push_back(light);
    for (const ActiveLight* light : vertexLights)
        lights.push_back(light);
    return AppendBlock(block, lights.data(), int(lights.size()), buffer);
}

void SetupForwardBasePass(const ForwardLightsBlock& block)
{
    SetSHConstants(block.sh);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParams& params = device->GetBuiltinParamValues();
    const ActiveLight* const* lights = block.GetLights() + block.pixelLightCount;
    const int count = std::min(int(block.vertexLightCount), int(kMaxForwardVertexLights));
    // The positions are transposed, one vector holding the x of all four lights, another the y and
    // so on. Unused slots keep position 0 and attenuation 1.
    float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0}, attenuation[4] = {1, 1, 1, 1};
    Vector4f colors[4];
    for (int i = 0; i < count; ++i)
    {
        const Light& light = *lights[i]->light;
        float s = 2.0f * light.GetIntensity();
        // The first entry takes what the pixel pass left over: a blend of 0.25 and intensity 1
        // give 2 * 0.75 = 1.5. A lone entry gets only this factor, not the one for the last light.
        if (i == 0 && block.lastPixelLightBlend != 1.0f)
            s *= 1.0f - block.lastPixelLightBlend;
        else if (i == count - 1)
            s *= block.lastVertexLightBlend;
        const ColorRGBA color = ToActiveColorSpace(light.GetColor());
        colors[i] = Vector4f(color.r * s, color.g * s, color.b * s, color.a * s);
        const Vector3f& position = light.GetWorldPosition();
        x[i] = position.x;
        y[i] = position.y;
        z[i] = position.z;
        attenuation[i] = CalcQuadraticAttenuation(light.GetRange());
    }
    ShaderKeywordSet& keywords = ActiveShaderKeywords();
    // The keyword is set in both branches, since it would otherwise carry over from the object set
    // up before.
    if (count > 0)
    {
        params.SetVectorParam(kShaderVec4LightPosX0, Vector4f(x[0], x[1], x[2], x[3]));
        params.SetVectorParam(kShaderVec4LightPosY0, Vector4f(y[0], y[1], y[2], y[3]));
        params.SetVectorParam(kShaderVec4LightPosZ0, Vector4f(z[0], z[1], z[2], z[3]));
        params.SetVectorParam(kShaderVec4LightAtten0,
                              Vector4f(attenuation[0], attenuation[1], attenuation[2], attenuation[3]));
        for (int i = 0; i < kMaxForwardVertexLights; ++i)
            params.SetVectorParam(kShaderVecLightColor0 + i, colors[i]);
        keywords.Enable(kKeywordVertexLightOn);
    }
    else
        keywords.Disable(kKeywordVertexLightOn);

    if (block.mainLight != nullptr)
    {
        const Light& main = *block.mainLight->light;
        const Vector3f towardsLight = main.GetWorldDirection(kBackward);
        // A w of 0 marks the vector as a direction towards the light, not a position.
        params.SetVectorParam(kShaderVecWorldSpaceLightPos0, Vector4f(towardsLight, 0.0f));
        main.CalculateLightMatrix(main.GetWorldToLocalMatrix(), params.GetWritableMatrixParam(kShaderMatLightMatrix));
        main.SetLightKeyword();
        main.SetupColorAndCookie(1.0f);
    }
    else
        params.SetVectorParam(kShaderVecLightColor0Forward, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

size_t SelectVertexLights(const int32_t* lightIndices, int count, const ActiveLights& activeLights,
                          const TransformInfo& node, dynamic_array<uint8_t>& buffer)
{
    const dynamic_array<LightImportance> sorted =
        SortLightsByImportance(lightIndices, count, activeLights, node.worldAABB.GetCenter());
    // The sorted list has count elements, so reading the first n is in range. Off-screen lights
    // are not filtered out here.
    const int n = std::min(MaxVertexLights(), count);
    const size_t offset = buffer.size();
    buffer.resize_uninitialized(offset + sizeof(VertexLightsBlock) + sizeof(const ActiveLight*) * size_t(n));
    VertexLightsBlock block;
    block.lightCount = n;
    std::memcpy(buffer.data() + offset, &block, sizeof(block));
    for (int i = 0; i < n; ++i)
    {
        const ActiveLight* light = &activeLights.lights[size_t(sorted[size_t(i)].first)];
        // Copied as raw bytes because the buffer is untyped and its offset need not be aligned for
        // a pointer.
        std::memcpy(buffer.data() + offset + sizeof(block) + sizeof(light) * size_t(i), &light, sizeof(light));
    }
    return offset;
}

void SetupVertexLights(int count, const ActiveLight* const* lights)
{
    const int n = std::min(int(GetGraphicsCaps().maxLights), count);
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetupVertexLight(i, lights[i]->fade);
    // Also runs when n is 0, so that lights set up for an earlier object do not stay on.
    if (GfxDevice* device = GetGfxDevice())
        device->DisableLights(n);
}
