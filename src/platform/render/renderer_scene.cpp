/*
 * Turns the scene into the lists one frame is drawn from. The scene walk in gather collects mesh
 * visits, world bars and cameras; place then poses and culls each visit, files it under its model
 * kind, and adds shadows, flecks and bars. Because place only appends to the runs, joint rows,
 * shadows and bars, clearBuckets has to run before it, and gatherHud has to have filled the HUD
 * rectangles that placeBars avoids. The visits hold plain pointers into the scene, so they are
 * good only until its objects change.
 */
#include "platform/render/renderer_impl.h"

namespace qv {

// Active objects only: an inactive object hides its whole subtree.
void Renderer::Impl::walk(SceneObject& object, bool underCanvas) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  // The canvas is looked for in a pass of its own, so an image listed before the canvas on the
  // same object still counts as under it. A disabled canvas counts too.
  for (const Component* c : object.components()) {
    const ComponentType* type = &c->type();
    if (type == canvasType) underCanvas = true;
  }
  for (const Component* c : object.components()) {
    if (!c->enabled()) continue;
    const ComponentType* type = &c->type();
    // Types are compared by address, and that match is what permits the static_cast in each
    // branch.
    if (type == meshType) {
      visits.push_back({&object, static_cast<const MeshRenderer*>(c)});
    } else if (type == cameraType) {
      const auto* camera = static_cast<const Camera*>(c);
      // The first minimap camera met is kept. Among the others the greatest depth wins, and on a
      // tie the one visited first stays.
      if (camera->minimap) {
        if (!minimapCamera) minimapCamera = camera;
      } else if (!mainCamera || camera->depth > mainCamera->depth) {
        mainCamera = camera;
      }
    } else if (type == minimapType) {
      if (!minimapWidget) minimapWidget = static_cast<const Minimap*>(c);
    } else if (type == imageType && !underCanvas) {
      worldBars.push_back(static_cast<const Image*>(c));
    }
  }
  for (SceneObject* child : object.children()) walk(*child, underCanvas);
}

void Renderer::Impl::gather(Scene& scene) {
  // The registry fills when the app starts; a renderer made before that still finds the types.
  if (!meshType) {
    // The five types are looked up together until the mesh type is found, and then kept for the
    // renderer's life.
    const ComponentRegistry& registry = componentRegistry();
    meshType = registry.find(typeid(MeshRenderer));
    cameraType = registry.find(typeid(Camera));
    imageType = registry.find(typeid(Image));
    canvasType = registry.find(typeid(Canvas));
    minimapType = registry.find(typeid(Minimap));
  }
  visits.clear();
  worldBars.clear();
  mainCamera = nullptr;
  minimapCamera = nullptr;
  minimapWidget = nullptr;
  for (SceneObject* root : scene.roots()) walk(*root, false);
}

void Renderer::Impl::gatherHud(const UiSystem* hud) {
  keepClear.clear();
  if (hud) hud->hudPieces(keepClear);
}

// Each bar is placed on screen where its point in the world projects, then moved out from
// under the HUD; the shader keeps it facing the camera and applies the move in clip space.
void Renderer::Impl::placeBars(const ViewSetup& main) {
  barRects.clear();
  // The gap grows with the view: a 1440 pixel high screen gets twice the gap of a 720 pixel one.
  const float gap = kBarGap_px * screen_px.y / 720.0f;
  for (const Image* image : worldBars) {
    const Transform& t = image->object().transform();
    const glm::vec3 p = t.position();
    const float width = kBarWidth_m * t.localScale().x;
    if (!main.sees(p, width)) continue;
    const glm::vec4 clip = main.viewProjection * glm::vec4(p, 1.0f);
    // At or behind the eye the divide by w would blow up or mirror the point, so such a bar is
    // dropped.
    if (clip.w <= 1e-4f) continue;
    // Pixels one metre covers at this depth. With a 90 degree field of view projection[1][1] is 1,
    // so on a 720 pixel high screen at w = 10 it is 0.5 * 720 / 10 = 36.
    const float pxPerMetre = 0.5f * screen_px.y * std::abs(main.projection[1][1]) / clip.w;
    const glm::vec2 centre = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen_px;
    const glm::vec2 half = 0.5f * glm::vec2(width, kBarHeight_m) * pxPerMetre;
    const ScreenRect at{centre - half, centre + half};
    // No value means no place was found for the bar, which is then left out of both barRects and
    // bars.
    const std::optional<glm::vec2> move = clearOfHud(at, keepClear, screen_px, gap);
    if (!move) continue;
    barRects.push_back({at.min + *move, at.max + *move});
    // Clip space spans two units across the screen, so 36 pixels up on a 720 pixel high view is a
    // shift of 0.1.
    const glm::vec2 shift = 2.0f * *move / screen_px;
    // The fill amount rides in the centre's w and the lag in the colour's alpha. The fill must not
    // be negative, since the bar shader takes that as the mark of a fleck.
    bars.push_back(
        {glm::vec4(p, image->fillAmount()), glm::vec4(width, kBarHeight_m, shift),
         glm::vec4(image->color.r, image->color.g, image->color.b, image->lagAmount(sceneTime_s))});
  }
}

