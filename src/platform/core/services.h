#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qv {

class AdMediation;
class AudioDevice;
class ControllerLibrary;
class FrameSource;
class InputState;
class Phone;
class ProgressStore;
class Runtime;
class SceneNavigation;
struct Settings;
class ScenePhysics;
class UiSystem;

// The engine services a component reaches through Component::services(). They outlive every
// scene; the app owns them and picks each one's backend (real or headless).
struct Services {
  ProgressStore* store = nullptr;
  AdMediation* ads = nullptr;
  AudioDevice* audio = nullptr;
  Phone* phone = nullptr;
  InputState* input = nullptr;
  ControllerLibrary* animators = nullptr;
  ScenePhysics* physics = nullptr;        // the loaded scene's physics world and its colliders
  SceneNavigation* navigation = nullptr;  // the loaded scene's navmesh and agents
  UiSystem* ui = nullptr;                 // canvases, pointer hit testing, joystick, minimap
  FrameSource* frame = nullptr;           // the last drawn frame, for screenshots
  Runtime* runtime = nullptr;
  const Settings* settings = nullptr;
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  // Ad subscriptions belong to the scene that made them and end when it unloads.
  uint64_t sceneSerial = 0;

  // Replaces the scene after the current handler returns; code after the call still runs.
  void loadScene(std::string name);
};

}  // namespace qv
