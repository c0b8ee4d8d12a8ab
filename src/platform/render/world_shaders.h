#pragma once

namespace qv::shaders {

// Sources without a version line; GlContext::shaderHeader() supplies it. The model vertex
// shader wants QV_JOINT_ROWS defined first: the size of its joint block in vec4 rows. The model
// fragment shader wants QV_TERRAIN, QV_WATER and QV_WALLS defined as 0 or 1: each of its looks is
// a program of its own, because a software rasteriser runs both sides of every branch. The look
// (sun, sky, fog, terrain noise, water sheen, wall patterns) lives in these few strings.
// Value noise and the grass colouring: placed before the model and sky fragment shaders, which
// colour the ground models and the far ground past their edge alike.
extern const char* const kTerrainFunctions;
// The side of the square noise texture the terrain functions sample, in texels.
constexpr int kNoiseSize = 64;
extern const char* const kModelVertex;
extern const char* const kModelFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBarVertex;
extern const char* const kBarFragment;

// A joint matrix in the joint block: the three rows of an affine matrix.
constexpr int kRowsPerJoint = 3;

}  // namespace qv::shaders
