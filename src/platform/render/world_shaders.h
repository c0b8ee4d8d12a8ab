#pragma once

namespace qv::shaders {

// Sources without a version line; GlContext::shaderHeader() supplies it. The look (sun, sky,
// fog, terrain noise, water sheen, wall patterns) lives in these few strings.
extern const char* const kModelVertex;
extern const char* const kModelFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBarVertex;
extern const char* const kBarFragment;

// Matrices per row of the joint texture: three RGBA texels (the rows of an affine matrix) each.
constexpr int kJointTexelsPerMatrix = 3;
constexpr int kJointMatricesPerRow = 512;

}  // namespace qv::shaders
