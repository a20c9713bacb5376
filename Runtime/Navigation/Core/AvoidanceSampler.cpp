// The avoidance sampler: obstacle preparation, the candidate pattern, the scalar scoring and its
// four-lane SSE twin, and the refinement passes.
#include "Runtime/Navigation/Core/AvoidanceSampler.h"

#include <cmath>
#include <xmmintrin.h>

#include "Runtime/Navigation/Core/NavGeometry.h"
#include "Runtime/Navigation/Core/NavVectorMath.h"

namespace {

constexpr float kPi = 3.14159265f;
// Squared, like the other thresholds with Sq in their name: about 0.003 units of distance.
constexpr float kCoincidentDistanceSq = 0.00001f;
constexpr float kSideThreshold = 0.01f;
// A wall within 0.01 units of the position counts as touched.
constexpr float kTouchingDistanceSq = 0.0001f;
constexpr float kNotSweptSpeedSq = 0.0001f;
constexpr float kWallParallelEpsilon = 0.000001f;
constexpr float kMinMaxSpeed = 0.00001f;
// Lets candidates at exactly the maximum speed survive rounding in the speed test of runPasses.
constexpr float kSpeedMargin = 0.001f;
// Keeps the impact term finite: at time 0 it is 10 times its weight, at the full horizon about
// 0.91 times.
constexpr float kToiBias = 0.1f;
constexpr int kMaxDivisions = 32;
// With 32 divisions a pattern has at most 1 + 4 * 32 = 129 points, and the arrays of
// kNavMaxAvoidancePatternPoints must hold them.
constexpr int kMaxRings = 4;

// The comparisons of _mm_min_ps and _mm_max_ps, so that both scorings agree on every input.
inline float minOf(float a, float b)
{
    // When the values are equal or one is NaN, b comes out, so the order of the arguments matters.
    return a < b ? a : b;
}

inline float maxOf(float a, float b)
{
    return a > b ? a : b;
}

/// The candidate pattern: the centre, then per ring its points on the unit-scaled circle, aligned
/// with the desired velocity and turned half a step on odd rings. Its point count.
int buildPattern(const AvoidancePreset& preset, const float* desiredVelocity, float* outPoints)
{
    int divisions = preset.divisions < 1 ? 1 : (preset.divisions > kMaxDivisions ? kMaxDivisions : preset.divisions);
    int rings = preset.rings < 1 ? 1 : (preset.rings > kMaxRings ? kMaxRings : preset.rings);
    int count = 0;
    outPoints[count * 2] = 0.0f;
    outPoints[count * 2 + 1] = 0.0f;
    ++count;
    const float step = 2.0f * kPi / float(divisions);
    // A desired velocity of zero gives a heading of 0, the +x axis.
    const float heading = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    for (int ring = 0; ring < rings; ++ring) {
        // The outermost ring comes first: 2 rings have radii 1 and 0.5. The order matters for
        // ties, as runPasses keeps the earlier of two equal candidates.
        float radius = float(rings - ring) / float(rings);
        // With 8 divisions the step is 45 degrees and odd rings are turned by 22.5, so their
        // points fall between those of the neighbouring rings.
        float angle = heading + ((ring & 1) ? kPi / float(divisions) : 0.0f);
        for (int k = 0; k < divisions; ++k) {
            outPoints[count * 2] = radius * std::cos(angle);
            outPoints[count * 2 + 1] = radius * std::sin(angle);
            ++count;
            angle += step;
        }
    }
    return count;
}

/// Runs the passes over the pattern, scoring each pass's candidates with `score` (candidate x
/// and z arrays, count, penalties out); the chosen centre in outVelocity; the candidates scored.
template <typename Score>
int runPasses(const AvoidancePreset& preset, float maxSpeed, const float* desiredVelocity, const float* pattern,
              int patternCount, float* outVelocity, Score score)
{
    float candidateX[kNavMaxAvoidancePatternPoints];
    float candidateZ[kNavMaxAvoidancePatternPoints];
    float penalties[kNavMaxAvoidancePatternPoints];
    // The bias splits the reach between the centre and the spread. With bias 0.4, maximum speed 2
    // and desired velocity (2, 0, 0), the centre is at x = 0.8 and the spread 1.2, so the foremost
    // point lies at exactly 2. With a depth of 0 this centre is the result.
    float centreX = desiredVelocity[0] * preset.velocityBias;
    float centreZ = desiredVelocity[2] * preset.velocityBias;
    float spread = maxSpeed * (1.0f - preset.velocityBias);
    const float limit = maxSpeed + kSpeedMargin;
    const float limitSq = limit * limit;
    int scored = 0;
    for (int pass = 0; pass < preset.depth; ++pass) {
        int count = 0;
        for (int p = 0; p < patternCount; ++p) {
            float x = centreX + spread * pattern[p * 2];
            float z = centreZ + spread * pattern[p * 2 + 1];
            // Points outside the speed circle are dropped before scoring, so count may be lower
            // than patternCount and may even be 0.
            if (x * x + z * z > limitSq)
                continue;
            candidateX[count] = x;
            candidateZ[count] = z;
            ++count;
        }
        score(candidateX, candidateZ, count, penalties);
        scored += count;
        float best = kNavFloatMax;
        // Standing still is the answer of a pass in which no candidate scores below kNavFloatMax,
        // for instance because none was left.
        float chosenX = 0.0f, chosenZ = 0.0f;
        for (int c = 0; c < count; ++c)
            if (penalties[c] < best) {
                best = penalties[c];
                chosenX = candidateX[c];
                chosenZ = candidateZ[c];
            }
        centreX = chosenX;
        centreZ = chosenZ;
        // Each pass searches around the last winner with half the reach: 1.2, 0.6, 0.3. The
        // pattern's own centre puts that winner up for scoring again.
        spread *= 0.5f;
    }
    navSet3(outVelocity, centreX, 0.0f, centreZ);
    return scored;
}

// Four-lane forms of the scalar steps.
inline __m128 select(__m128 mask, __m128 ifTrue, __m128 ifFalse)
{
    // Each mask lane must be all ones or all zeros, as the SSE comparisons make them, because the
    // choice is made bit by bit.
    return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
}

inline __m128 lengthOf(__m128 x, __m128 z)
{
    return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(z, z)));
}

}  // namespace

