#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/keyboard_joystick.h"

namespace qv {

class Component;
class ComponentType;
class FieldAccess;
class Game;
class SceneObject;

// The headless console: one command per line, '#' starts a comment, each query prints exactly
// one line on standard output. Time moves only when a line says so, in whole frames of the
// current frame time, so a script gives the same output on every run.
//
// Exit codes: 0 done; 1 an `expect` failed or a scene would not load; 2 a line that is not a
// valid command (unknown command, type, field or malformed argument), named with its line number.
class Console {
 public:
  explicit Console(Game& game, std::ostream& out);

  int run(std::istream& in, std::string_view label);

 private:
  struct Failure {
    int exitCode;
    std::string message;
  };
  using Args = std::vector<std::string_view>;
  using Handler = void (Console::*)(const Args&);
  struct Command {
    std::string_view name;
    Handler handler;
    std::string_view usage;
  };
  static const Command kCommands[];

  KeyboardJoystick steering_;

  void execute(std::string_view line);
  std::string query(std::string_view line);  // runs a query and returns its line
  void print(const std::string& line);

  void prefsClear(const Args&);
  void prefsSet(const Args&);
  void prefsGet(const Args&);
  void globalSet(const Args&);
  void globalGet(const Args&);
  void sceneLoad(const Args&);
  void sceneName(const Args&);
  void frameTime(const Args&);
  void frames(const Args&);
  void seconds(const Args&);
  void call(const Args&);
  void press(const Args&);
  void release(const Args&);
  void click(const Args&);
  void joystick(const Args&);
  void tap(const Args&);    // the mouse down and up at a window pixel, hit tested as a player's
  void mouse(const Args&);  // the left button held down, moved and let go: a drag
  void key(const Args&);
  void get(const Args&);
  void set(const Args&);
  void text(const Args&);
  void fill(const Args&);
  void active(const Args&);
  void flag(const Args&);
  void state(const Args&);    // an animator's current state: "state Path" prints "Score1"
  void enabled(const Args&);  // a component's own switch: "enabled Path NavMeshAgent"
  void goTo(const Args&);
  void keyFocus(const Args&);  // the button the keyboard's focus is on, by its path
  void position(const Args&);  // an object's world position, as "x, y, z"
  void ads(const Args&);
  void capture(const Args&);
  void focus(const Args&);  // the app going to the background and coming back
  void phone(const Args&);
  void expect(const Args&);

  struct FieldRef {
    Component* component;
    const FieldAccess* field;
    int index;
  };
  FieldRef resolveField(std::string_view ref);
  Component* activeComponent(const ComponentType& type);
  SceneObject* resolveObject(std::string_view ref);
  SceneObject* objectOrTagged(std::string_view ref);  // REF, or tag:TAG for the first so tagged
  template <class Widget>
  Widget& widget(std::string_view ref, std::string_view kind);

  void need(const Args& args, size_t n, std::string_view usage);
  void advance(int frames);
  void applyLoad();
  [[noreturn]] void fail(int exitCode, std::string message);
  glm::vec2 windowPoint(std::string_view x, std::string_view y, std::string_view usage);

  Game& game_;
  std::ostream& out_;
  static constexpr float kMinFrameTime_s = 1e-4f;
  float dt_s_ = 1.0f / 60.0f;
  std::string_view currentLine_;
  std::string captured_;
  bool capturing_ = false;
};

}  // namespace qv
