/*
 * Folds a scene, a few stored progress keys and a time into one 64-bit number, so two states can
 * be compared by their hashes. One running hash takes everything in a fixed sequence: scene name,
 * time, the object tree depth first, then the keys. Sequence counts, so reordering siblings or
 * components changes the result.
 */
#include "state_hash.h"

#include <bit>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "level/vocabulary.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/scene.h"
#include "platform/store/progress_store.h"

namespace qv {
namespace {

class Fnv1a {
 public:
  // FNV-1a: xor the byte in first, then multiply, letting the unsigned product wrap.
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    const char end = '\0';
    bytes(&end, 1);  // so "ab","c" and "a","bc" differ
  }
  void number(std::uint64_t v) { bytes(&v, sizeof v); }
  // Hashes the bit pattern, not the value, so 0.0 and -0.0 count as different.
  void real(float v) { number(std::bit_cast<std::uint32_t>(v)); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void object(Fnv1a& h, const SceneObject& o) {
  h.text(o.path());
  h.text(o.tag().str());
  h.number(o.activeSelf() ? 1 : 0);
  const glm::vec3 p = o.transform().position();
  const glm::quat r = o.transform().rotation();
  for (float v : {p.x, p.y, p.z, r.w, r.x, r.y, r.z}) h.real(v);
  for (const Component* c : o.components()) {
    h.text(c->type().name());
    h.number(c->enabled() ? 1 : 0);
    for (const auto& field : c->type().fields().fields()) {
      h.text(field->name());
      // A field that yields no text still adds its name and an empty text.
      h.text(field->format(*c, -1).value_or(""));
    }
  }
  for (const SceneObject* child : o.children()) object(h, *child);
}

}  // namespace

std::uint64_t stateHash(const Scene& scene, const ProgressStore& store, double time_s) {
  Fnv1a h;
  h.text(scene.name());
  h.number(std::bit_cast<std::uint64_t>(time_s));
  for (const SceneObject* root : scene.roots()) object(h, *root);
  for (std::string_view key : {keys::kLevel, keys::kSavedLevel, keys::kTotalScore, keys::kCar2,
                               keys::kCar3, keys::kCar4, keys::kEating}) {
    h.text(key);
    // An absent key hashes as all ones, which keeps it distinct from a key stored as 0.
    h.number(store.hasKey(key) ? static_cast<std::uint64_t>(store.getInt(key)) : ~0ull);
  }
  return h.value();
}

std::string hashText(std::uint64_t hash) {
  // Sixteen zero-padded hex digits plus the terminator.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

}  // namespace qv