void AvoidanceSampler::addDisc(const float* position, float radius, float weight, const float* velocity,
                               const float* desiredVelocity)
{
    // Discs past the capacity are dropped without notice, so the order of adding decides which
    // ones count.
    if (discCount >= kNavMaxAvoidanceDiscs)
        return;
    AvoidanceDisc& disc = discs[discCount++];
    navCopy3(disc.position, position);
    navCopy3(disc.velocity, velocity);
    disc.radius = radius;
    disc.weight = weight;
    navCopy3(disc.desiredVelocity, desiredVelocity);
    // Direction and side normal depend on the agent, so they stay zero until prepareObstacles
    // fills them in.
    navSet3(disc.direction, 0.0f, 0.0f, 0.0f);
    navSet3(disc.sideNormal, 0.0f, 0.0f, 0.0f);
}

void AvoidanceSampler::addSamplerWall(const float* start, const float* end)
{
    if (wallCount >= kNavMaxAvoidanceWalls)
        return;
    AvoidanceWall& wall = walls[wallCount++];
    navCopy3(wall.start, start);
    navCopy3(wall.end, end);
    wall.touching = 0;
}

// Has to run after the last disc or wall is added and before any scoring, which reads the
// directions, side normals, touching marks, preset and inverses set here. The horizon and maxSpeed
// are divided by, so neither may be 0; sampleWith turns tiny speeds away beforehand.
void AvoidanceSampler::prepareObstacles(const float* position, const float* desiredVelocity, float maxSpeed,
                                        const AvoidancePreset& presetToUse)
{
    for (int i = 0; i < discCount; ++i) {
        AvoidanceDisc& disc = discs[i];
        float* direction = disc.direction;
        navSubtract3(direction, disc.position, position);
        // A disc on top of the agent has no direction of its own. Setting x to 1 gives it one and
        // keeps the length below from being 0.
        if (navDot3(direction, direction) < kCoincidentDistanceSq)
            direction[0] = 1.0f;
        float length = std::sqrt(navDot3(direction, direction));
        navSet3(direction, direction[0] / length, direction[1] / length, direction[2] / length);
        float dv[3];
        navSubtract3(dv, disc.desiredVelocity, desiredVelocity);
        // The normal points to the side that scoring makes dearer, the one the disc heads for
        // relative to the agent. Head-on the cross product is 0 and both agents take the first
        // branch: the one facing +x is charged for +z, the one facing -x for -z, so they turn to
        // opposite sides and pass.
        if (dv[0] * direction[2] - direction[0] * dv[2] < kSideThreshold)
            navSet3(disc.sideNormal, -direction[2], 0.0f, direction[0]);
        else
            navSet3(disc.sideNormal, direction[2], 0.0f, -direction[0]);
    }
    for (int i = 0; i < wallCount; ++i) {
        float along;
        walls[i].touching = pointSegmentDistanceSq2D(position, walls[i].start, walls[i].end, along) < kTouchingDistanceSq;
    }
    preset = presetToUse;
    inverseHorizon = 1.0f / preset.horizon;
    inverseMaxSpeed = 1.0f / maxSpeed;
}

