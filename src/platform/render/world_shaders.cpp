/*
 * Holds the GLSL for the models, sky, ground shadows and bars as string constants, which linkAll
 * joins and links. It puts kTerrainFunctions ahead of the model and sky fragment shaders, since
 * both call terrain, and sets some #define lines in front, so a #version line cannot live in these
 * strings. Attribute locations here have to match the vertex arrays and instance structs on the
 * C++ side.
 */
#include "platform/render/world_shaders.h"

namespace qv::shaders {

// Shared by every pass that lights or fogs: the sun, the hemisphere sky and the horizon.
#define QV_LIGHT_UNIFORMS                                                           \
  "uniform vec3 uSunDir;\n" /* towards the sun */                                   \
  "uniform vec3 uSunColor;\n"                                                       \
  "uniform vec3 uSkyColor;\n"    /* ambient from above */                           \
  "uniform vec3 uGroundColor;\n" /* ambient bounced from below */                   \
  "uniform vec3 uHorizon;\n"     /* fog and the bottom of the sky */                \
  "uniform vec2 uFog;\n"         /* metres where fog starts and where it is full */ \
  "uniform vec3 uCamPos;\n"

// The half added in noise lands on texel centres, so a whole-number position returns exactly that
// lattice value; this needs a linearly filtered texture 64 texels wide. In terrain, grass measures
// how far green leads the other channels: (0.4, 0.6, 0.3) gives 0.2 * 6, clamped to 1, while a
// grey gives 0 and gets no patches. The result depends only on the base colour and world x and z,
// so the ground mesh and the ground the sky shader paints beyond it carry one continuous pattern.
const char* const kTerrainFunctions = R"(
float hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
// Value noise with a lattice point every unit: a tiling texture of random values, filtered.
uniform sampler2D uNoise;
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  // Eased between lattice points, so the filtering shows no diagonal grain.
  return texture(uNoise, (i + f * f * (3.0 - 2.0 * f) + 0.5) * (1.0 / 64.0)).r;
}
// Grass in a few greens with paler patches; sand and dirt keep their hue and vary in value.
vec3 terrain(vec3 base, vec2 xz) {
  // Each octave turned against the last, so no lattice lines up into a grid.
  const mat2 turn = mat2(0.8, -0.6, 0.6, 0.8);
  vec2 a = turn * xz;
  vec2 b = turn * a;
  float broad = 0.65 * noise(xz * 0.045) + 0.35 * noise(a * 0.12 + 5.3);
  float pale = smoothstep(0.68, 0.85, noise(b * 0.07 + 17.0));
  float fine = noise(turn * b * 0.9);
  // How much of a green the ground is: grass shifts hue and has patches, paving only shades.
  float grass = clamp((base.g - max(base.r, base.b)) * 6.0, 0.0, 1.0);
  vec3 dark = base * mix(vec3(0.9), vec3(0.74, 0.86, 0.7), grass);
  vec3 warm = base * mix(vec3(1.06), vec3(1.08, 1.05, 0.8), grass);
  vec3 c = mix(dark, warm, broad);
  c = mix(c, base * 1.15 + vec3(0.07, 0.07, 0.03), pale * 0.5 * grass);
  return c * (0.94 + 0.12 * fine);
}
)";