// The same burst for every strike: flecks fan out back towards the striker and up, on a golden
// angle round the strike's line, and fall.
void Renderer::Impl::addFlecks(glm::vec3 centre, float radius, glm::vec3 away, float since_s) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // An away vector shorter than a millimetre gives no usable direction, so the burst falls back to
  // a fixed one.
  const bool along = glm::dot(away, away) > 1e-6f;
  const glm::vec3 back = along ? -away : glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 side = glm::normalize(glm::cross(up, back));
  const glm::vec3 lift = glm::normalize(glm::cross(back, side));
  const glm::vec3 from = centre + back * (0.5f * radius) + up * (0.15f * radius);
  // Runs from 0 to 1 over a fleck's life; place calls only while since_s is below kFleck_s.
  // Everything below follows from since_s and i alone, so no fleck state is kept between frames.
  const float k = since_s / kFleck_s;
  for (int i = 0; i < kFlecks; ++i) {
    const float turn = 2.39996f * static_cast<float>(i);
    // Stepping by five scatters the speeds, so they do not rise steadily round the spiral.
    const float speed = 2.2f + 0.35f * static_cast<float>((i * 5) % kFlecks);
    const glm::vec3 dir = glm::normalize(back * 0.7f + up * 0.6f +
                                         0.6f * (std::cos(turn) * side + std::sin(turn) * lift));
    // Half of gravity times the time squared: after 0.2 s a fleck has dropped about 0.2 m below
    // its straight path.
    const glm::vec3 at = from + dir * (speed * since_s) - up * (4.9f * since_s * since_s);
    const glm::vec3 colour = i % 2 ? glm::vec3(0.84f, 0.76f, 0.6f) : glm::vec3(0.96f, 0.93f, 0.86f);
    const float size = 0.17f * (1.0f - 0.5f * k);
    // The -1 in the fill slot makes the bar shader draw a round dot, and the alpha slot carries
    // the opacity, fading from 0.9 to 0.
    bars.push_back({glm::vec4(at, -1.0f), glm::vec4(size, size, 0.0f, 0.0f),
                    glm::vec4(colour, 0.9f * (1.0f - k * k))});
    ++flecks;
  }
}

// Only the kinds listed in usedKinds are emptied, so a kind that received instances without being
// listed would carry them into the next frame.
void Renderer::Impl::clearBuckets() {
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    for (auto& r : kind.runs) r.clear();
    kind.patterned = false;
  }
  usedKinds.clear();
  shadows.clear();
  bars.clear();
  flecks = 0;
  posedRows.clear();
  // A negative red tells the sky shader there is no ground, and the zero area lets the first
  // ground with any extent win in noteGround.
  farGround = glm::vec4(-1.0f, 0.0f, 0.0f, 0.0f);
  farGroundArea = 0.0f;
  groundTopPlane = glm::vec4(0.0f);
}

void Renderer::Impl::addInstance(int kindIndex, const InstanceLook& look, const glm::mat4& world,
                                 std::span<const glm::mat4> joints, Run run, float eyeDistance) {
  ModelKind& kind = kinds[kindIndex];
  // The kind is still empty only before its first instance, so it enters usedKinds once per frame.
  // This test has to come before the push at the end.
  if (kind.empty()) {
    usedKinds.push_back(kindIndex);
  }
  ModelInstance instance;
  instance.tint = look.tint;
  // The row index is read before this instance's rows are appended, so it names the first of them.
  // It travels with the instance when place sorts a run, while the rows stay where they are.
  instance.params = glm::vec4(static_cast<float>(posedRows.size()), look.unlit ? 1.0f : 0.0f,
                              static_cast<float>(look.pattern), 0.0f);
  instance.scale = glm::vec4(look.scale, eyeDistance);
  instance.flash.x = look.flash;
  kind.patterned = kind.patterned || look.pattern > 0;
  // glm stores columns, so m[0][0], m[1][0], m[2][0], m[3][0] is the first row. The last row of an
  // affine matrix is always 0 0 0 1 and is left out, which makes three rows per joint: 20 joints
  // take 60.
  for (const glm::mat4& j : joints) {
    const glm::mat4 m = world * j;
    posedRows.emplace_back(m[0][0], m[1][0], m[2][0], m[3][0]);
    posedRows.emplace_back(m[0][1], m[1][1], m[2][1], m[3][1]);
    posedRows.emplace_back(m[0][2], m[1][2], m[2][2], m[3][2]);
  }
  kind.run(run).push_back(instance);
}