// The penalty is a weighted sum of four parts: distance from the desired velocity, distance from
// the current one, the side cost and the closeness of the first impact. Lower is better. Only x
// and z are read.
float AvoidanceSampler::scoreCandidate(const float* candidate, const float* position, float radius,
                                       const float* velocity, const float* desiredVelocity) const
{
    const float vcx = candidate[0], vcz = candidate[2];
    float toi = preset.horizon;
    float side = 0.0f;
    for (int i = 0; i < discCount; ++i) {
        const AvoidanceDisc& disc = discs[i];
        // The weight sets how much of the disc's motion is taken into account: at 1 the candidate
        // is measured against the disc's velocity, at 0 against the agent's current one, at 0.5
        // against the mean of both.
        float vabx = vcx - (velocity[0] + disc.weight * (disc.velocity[0] - velocity[0]));
        float vabz = vcz - (velocity[2] + disc.weight * (disc.velocity[2] - velocity[2]));
        float front = (disc.direction[0] * vabx + disc.direction[2] * vabz) * 0.5f + 0.5f;
        float sideways = 2.0f * (disc.sideNormal[0] * vabx + disc.sideNormal[2] * vabz);
        // The smaller of the two counts, so a candidate pays only when it heads both towards the
        // disc and to the charged side. It is added before the impact test, whose early exits
        // would otherwise skip it.
        side = side + maxOf(minOf(minOf(front, sideways), 1.0f), 0.0f);

        float sx = disc.position[0] - position[0], sz = disc.position[2] - position[2];
        float r = disc.radius + radius;
        // Sweeping the circles gives a*t*t - 2*b*t + c = 0. For an offset of (5, 0), a joint
        // radius of 1 and a relative velocity of (2, 0): c = 24, a = 4, b = 10, d = 4, so contact
        // starts at t = 2 and ends at 3. A negative c means they overlap now.
        float c = (sx * sx + sz * sz) - r * r;
        float a = vabx * vabx + vabz * vabz;
        // Also keeps the divisions by a below away from 0.
        if (a < kNotSweptSpeedSq)
            continue;
        float b = vabx * sx + vabz * sz;
        float d = b * b - a * c;
        if (d < 0.0f)
            continue;
        float rd = std::sqrt(d);
        float tmin = (b - rd) / a;
        float tmax = (b + rd) / a;
        // Inside a disc, velocities that lead out should score better. At offset (0.5, 0) and
        // radius 1, leaving at speed 2 has tmin -0.75 and becomes 0.375, while pushing further in
        // has -0.25 and becomes 0.125, the earlier and dearer impact. A disc already left behind
        // has both times negative and is ignored.
        if (tmin < 0.0f && tmax > 0.0f)
            tmin = -0.5f * tmin;  // already overlapping
        if (tmin >= 0.0f && tmin < toi)
            toi = tmin;
    }
    if (discCount > 0)
        side = side / float(discCount);

    // Kept apart from the discs' time because it is doubled before the two are joined.
    float wallToi = preset.horizon;
    for (int i = 0; i < wallCount; ++i) {
        const AvoidanceWall& wall = walls[i];
        float ex = wall.end[0] - wall.start[0], ez = wall.end[2] - wall.start[2];
        if (wall.touching) {
            // The walls have a direction, and only one side of the line is free. For a wall from
            // (0, 0) to (0, 1) in x and z, a candidate needs a positive x to leave; a zero
            // velocity gives 0 and counts as blocked.
            if (ez * vcx - ex * vcz <= 0.0f) {
                wallToi = 0.0f;  // into or along the wall
                break;
            }
            continue;
        }
        // Walls stand still, so the candidate itself is swept, as a point without the radius. From
        // (3, 0), moving at (-1.5, 0) towards a wall from (0, -1) to (0, 1): den = 3, t = 2 and u
        // = 0.5, the middle of the wall.
        float den = vcz * ex - vcx * ez;
        if (std::fabs(den) < kWallParallelEpsilon)
            continue;
        float wx = position[0] - wall.start[0], wz = position[2] - wall.start[2];
        float t = (ez * wx - ex * wz) / den;
        if (t < 0.0f)
            continue;
        float u = (vcz * wx - vcx * wz) / den;
        if (u < 0.0f || u > 1.0f)
            continue;
        wallToi = minOf(wallToi, t);
    }
    // A wall weighs like a disc twice as far off in time: one reached after 1 second counts as 2.
    // Without a wall hit the doubled horizon leaves toi unchanged.
    toi = minOf(toi, 2.0f * wallToi);

    float dx = vcx - desiredVelocity[0], dz = vcz - desiredVelocity[2];
    float cx = vcx - velocity[0], cz = vcz - velocity[2];
    // The order of the operations matches the vector scoring, as another order could round
    // differently and change which candidate wins.
    return preset.desiredVelocityWeight * std::sqrt(dx * dx + dz * dz) * inverseMaxSpeed +
           preset.currentVelocityWeight * std::sqrt(cx * cx + cz * cz) * inverseMaxSpeed + preset.sideWeight * side +
           preset.timeOfImpactWeight / (kToiBias + toi * inverseHorizon);
}