// Positions go straight from joint space to the world through three dot products. With uStride 60,
// joint 3 of instance 2 starts at row 2 * 60 + 3 * 3 = 129. gl_InstanceID counts from 0 in each
// draw, so the bound range of the block has to begin at the rows of that draw's first instance.
// vLocal keeps the unposed position, which the water uses to find its shore.
const char* const kModelVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in uint aJoint;
layout(location = 3) in vec4 iTint;
layout(location = 4) in vec4 iParams;  // unused, unlit, wall pattern, unused
layout(location = 5) in vec4 iScale;   // model-space scale
layout(location = 6) in vec4 iFlash;   // x: white-hot amount of a struck body
// The rows of each instance's joint matrices (world from joint, three rows of an affine
// matrix), instance after instance, uStride rows apart.
layout(std140) uniform Joints {
  vec4 uRows[QV_JOINT_ROWS];
};
uniform int uStride;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vColor;
out vec3 vLocal;
flat out vec4 vParams;
flat out vec4 vTint;
flat out vec3 vScale;
flat out float vFlash;
void main() {
  int row = gl_InstanceID * uStride + int(aJoint) * 3;
  vec4 p = vec4(aPos, 1.0);
  vec3 world = vec3(dot(uRows[row], p), dot(uRows[row + 1], p), dot(uRows[row + 2], p));
  vWorld = world;
  vColor = aColor.rgb * iTint.rgb;
  vLocal = aPos;
  vParams = iParams;
  vTint = iTint;
  vScale = iScale.xyz;
  vFlash = iFlash.x;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The normal comes from screen derivatives of the world position, so faces are shaded flat and the
// mesh needs no normals; it is turned to face the eye. A pattern number picks 1 brick, 2 plaster,
// 3 stripes and above that planks, while 0 leaves the wall plain. The water's rim assumes a model
// reaching from -0.5 to 0.5: at scale 10, local x 0.42 is 0.8 m from the edge and gives a rim of
// 0.5. Unlit surfaces ignore the tint's alpha and stay opaque.
const char* const kModelFragment = QV_LIGHT_UNIFORMS R"(
uniform float uTime;
in vec3 vWorld;
in vec3 vColor;
in vec3 vLocal;
flat in vec4 vParams;
flat in vec4 vTint;
flat in vec3 vScale;
flat in float vFlash;
out vec4 outColor;

#if QV_WALLS
// Wall looks a building's material may name, drawn from world position on the face's plane.
vec3 wallPattern(vec3 c, vec3 n, vec3 w, float pattern) {
  vec2 uv = abs(n.x) > 0.5 ? w.zy : (abs(n.z) > 0.5 ? w.xy : w.xz);
  if (abs(n.y) > 0.5) return c;
  if (pattern < 1.5) {  // brick
    vec2 b = uv * vec2(2.2, 4.4);
    b.x += 0.5 * mod(floor(b.y), 2.0);
    vec2 f = fract(b);
    float mortar = step(f.x, 0.07) + step(f.y, 0.12);
    return mix(c * (0.92 + 0.16 * hash(floor(b))), vec3(0.86, 0.84, 0.8), clamp(mortar, 0.0, 1.0) * 0.8);
  }
  if (pattern < 2.5) {  // plaster, with a darker plinth
    float plinth = 1.0 - step(0.45, w.y);
    return c * (0.93 + 0.12 * noise(uv * 3.0)) * (1.0 - 0.2 * plinth);
  }
  if (pattern < 3.5) {  // painted stripes
    return c * (0.82 + 0.22 * step(0.5, fract(uv.x * 0.8)));
  }
  vec2 f = fract(uv * vec2(0.5, 3.0));  // planks
  return c * (0.85 + 0.12 * hash(vec2(floor(uv.y * 3.0), 0.0))) * (1.0 - 0.35 * step(f.y, 0.08));
}
#endif

void main() {
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toEye = uCamPos - vWorld;
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 albedo = vColor;
  float alpha = 1.0;
#if QV_TERRAIN
  albedo = terrain(albedo, vWorld.xz);
#endif
#if QV_WALLS
  if (vParams.z > 0.5) albedo = wallPattern(albedo, n, vWorld, vParams.z);
#endif
  vec3 color;
#if QV_WATER
  // Water: blue-green, a drifting sheen, lighter where it meets the shore.
  vec2 xz = vWorld.xz;
  float wave = sin(xz.x * 0.55 + uTime * 1.3) * sin(xz.y * 0.45 - uTime * 0.9) +
               0.5 * sin((xz.x + xz.y) * 1.3 + uTime * 2.1);
  float sheen = smoothstep(0.75, 1.3, wave);
  float edge = min((0.5 - abs(vLocal.x)) * vScale.x, (0.5 - abs(vLocal.z)) * vScale.z);
  float rim = 1.0 - smoothstep(0.0, 1.6, edge);
  vec3 deep = vec3(0.12, 0.48, 0.58) * vTint.rgb;
  vec3 shallow = vec3(0.55, 0.86, 0.84);
  color = mix(deep, shallow, rim * 0.75);
  color *= 0.8 + 0.25 * max(dot(n, uSunDir), 0.0);
  color += vec3(0.9, 0.95, 0.9) * sheen * 0.28;
  alpha = mix(0.72, 0.92, rim) * vTint.a;
#else
  if (vParams.y > 0.5) {
    color = albedo;
  } else {
    float sun = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    color = albedo * (ambient + uSunColor * sun);
    alpha = vTint.a;
  }
#endif
  // A struck body glows white-hot through fog and shade alike, so the hit reads at any range.
  float d = length(toEye);
  float fog = smoothstep(uFog.x, uFog.y, d);
  outColor = vec4(mix(mix(color, uHorizon, fog), vec3(1.0, 0.98, 0.94), vFlash), alpha);
}
)";

// Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the screen
// without a buffer. Depth equals w, which is the far plane, so over a cleared depth buffer the
// test has to accept equal values.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's ray is cut with the plane at the ground's height: from 10 m above it, a ray with y
// = -0.5 meets it at t = 20. The min keeps the divide away from zero at the horizon. The ground
// gets the light the model shader gives a face pointing straight up, and the same fog, so the two
// match where the mesh ends. A negative red in uFarGround, as clearBuckets sets it, turns this
// off.
const char* const kSkyFragment = QV_LIGHT_UNIFORMS R"(
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
// The level's ground colour and height, carried on to the horizon past the ground's edge so the
// level fades into the distance instead of ending; w is 0 when there is no ground.
uniform vec4 uFarGround;
in vec2 vNdc;
out vec4 outColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  float up = dir.y;
  vec3 c = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, up));
  c = mix(c, uHorizon * 0.92, smoothstep(0.0, -0.3, up));
  float glow = max(dot(dir, uSunDir), 0.0);
  c += vec3(1.0, 0.9, 0.7) * (pow(glow, 24.0) * 0.25 + pow(glow, 600.0) * 0.8);
  float t = (uFarGround.w - uCamPos.y) / min(dir.y, -1e-4);
  if (uFarGround.x >= 0.0 && up < 0.0 && t > 0.0) {
    vec3 ground = uCamPos + dir * t;
    vec3 lit = terrain(uFarGround.rgb, ground.xz) * (uSkyColor + uSunColor * uSunDir.y);
    c = mix(lit, uHorizon, smoothstep(uFog.x, uFog.y, t));
  }
  outColor = vec4(c, 1.0);
}
)";