void Renderer::Impl::place(const ViewSetup& main, const ViewSetup* mini, float dt, float clock) {
  for (const Visit& visit : visits) {
    ObjectState& s = states.touch(*visit.object, frame);
    const MeshRenderer& r = *visit.renderer;
    // The model is resolved only when it changes. A negative kind is remembered as well, so an
    // unknown model is skipped below without a new lookup each frame.
    if (s.model != r.model) {
      s.model = r.model;
      s.kind = kinds.resolve(r.model);
      // One scratch buffer serves every posed object, so it has to hold the largest joint count
      // among the kinds.
      if (s.kind >= 0 && posed.size() < kinds.maxJoints()) posed.resize(kinds.maxJoints());
    }
    if (s.mainTexture != r.mainTexture) {
      s.mainTexture = r.mainTexture;
      s.pattern = patternFor(r.mainTexture);
    }
    if (s.kind < 0) continue;
    ModelKind& kind = kinds[s.kind];
    const ModelDef& def = *kind.def;

    // Pose bookkeeping runs whether or not the object is seen, so a creature walking into view
    // arrives mid-stride.
    glm::mat4 objectWorld = visit.object->transform().localToWorld();
    // Taken before the strike's offset is added, so being knocked back does not count as walking
    // and turn the legs.
    const glm::vec3 position(objectWorld[3]);
    const StrikeLook struck = strikeLook(r, sceneTime_s);
    objectWorld[3] += glm::vec4(struck.offset, 0.0f);
    if (def.rig != Rig::Static) {
      if (AnimatorComponent* animator = s.animator.get()) {
        const std::string_view state = animator->currentState();
        // Address and length are compared, not the text, and the stored pointer is never read
        // through. The same name at another address merely restarts the state's time.
        if (state.data() != s.stateName || state.size() != s.stateLength) {
          s.stateName = state.data();
          s.stateLength = state.size();
          s.pose.pose = poseForState(state);
          s.pose.stateTime_s = 0.0f;
        }
      } else if (s.pose.pose == Pose::Rest) {
        s.pose.pose = Pose::Idle;
      }
      s.pose.stateTime_s += dt;
      // Each object breathes and looks around on its own beat, not in step with the herd.
      s.pose.clock_s = clock + static_cast<float>(s.key % 613) * 0.37f;
      // The first time round there is no last position to measure a step from.
      if (s.placed) {
        const glm::vec2 step(position.x - s.lastPosition.x, position.z - s.lastPosition.z);
        const float moved = glm::length(step);
        // The walk cycle follows distance over the ground: 0.5 m with a 2 m stride adds a quarter
        // cycle. A jump of kTeleport_m or more adds nothing.
        if (moved < kTeleport_m && def.stride_m > 0.0f) s.pose.cycle += moved / def.stride_m;
      }
    }
    s.lastPosition = position;
    s.placed = true;

    const glm::mat4 world = glm::scale(objectWorld, r.scale);
    // Done before culling, so the sky knows the ground even when its mesh is out of view.
    if (kind.surface == Surface::Terrain) noteGround(kind, r, world);
    const glm::vec3 centre(world * glm::vec4(kind.boundsCentre, 1.0f));
    const float radius = kind.boundsRadius * maxScale(world) * kPoseSlack;
    const bool inMain = main.sees(centre, radius);
    // The minimap shows the land; the HUD marks the creatures on it itself.
    const bool inMini = mini && def.rig == Rig::Static && mini->sees(centre, radius);
    if (!inMain) ++stats.culled;
    if (!inMain && !inMini) continue;

    std::span<const glm::mat4> joints = kind.restJoints;
    if (def.rig != Rig::Static) {
      // The next posed object overwrites this buffer; that works because addInstance copies the
      // joints into posedRows at once.
      std::span<glm::mat4> out(posed.data(), def.joints.size());
      poseJoints(def, s.pose, out);
      joints = out;
    }
    const float eyeDistance = glm::distance(centre, main.eye);
    Run run = Run::MinimapOnly;
    if (inMain && inMini) {
      run = Run::Both;
    } else if (inMain) {
      // With farDetailSize at 0.035, a 1 m sphere moves to the far run beyond about 29 m. Objects
      // the minimap sees as well go to the shared run at any distance.
      run = radius < eyeDistance * main.farDetailSize ? Run::MainFar : Run::MainNear;
    }
    const InstanceLook look{glm::vec4(r.color.r, r.color.g, r.color.b, r.color.a), r.scale,
                            s.pattern, r.unlit, struck.flash};
    addInstance(s.kind, look, world, joints, run, eyeDistance);
    if (inMain && struck.since_s >= 0.0f && struck.since_s < kFleck_s)
      addFlecks(centre, radius / kPoseSlack, r.struckAway(), struck.since_s);

    if (inMain && r.castShadows && kind.surface == Surface::Plain) {
      // The size already includes the renderer's scale, so the lengths below come from
      // objectWorld; using world would count that scale twice.
      const glm::vec3 size = (def.boundsMax - def.boundsMin) * r.scale;
      const glm::vec3 axisX(objectWorld[0]);
      const glm::vec3 axisZ(objectWorld[2]);
      const float height = size.y * glm::length(glm::vec3(objectWorld[1]));
      if (height < 0.05f) continue;
      const ShadowLook& shade = shadowLookFor(kind);
      // sunDir points towards the sun, so the shadow is pushed the opposite way, further for
      // taller objects.
      const glm::vec2 away = -glm::vec2(kLight.sunDir.x, kLight.sunDir.z) * (height * shade.reach);
      ShadowInstance sh;
      sh.centre =
          glm::vec4(centre.x + away.x, position.y + 0.03f, centre.z + away.y, shade.strength);
      sh.shape = glm::vec4(size.x * glm::length(axisX) * (0.5f + shade.spread) + 0.05f,
                           size.z * glm::length(axisZ) * (0.5f + shade.spread) + 0.05f,
                           std::atan2(axisZ.x, axisZ.z), shade.squareness);
      shadows.push_back(sh);
    }
  }
  // Has to follow the loop, when every visited object, culled or not, has been touched with this
  // frame's number.
  states.sweep(frame);

  // Runs after the loop that adds flecks, so the first `flecks` entries of bars are flecks and the
  // rest are real bars.
  placeBars(main);

  // Water and other see-through kinds are drawn far to near.
  for (int k : usedKinds) {
    ModelKind& kind = kinds[k];
    if (kind.surface != Surface::Water) continue;
    const auto farFirst = [](const ModelInstance& a, const ModelInstance& b) {
      return a.scale.w > b.scale.w;
    };
    for (auto& r : kind.runs) std::sort(r.begin(), r.end(), farFirst);
  }
  // Opaque kinds one after the other in a fixed order, so the GL state changes least.
  std::sort(usedKinds.begin(), usedKinds.end());
}