// Does the steps of scoreCandidate for four candidates at once, and a change to either must be
// made in both. Lanes cannot leave a loop on their own, so each early exit of the scalar form
// becomes a mask.
void AvoidanceSampler::scoreCandidatesVector(const float* candidateX, const float* candidateZ, int count,
                                             const float* position, float radius, const float* velocity,
                                             const float* desiredVelocity, float* outPenalties) const
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 horizon = _mm_set1_ps(preset.horizon);
    const __m128 velX = _mm_set1_ps(velocity[0]), velZ = _mm_set1_ps(velocity[2]);
    for (int base = 0; base < count; base += 4) {
        // The last group repeats its final candidate in the lanes past the count.
        float laneX[4], laneZ[4];
        for (int lane = 0; lane < 4; ++lane) {
            // For 6 candidates the second group holds 4, 5, 5, 5, so no lane reads past the
            // arrays.
            int index = base + lane < count ? base + lane : count - 1;
            laneX[lane] = candidateX[index];
            laneZ[lane] = candidateZ[index];
        }
        const __m128 vcx = _mm_loadu_ps(laneX), vcz = _mm_loadu_ps(laneZ);
        __m128 toi = horizon;
        __m128 side = zero;
        for (int i = 0; i < discCount; ++i) {
            const AvoidanceDisc& disc = discs[i];
            const __m128 weight = _mm_set1_ps(disc.weight);
            __m128 vabx = _mm_sub_ps(
                vcx, _mm_add_ps(velX, _mm_mul_ps(weight, _mm_set1_ps(disc.velocity[0] - velocity[0]))));
            __m128 vabz = _mm_sub_ps(
                vcz, _mm_add_ps(velZ, _mm_mul_ps(weight, _mm_set1_ps(disc.velocity[2] - velocity[2]))));
            __m128 front = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(disc.direction[0]), vabx),
                                                            _mm_mul_ps(_mm_set1_ps(disc.direction[2]), vabz)),
                                                 half),
                                      half);
            __m128 sideways = _mm_mul_ps(_mm_set1_ps(2.0f), _mm_add_ps(_mm_mul_ps(_mm_set1_ps(disc.sideNormal[0]), vabx),
                                                                       _mm_mul_ps(_mm_set1_ps(disc.sideNormal[2]), vabz)));
            side = _mm_add_ps(side, _mm_max_ps(_mm_min_ps(_mm_min_ps(front, sideways), one), zero));

            float sx = disc.position[0] - position[0], sz = disc.position[2] - position[2];
            float r = disc.radius + radius;
            const __m128 sX = _mm_set1_ps(sx), sZ = _mm_set1_ps(sz);
            const __m128 c = _mm_set1_ps((sx * sx + sz * sz) - r * r);
            __m128 a = _mm_add_ps(_mm_mul_ps(vabx, vabx), _mm_mul_ps(vabz, vabz));
            // Not-less-than is the exact opposite of the scalar exit test, so a NaN goes the same
            // way in both forms.
            __m128 swept = _mm_cmpnlt_ps(a, _mm_set1_ps(kNotSweptSpeedSq));
            __m128 b = _mm_add_ps(_mm_mul_ps(vabx, sX), _mm_mul_ps(vabz, sZ));
            __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, c));
            __m128 valid = _mm_and_ps(swept, _mm_cmpnlt_ps(d, zero));
            // Lanes with a negative d get NaN here and those with a zero a divide by 0; the valid
            // mask keeps both out of toi.
            __m128 rd = _mm_sqrt_ps(d);
            __m128 tmin = _mm_div_ps(_mm_sub_ps(b, rd), a);
            __m128 tmax = _mm_div_ps(_mm_add_ps(b, rd), a);
            __m128 overlapping = _mm_and_ps(_mm_cmplt_ps(tmin, zero), _mm_cmpgt_ps(tmax, zero));
            tmin = select(overlapping, _mm_mul_ps(_mm_set1_ps(-0.5f), tmin), tmin);
            __m128 hit = _mm_and_ps(valid, _mm_and_ps(_mm_cmpge_ps(tmin, zero), _mm_cmplt_ps(tmin, toi)));
            toi = select(hit, tmin, toi);
        }
        if (discCount > 0)
            side = _mm_div_ps(side, _mm_set1_ps(float(discCount)));

        __m128 wallToi = horizon;
        // Lanes that met a touching wall they point into take no further walls.
        __m128 open = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (int i = 0; i < wallCount; ++i) {
            const AvoidanceWall& wall = walls[i];
            const __m128 ex = _mm_set1_ps(wall.end[0] - wall.start[0]), ez = _mm_set1_ps(wall.end[2] - wall.start[2]);
            if (wall.touching) {
                // A lane that is closed already stays at 0, as after the break of the scalar loop.
                __m128 into = _mm_and_ps(open, _mm_cmple_ps(_mm_sub_ps(_mm_mul_ps(ez, vcx), _mm_mul_ps(ex, vcz)), zero));
                wallToi = select(into, zero, wallToi);
                open = _mm_andnot_ps(into, open);
                continue;
            }
            __m128 den = _mm_sub_ps(_mm_mul_ps(vcz, ex), _mm_mul_ps(vcx, ez));
            __m128 crossing = _mm_cmpnlt_ps(_mm_and_ps(den, absMask), _mm_set1_ps(kWallParallelEpsilon));
            const __m128 wx = _mm_set1_ps(position[0] - wall.start[0]), wz = _mm_set1_ps(position[2] - wall.start[2]);
            __m128 t = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(ez, wx), _mm_mul_ps(ex, wz)), den);
            __m128 u = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(vcz, wx), _mm_mul_ps(vcx, wz)), den);
            // Parallel lanes may hold infinity or NaN in t and u, so the crossing mask has to be
            // part of the test.
            __m128 hit = _mm_and_ps(_mm_and_ps(open, crossing),
                                    _mm_and_ps(_mm_cmpnlt_ps(t, zero),
                                               _mm_and_ps(_mm_cmpnlt_ps(u, zero), _mm_cmpngt_ps(u, one))));
            wallToi = select(hit, _mm_min_ps(wallToi, t), wallToi);
        }
        toi = _mm_min_ps(toi, _mm_mul_ps(_mm_set1_ps(2.0f), wallToi));

        const __m128 inverseSpeed = _mm_set1_ps(inverseMaxSpeed);
        __m128 toDesired = lengthOf(_mm_sub_ps(vcx, _mm_set1_ps(desiredVelocity[0])),
                                    _mm_sub_ps(vcz, _mm_set1_ps(desiredVelocity[2])));
        __m128 toCurrent = lengthOf(_mm_sub_ps(vcx, velX), _mm_sub_ps(vcz, velZ));
        __m128 penalty = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(preset.desiredVelocityWeight), toDesired), inverseSpeed);
        penalty = _mm_add_ps(penalty,
                             _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(preset.currentVelocityWeight), toCurrent), inverseSpeed));
        penalty = _mm_add_ps(penalty, _mm_mul_ps(_mm_set1_ps(preset.sideWeight), side));
        penalty = _mm_add_ps(penalty,
                             _mm_div_ps(_mm_set1_ps(preset.timeOfImpactWeight),
                                        _mm_add_ps(_mm_set1_ps(kToiBias), _mm_mul_ps(toi, _mm_set1_ps(inverseHorizon)))));
        float lanes[4];
        _mm_storeu_ps(lanes, penalty);
        // Writes only as many penalties as there are candidates; results of the repeated lanes are
        // dropped.
        for (int lane = 0; lane < 4 && base + lane < count; ++lane)
            outPenalties[base + lane] = lanes[lane];
    }
}

