#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_cache.h"

namespace qv {

class NavMeshAgent;
class Scene;
class SceneObject;

// The loaded scene's navmesh and crowd. A NavMeshSurface builds the mesh when the scene starts;
// the app calls sceneLoading before a scene begins and update once per frame after the frame
// updates. Meshes are cached in memory and, with a folder, on disk across runs.
class SceneNavigation {
 public:
  explicit SceneNavigation(std::filesystem::path cacheFolder = {},
                           NavMeshSettings meshSettings = {}, NavCrowdSettings crowdSettings = {});
  ~SceneNavigation();
  SceneNavigation(const SceneNavigation&) = delete;
  SceneNavigation& operator=(const SceneNavigation&) = delete;

  // Drops the last scene's mesh and crowd; agents enlisted so far are let go.
  void sceneLoading(Scene& scene);
  // Moves the agents and writes their poses to their objects.
  void update(float dt_s);

  // Builds the mesh from the colliders below root and lets waiting agents join. False (with a
  // warning) if nothing walkable was found or the build failed.
  bool buildFrom(const SceneObject& root, bool activeOnly);

  const NavMesh* mesh() const { return mesh_.get(); }
  NavCrowd* crowd() const { return crowd_.get(); }
  const NavMeshCache& cache() const { return cache_; }

 private:
  friend class NavMeshAgent;

  void enlist(NavMeshAgent& agent);
  void withdraw(NavMeshAgent& agent);
  void join(NavMeshAgent& agent);
  void releaseAll();

  NavMeshCache cache_;
  NavMeshSettings meshSettings_;
  NavCrowdSettings crowdSettings_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace qv
