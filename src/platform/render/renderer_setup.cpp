/*
 * Creates the renderer's GL objects and frees them again, so a GL context has to be current for
 * both. Setting up links the shader programs first and stops if one fails, then makes the noise
 * texture, the quad and instance buffers and the vertex arrays that tie them to the shaders'
 * attribute locations. Any failure is logged and returned as false.
 */
#include "platform/render/renderer_impl.h"

namespace qv {

// GL ignores the name 0 in these delete calls, so a program that failed to link, whose id is 0,
// needs no check.
Renderer::Impl::~Impl() {
  for (auto& [name, sizes] : thumbnails) {
    for (auto& [size, texture] : sizes) glDeleteTextures(1, &texture);
  }
  glDeleteBuffers(1, &jointBlock);
  glDeleteTextures(1, &noiseTexture);
  glDeleteBuffers(2, quadBuffers);
  glDeleteBuffers(1, &shadowInstances);
  glDeleteBuffers(1, &barInstances);
  glDeleteVertexArrays(1, &shadowArray);
  glDeleteVertexArrays(1, &barArray);
  glDeleteVertexArrays(1, &skyArray);
  for (const ModelProgram& m : models) glDeleteProgram(m.program.id);
  for (const Program* p : {&sky, &shadowPrograms[0], &shadowPrograms[1], &bar}) {
    glDeleteProgram(p->id);
  }
}

namespace {

// On failure the id stays 0 and the message gets the stage's name in front, as in "sky: ...". A
// uniform the program lacks gets location -1, which GL ignores when set, so one struct suits
// programs with and without lighting.
Program linkOne(const GlContext& context, const char* vs, const char* fs, const char* what,
                std::string& error) {
  Program p;
  p.id = linkProgram(context, vs, fs, error);
  if (!p.id) {
    error = std::string(what) + ": " + error;
    return p;
  }
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.noise = glGetUniformLocation(p.id, "uNoise");
  p.light = {glGetUniformLocation(p.id, "uSunDir"),   glGetUniformLocation(p.id, "uSunColor"),
             glGetUniformLocation(p.id, "uSkyColor"), glGetUniformLocation(p.id, "uGroundColor"),
             glGetUniformLocation(p.id, "uHorizon"),  glGetUniformLocation(p.id, "uFog"),
             glGetUniformLocation(p.id, "uCamPos")};
  return p;
}

// Records into whichever vertex array and array buffer are bound at the call. The divisor of 1
// moves the attribute on once per instance, not per vertex.
void instanceVec4(GLuint location, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

// Returns with the array and the instance buffer still bound, which the instanceVec4 calls that
// follow rely on. Attribute 0 keeps the corner buffer, because GL notes the buffer when the
// pointer is set.
void quadArray(GLuint array, GLuint corners, GLuint instances) {
  glBindVertexArray(array);
  glBindBuffer(GL_ARRAY_BUFFER, corners);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
}

}  // namespace

bool Renderer::Impl::linkAll() {
  std::string error;
  GLint blockBytes = 0;
  GLint align = 0;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  // Rows are 16 bytes, so the clamp gives 1024 to 4096 of them. The count is compiled into the
  // model vertex shader and must not change after linking.
  blockRowsMax = static_cast<std::size_t>(std::clamp(blockBytes, 16384, 65536)) / sizeof(glm::vec4);
  // An alignment of 256 bytes is 16 rows; one below 16 bytes still counts as a single row.
  blockAlignRows = std::max<std::size_t>(1, static_cast<std::size_t>(align) / sizeof(glm::vec4));
  const std::string vertex =
      "#define QV_JOINT_ROWS " + std::to_string(blockRowsMax) + "\n" + shaders::kModelVertex;
  for (std::size_t i = 0; i < models.size(); ++i) {
    const ModelLook& look = kModelLooks[i];
    // Each flag is written out as 1 or 0, because the shaders test it with #if and GLSL ES rejects
    // an undefined name there.
    const auto flag = [](const char* name, bool on) {
      return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    const std::string fragment = flag("QV_TERRAIN", look.surface == Surface::Terrain) +
                                 flag("QV_WATER", look.surface == Surface::Water) +
                                 flag("QV_WALLS", look.walls) + shaders::kTerrainFunctions +
                                 shaders::kModelFragment;
    ModelProgram& m = models[modelLookIndex(look.surface, look.walls)];
    m.program = linkOne(context, vertex.c_str(), fragment.c_str(), "model shader", error);
    if (!m.program.id) break;
    m.stride = glGetUniformLocation(m.program.id, "uStride");
    m.time = glGetUniformLocation(m.program.id, "uTime");
    // Every model program reads its joint rows from uniform binding point 0, so one bound buffer
    // range serves whichever is in use.
    glUniformBlockBinding(m.program.id, glGetUniformBlockIndex(m.program.id, "Joints"), 0);
  }
  const std::string skyFragment = std::string(shaders::kTerrainFunctions) + shaders::kSkyFragment;
  // A failed link breaks the loop, so the last slot stands for all of them. That needs kModelLooks
  // to be in the order modelLookIndex numbers its slots.
  if (models.back().program.id) {
    sky = linkOne(context, shaders::kSkyVertex, skyFragment.c_str(), "sky", error);
  }
  for (int square = 0; square < 2 && sky.id; ++square) {
    const std::string fragment =
        "#define QV_SQUARE " + std::to_string(square) + "\n" + shaders::kShadowFragment;
    Program& p = shadowPrograms[static_cast<std::size_t>(square)];
    p = linkOne(context, shaders::kShadowVertex, fragment.c_str(), "shadow", error);
    if (!p.id) break;
  }
  if (shadowPrograms[1].id) {
    bar = linkOne(context, shaders::kBarVertex, shaders::kBarFragment, "bar", error);
  }
  // Each stage links only if the one before it did, so this id alone tells whether all succeeded,
  // and error holds the first failure.
  if (!bar.id) {
    logWarning("RENDER", "the world cannot be drawn: " + error);
    return false;
  }
  skyInvViewProj = glGetUniformLocation(sky.id, "uInvViewProj");
  skyZenith = glGetUniformLocation(sky.id, "uZenith");
  skyFarGround = glGetUniformLocation(sky.id, "uFarGround");
  barRight = glGetUniformLocation(bar.id, "uCamRight");
  barUp = glGetUniformLocation(bar.id, "uCamUp");
  return true;
}

// Random values on a tiling lattice; filtered, they are the terrain's value noise.
void Renderer::Impl::makeNoise() {
  constexpr int n = shaders::kNoiseSize;
  std::vector<std::uint8_t> values(n * n);
  // A xorshift generator with a fixed seed, so the ground looks the same on every run. The seed
  // must not be zero, or every value would be zero.
  std::uint32_t seed = 0x9e3779b9u;
  for (std::uint8_t& v : values) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    v = static_cast<std::uint8_t>(seed >> 24);
  }
  // Repeat wrapping lets the noise tile. The shader's noise function divides by 64, so kNoiseSize
  // has to agree with that.
  noiseTexture = uploadR8Texture(n, n, values.data(), GL_REPEAT);
}

bool Renderer::Impl::setUp() {
  // Errors left by earlier GL calls are drained, so the check at the end reports only what
  // happened here.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!linkAll()) return false;

  glGenBuffers(1, &jointBlock);
  makeNoise();

  glGenBuffers(2, quadBuffers);
  // The first quad runs from -1 to 1 for the shadows, the second from 0 to 1 for the bars, as
  // their vertex shaders expect.
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffers[0]);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCentredQuad, kCentredQuad, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffers[1]);
  glBufferData(GL_ARRAY_BUFFER, sizeof kUnitQuad, kUnitQuad, GL_STATIC_DRAW);
  glGenBuffers(1, &shadowInstances);
  glGenBuffers(1, &barInstances);
  glGenVertexArrays(1, &shadowArray);
  glGenVertexArrays(1, &barArray);
  // Gets no attributes: the sky's vertex shader builds its triangle from gl_VertexID.
  glGenVertexArrays(1, &skyArray);
  quadArray(shadowArray, quadBuffers[0], shadowInstances);
  instanceVec4(1, sizeof(ShadowInstance), offsetof(ShadowInstance, centre));
  instanceVec4(2, sizeof(ShadowInstance), offsetof(ShadowInstance, shape));
  quadArray(barArray, quadBuffers[1], barInstances);
  instanceVec4(1, sizeof(BarInstance), offsetof(BarInstance, centre));
  instanceVec4(2, sizeof(BarInstance), offsetof(BarInstance, size));
  instanceVec4(3, sizeof(BarInstance), offsetof(BarInstance, color));
  glBindVertexArray(0);

  // Starting capacities, not limits; they spare the first frames from regrowing the lists.
  visits.reserve(512);
  worldBars.reserve(128);
  shadows.reserve(512);
  bars.reserve(128);
  barRects.reserve(128);
  keepClear.reserve(256);
  usedKinds.reserve(64);

  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    logWarning("RENDER", "GL error " + std::to_string(e) + " while setting up the renderer");
    return false;
  }
  return true;
}

}  // namespace qv