namespace {

/// The shortcuts, the preparation, the pattern and the passes, with `score` scoring each pass.
template <typename Score>
int sampleWith(AvoidanceSampler& sampler, const float* position, float maxSpeed, const float* desiredVelocity,
               float* outVelocity, const AvoidancePreset& presetToUse, Score score)
{
    // With nothing to avoid, the desired velocity is passed on as it is, without a limit to
    // maxSpeed.
    if (sampler.discCount == 0 && sampler.wallCount == 0) {
        navCopy3(outVelocity, desiredVelocity);
        return 0;
    }
    navSet3(outVelocity, 0.0f, 0.0f, 0.0f);
    // Leaves the zero velocity set above, and keeps prepareObstacles from dividing by a speed near
    // 0.
    if (maxSpeed < kMinMaxSpeed)
        return 0;
    // Comes first because it stores the preset in the sampler, from which the pattern and the
    // passes read it.
    sampler.prepareObstacles(position, desiredVelocity, maxSpeed, presetToUse);
    float pattern[kNavMaxAvoidancePatternPoints * 2];
    int patternCount = buildPattern(sampler.preset, desiredVelocity, pattern);
    return runPasses(sampler.preset, maxSpeed, desiredVelocity, pattern, patternCount, outVelocity, score);
}

}  // namespace

