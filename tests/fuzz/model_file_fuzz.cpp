// Model files: any text loads as a model within the renderer's limits, whose mesh can be built,
// or is refused naming the file and a pointer; never a crash or a hang.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/render/model.h"
#include "platform/render/model_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto model = qv::loadModelText(text, "fuzz.json", "fuzz", error);
  if (!model) {
    qv::fuzz::checkRefusal(error, "fuzz.json");
    return 0;
  }
  std::size_t parts = 0;
  for (const qv::ModelJoint& joint : model->joints) parts += joint.parts.size();
  qv::fuzz::check(!model->joints.empty() && model->joints.size() <= qv::kMaxModelJoints,
                  "a model has 1 to kMaxModelJoints joints");
  qv::fuzz::check(parts <= qv::kMaxModelParts, "a model has at most kMaxModelParts parts");
  std::vector<qv::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  qv::buildModelMesh(*model, qv::kFarDetail, vertices, indices);
  for (const std::uint32_t index : indices)
    qv::fuzz::check(index < vertices.size(), "a mesh index names a vertex");
  return 0;
}