// Lays a level quad at the height in iCenter. It is drawn 1.25 times larger than the half-size,
// and vUv grows with it, so a vUv of 1 still marks the shape's edge and the soft border has room
// outside. The turn matches the yaw place takes from atan2(axisZ.x, axisZ.z), carrying local +Y of
// the quad onto the object's Z axis.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 iCenter;   // world centre, strength
layout(location = 2) in vec4 iShape;    // half-size x and z, yaw, squareness
uniform mat4 uViewProj;
out vec2 vUv;
flat out float vStrength;
out vec3 vWorld;
void main() {
  float s = sin(iShape.z);
  float c = cos(iShape.z);
  vec2 local = aCorner * iShape.xy * 1.25;
  vec2 xz = vec2(local.x * c + local.y * s, -local.x * s + local.y * c);
  vec3 world = vec3(iCenter.x + xz.x, iCenter.y, iCenter.z + xz.y);
  vUv = aCorner * 1.25;
  vStrength = iCenter.w;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full strength holds to 0.55 of the radius, is half at 0.875 and gone at 1.2, inside the quad's
// 1.25, so the quad's straight edge never shows. At the corner (1, 1) the square form measures
// 1.12 and still has a little shade, where the round one measures 1.41 and has none. Fog thins the
// alpha, not the colour, so a distant shadow vanishes.
const char* const kShadowFragment = QV_LIGHT_UNIFORMS R"(
in vec2 vUv;
flat in float vStrength;
in vec3 vWorld;
out vec4 outColor;
void main() {
  // A superellipse's radius: round (the power 2) or a rounded rectangle (the power 6).
#if QV_SQUARE
  vec2 a = vUv * vUv;
  a = a * a * a;
  float d = pow(a.x + a.y, 1.0 / 6.0);
#else
  float d = length(vUv);
#endif
  float shade = 1.0 - smoothstep(0.55, 1.2, d);
  float fog = smoothstep(uFog.x, uFog.y, length(uCamPos - vWorld));
  outColor = vec4(0.08, 0.1, 0.16, shade * vStrength * (1.0 - fog));
}
)";

// Spans the quad along the camera's axes, so it faces the view. uCamRight has to point to the
// right of the mirrored picture, or bars would fill from the wrong side. The shift from placeBars
// is multiplied by w so that it survives the perspective divide: 0.1 moves the bar by the same
// distance on screen however far away it is.
const char* const kBarVertex = R"(
layout(location = 0) in vec2 aCorner;  // 0..1
layout(location = 1) in vec4 iCenter;  // world centre, fill amount
layout(location = 2) in vec4 iSize;    // width, height in metres; a move on screen, clip units
layout(location = 3) in vec4 iColor;   // the bar's fill colour, lag amount
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
flat out float vFill;
flat out float vLag;
flat out vec2 vSize;
flat out vec3 vFillColor;
void main() {
  vec2 c = aCorner - 0.5;
  vFillColor = iColor.rgb;
  vec3 world = iCenter.xyz + uCamRight * c.x * iSize.x + uCamUp * c.y * iSize.y;
  vUv = aCorner;
  vFill = iCenter.w;
  vLag = iColor.a;
  vSize = iSize.xy;
  gl_Position = uViewProj * vec4(world, 1.0);
  gl_Position.xy += iSize.zw * gl_Position.w;
}
)";

// The border is 5 cm wide on each side, so a bar 1 m wide gives it 0.05 of its width, and the
// interior is stretched back to 0..1 so that a fill of 0.5 ends exactly in the middle. Both sides
// must exceed 0.1 m for an interior to remain. The fill is painted after the lag and covers it, so
// the pale strip shows only between the two amounts.
const char* const kBarFragment = R"(
in vec2 vUv;
flat in float vFill;
flat in float vLag;
flat in vec2 vSize;
flat in vec3 vFillColor;
out vec4 outColor;
void main() {
  if (vFill < 0.0) {  // a fleck: a soft round dot
    float d = length(vUv - 0.5) * 2.0;
    if (d > 1.0) discard;
    outColor = vec4(vFillColor, vLag * (1.0 - d * d));
    return;
  }
  vec2 border = vec2(0.05) / vSize;
  vec2 inner = (vUv - border) / (1.0 - 2.0 * border);
  bool inside = all(greaterThanEqual(inner, vec2(0.0))) && all(lessThanEqual(inner, vec2(1.0)));
  vec3 c = vec3(0.08, 0.09, 0.1);
  if (inside) {
    c = vec3(0.22, 0.2, 0.2);
    // What a strike just took, pale behind the fill until it closes on it.
    if (inner.x <= vLag) c = vec3(1.0, 0.93, 0.72);
    if (inner.x <= vFill) c = vFillColor * mix(0.8, 1.15, inner.y);
  }
  outColor = vec4(c, 0.95);
}
)";

#undef QV_LIGHT_UNIFORMS

}  // namespace qv::shaders
