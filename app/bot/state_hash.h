#pragma once

#include <cstdint>
#include <string>

namespace qv {

class ProgressStore;
class Scene;

// A stable fingerprint of where a run ended: FNV-1a over a canonical dump of the scene (every
// object's path, activity and world pose as float bits, every component's switch and fields as
// the field tables write them), the progress keys and the game clock. Two runs that end in the
// same state give the same hash on every machine.
std::uint64_t stateHash(const Scene& scene, const ProgressStore& store, double time_s);
std::string hashText(std::uint64_t hash);

}  // namespace qv