// Discs and walls must have been added before. Returns the number of candidates scored over all
// passes, 0 when a shortcut was taken.
int AvoidanceSampler::sampleVelocity(const float* position, float radius, float maxSpeed, const float* velocity,
                                     const float* desiredVelocity, float* outVelocity,
                                     const AvoidancePreset& presetToUse)
{
    return sampleWith(*this, position, maxSpeed, desiredVelocity, outVelocity, presetToUse,
                      [&](const float* xs, const float* zs, int count, float* penalties) {
                          scoreCandidatesVector(xs, zs, count, position, radius, velocity, desiredVelocity, penalties);
                      });
}

int AvoidanceSampler::sampleVelocityScalar(const float* position, float radius, float maxSpeed,
                                           const float* velocity, const float* desiredVelocity, float* outVelocity,
                                           const AvoidancePreset& presetToUse)
{
    return sampleWith(*this, position, maxSpeed, desiredVelocity, outVelocity, presetToUse,
                      [&](const float* xs, const float* zs, int count, float* penalties) {
                          for (int c = 0; c < count; ++c) {
                              // The height is a filler, since scoring reads only the first and
                              // third component.
                              const float candidate[3] = {xs[c], 0.0f, zs[c]};
                              penalties[c] = scoreCandidate(candidate, position, radius, velocity, desiredVelocity);
                          }
                      });
}