void Renderer::Impl::noteGround(const ModelKind& kind, const MeshRenderer& r,
                                const glm::mat4& world) {
  const float area = glm::length(glm::vec3(world[0])) * glm::length(glm::vec3(world[2]));
  const auto& root = kind.def->joints.front().parts;
  // The widest ground wins and a tie keeps the earlier one. The measure is the scale of the
  // world's x and z axes, without the part's own size.
  if (area <= farGroundArea || root.empty()) return;
  farGroundArea = area;
  const ModelPart& part = root.front();
  const glm::vec3 colour = part.color * glm::vec3(r.color.r, r.color.g, r.color.b);
  farGround = glm::vec4(colour, world[3].y);
  // Reset first, so a wider ground that is not a box does not keep the plane of a smaller box.
  groundTopPlane = glm::vec4(0.0f);
  if (part.shape != Shape::Box) return;
  const glm::vec3 half = part.size * 0.5f;
  // A corner of the box's upper face, y being fixed at 1. The four go round in a ring, so the
  // first one's neighbours are [1] and [3].
  const auto corner = [&](float x, float z) {
    return glm::vec3(world *
                     glm::vec4(part.offset + part.rotation * (half * glm::vec3(x, 1, z)), 1));
  };
  groundTop = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
  glm::vec3 up = glm::cross(groundTop[1] - groundTop[0], groundTop[3] - groundTop[0]);
  const glm::vec3 middle(world * glm::vec4(part.offset, 1.0f));
  // The cross product's sign depends on how the matrix turns or mirrors the box, so the normal is
  // made to point away from the box's middle.
  if (glm::dot(up, groundTop[0] - middle) < 0.0f) up = -up;
  const float length = glm::length(up);
  // For points on the top, dot(normal, p) + w is zero: a level top at y = 2 gives (0, 1, 0, -2). A
  // box flattened to no area leaves the plane all zero.
  if (length > 0.0f) groundTopPlane = glm::vec4(up / length, -glm::dot(up / length, groundTop[0]));
}

}  // namespace qv
