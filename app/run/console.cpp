/*
 * Reads a script line by line and runs each line as one command on the game. run trims the line
 * and hands it to execute, which splits it into words and calls the matching handler from
 * kCommands; handlers report trouble through fail, whose exception ends the script in run.
 * Handlers such as press, call and set act at once, while joystick, tap, mouse and key queue input
 * for a frame to apply, so a line that runs frames must follow. The words are views into
 * currentLine_, which set and expect read again for text that holds blanks.
 */
#include "run/console.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>
#include <type_traits>

#include "platform/ads/simulated_ad_network.h"
#include "platform/animation/animator_component.h"
#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/float_text.h"
#include "platform/core/globals.h"
#include "platform/input/input_state.h"
#include "platform/input/keyboard_joystick.h"
#include "platform/input/keys.h"
#include "platform/phone/phone.h"
#include "platform/scene_physics/teleport.h"
#include "platform/store/progress_store.h"
#include "platform/ui/widgets.h"
#include "run/game.h"

namespace qv {
namespace {

// Drops blanks at both ends, and the carriage return that a script with CRLF line ends leaves
// after getline.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Cuts at runs of blanks, so no word is empty. The words are views into s and last only as long as
// its text: "set  A.b 5" gives "set", "A.b" and "5".
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    s = trim(s);
    if (s.empty()) break;
    size_t end = s.find_first_of(" \t");
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) break;
    s.remove_prefix(end);
  }
  return out;
}

// For integers the whole text must be the number: as an int32_t "12" passes, "12x" leaves a
// character over and "2147483648" does not fit. from_chars takes a minus sign, but no leading plus
// or blank.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return parseFloat(text, out);
  } else {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  }
}

}  // namespace

// execute compares whole names, so "scene" and "scene.load" can stand side by side, and the order
// of the rows does not matter while the names differ.
const Console::Command Console::kCommands[] = {
    {"prefs.clear", &Console::prefsClear, "prefs.clear"},
    {"prefs.set", &Console::prefsSet, "prefs.set KEY N"},
    {"prefs.get", &Console::prefsGet, "prefs.get KEY"},
    {"global.set", &Console::globalSet, "global.set Class.field N"},
    {"global.get", &Console::globalGet, "global.get Class.field"},
    {"scene.load", &Console::sceneLoad, "scene.load NAME"},
    {"scene", &Console::sceneName, "scene"},
    {"dt", &Console::frameTime, "dt SECONDS"},
    {"frames", &Console::frames, "frames N"},
    {"seconds", &Console::seconds, "seconds S"},
    {"call", &Console::call, "call Type.method [INT]"},
    {"press", &Console::press, "press REF"},
    {"release", &Console::release, "release REF"},
    {"click", &Console::click, "click REF"},
    {"joystick", &Console::joystick, "joystick H V"},
    {"tap", &Console::tap, "tap X Y"},
    {"mouse", &Console::mouse, "mouse down|move|up X Y"},
    {"key", &Console::key, "key NAME down|up"},
    {"get", &Console::get, "get Type.field[i]"},
    {"set", &Console::set, "set Type.field[i] VALUE"},
    {"text", &Console::text, "text REF"},
    {"fill", &Console::fill, "fill REF"},
    {"active", &Console::active, "active REF"},
    {"flag", &Console::flag, "flag REF NAME"},
    {"state", &Console::state, "state REF"},
    {"enabled", &Console::enabled, "enabled REF Type"},
    {"goto", &Console::goTo, "goto REF | goto tag:TAG"},
    {"keyfocus", &Console::keyFocus, "keyfocus"},
    {"position", &Console::position, "position REF | position tag:TAG"},
    {"ads", &Console::ads, "ads FORMAT ready|nofill|displayfail|close|loads|showing"},
    {"capture", &Console::capture, "capture PATH"},
    {"focus", &Console::focus, "focus lost|gained"},
    {"phone", &Console::phone, "phone"},
    {"expect", &Console::expect, "expect QUERY == VALUE"},
};

Console::Console(Game& game, std::ostream& out) : game_(game), out_(out) {}

// Throws rather than returns, so a handler stops on the spot without passing a code back through
// its callers; run turns the exception into the exit code.
void Console::fail(int exitCode, std::string message) {
  throw Failure{exitCode, std::move(message)};
}

void Console::print(const std::string& line) {
  // Under query the line goes to captured_ instead of the output. A second print would overwrite
  // the first, so a command used in expect must print one line at most.
  if (capturing_) {
    captured_ = line;
    return;
  }
  out_ << line << '\n';
}

int Console::run(std::istream& in, std::string_view label) {
  if (auto error = game_.start()) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string_view text = trim(line);
    if (text.empty() || text.front() == '#') continue;
    // A view into line, valid until the next getline; a handler that needs the raw text must read
    // it during this command.
    currentLine_ = text;
    try {
      execute(text);
      // A load the command asked for is applied before the next line is read, so that line already
      // sees the new scene, and a failed load is reported under the line that asked for it.
      applyLoad();
    } catch (const Failure& f) {
      // Flushed first, so the output of earlier lines comes before the error when both streams go
      // to one place.
      out_.flush();
      std::fprintf(stderr, "%.*s:%d: %s\n", static_cast<int>(label.size()), label.data(), number,
                   f.message.c_str());
      return f.exitCode;
    }
  }
  out_.flush();
  return 0;
}

void Console::execute(std::string_view line) {
  // front needs at least one word: run skips blank lines and expect refuses an empty query.
  const Args words = split(line);
  const std::string_view name = words.front();
  for (const Command& c : kCommands) {
    if (c.name == name) {
      (this->*c.handler)(Args(words.begin() + 1, words.end()));
      return;
    }
  }
  fail(2, "unknown command \"" + std::string(name) + "\"");
}

std::string Console::query(std::string_view line) {
  capturing_ = true;
  captured_.clear();
  try {
    execute(line);
  } catch (...) {
    // Reset on failure too, then the exception goes on to run.
    capturing_ = false;
    throw;
  }
  capturing_ = false;
  return captured_;
}

void Console::applyLoad() {
  if (auto error = game_.runtime().applyPendingLoad()) fail(1, *error);
}

void Console::advance(int count) {
  for (int i = 0; i < count; ++i) {
    // Checked before every frame: a window closed in the middle of "frames 100" ends the script
    // with 1 instead of running the rest.
    if (game_.windowClosed()) fail(1, "the window was closed before the script ended");
    if (auto error = game_.runtime().frame(dt_s_)) fail(1, *error);
  }
}

// --- commands ---------------------------------------------------------------------------

void Console::need(const Args& args, size_t n, std::string_view usage) {
  // The count must match exactly, so extra words are refused like missing ones, and a handler may
  // index args up to n - 1 afterwards.
  if (args.size() != n) fail(2, "usage: " + std::string(usage));
}

void Console::prefsClear(const Args& args) {
  need(args, 0, "prefs.clear");
  game_.services().store->deleteAll();
}

void Console::prefsSet(const Args& args) {
  need(args, 2, "prefs.set KEY N");
  int32_t v = 0;
  if (!parseNumber(args[1], v)) fail(2, "\"" + std::string(args[1]) + "\" is not a 32-bit integer");
  game_.services().store->setInt(args[0], v);
}

void Console::prefsGet(const Args& args) {
  need(args, 1, "prefs.get KEY");
  print(std::to_string(game_.services().store->getInt(args[0])));
}

void Console::globalSet(const Args& args) {
  need(args, 2, "global.set Class.field N");
  int32_t* g = globals().find(args[0]);
  if (!g) fail(2, "unknown global \"" + std::string(args[0]) + "\"");
  if (!parseNumber(args[1], *g))
    fail(2, "\"" + std::string(args[1]) + "\" is not a 32-bit integer");
}

void Console::globalGet(const Args& args) {
  need(args, 1, "global.get Class.field");
  int32_t* g = globals().find(args[0]);
  if (!g) fail(2, "unknown global \"" + std::string(args[0]) + "\"");
  print(std::to_string(*g));
}

void Console::sceneLoad(const Args& args) {
  need(args, 1, "scene.load NAME");
  game_.runtime().requestLoad(std::string(args[0]));
}

void Console::sceneName(const Args& args) {
  need(args, 0, "scene");
  Scene* s = game_.runtime().scene();
  print(s ? s->name() : "none");
}

void Console::frameTime(const Args& args) {
  need(args, 1, "dt SECONDS");
  float dt = 0;
  // Below the floor, game time would crawl (or, past float precision, stop) and `seconds` hang.
  if (!parseNumber(args[0], dt) || !std::isfinite(dt) || dt < kMinFrameTime_s) {
    fail(2, "\"" + std::string(args[0]) + "\" is not a frame time in seconds (at least 0.0001)");
  }
  dt_s_ = dt;
}

void Console::frames(const Args& args) {
  need(args, 1, "frames N");
  int n = 0;
  if (!parseNumber(args[0], n) || n < 0)
    fail(2, "\"" + std::string(args[0]) + "\" is not a frame count");
  advance(n);
}

void Console::seconds(const Args& args) {
  need(args, 1, "seconds S");
  double s = 0;
  if (!parseNumber(args[0], s) || !std::isfinite(s) || !(s > 0.0))
    fail(2, "\"" + std::string(args[0]) + "\" is not a duration in seconds (above 0)");
  const Clock& clock = game_.runtime().clock();
  // Refused up front, before any frame runs; the check inside the loop covers a clock that stops
  // later.
  if (clock.timeScale <= 0.0f) fail(2, "seconds needs time to run (time scale above 0)");
  const double start = clock.time_s;
  // Runs whole frames until at least s has passed: if each frame adds 0.25, "seconds 1.1" takes 5
  // frames and covers 1.25. The 1e-9 keeps a sum that rounding left a hair under s from costing
  // one more frame.
  while (clock.time_s - start < s - 1e-9) {
    const double before = clock.time_s;
    advance(1);
    // The game may stop its clock (time scale 0) while the line runs.
    if (!(clock.time_s > before)) fail(2, "game time stopped during seconds (time scale 0)");
  }
}

}  // namespace qv

namespace qv {

namespace {

// "Type.field" or "Type.field[3]".
struct FieldPath {
  std::string_view type, field;
  // -1 means no index was written; set refuses that for an array.
  int index = -1;
};

std::optional<FieldPath> parseFieldPath(std::string_view ref) {
  const size_t dot = ref.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  FieldPath p{ref.substr(0, dot), ref.substr(dot + 1)};
  if (const size_t open = p.field.find('['); open != std::string_view::npos) {
    if (p.field.back() != ']') return std::nullopt;
    // For "bar[12]" open is 3 and the size is 7, so the number is the 2 characters from position
    // 4, "12". Empty brackets give an empty number, which parseNumber refuses.
    const std::string_view number = p.field.substr(open + 1, p.field.size() - open - 2);
    if (!parseNumber(number, p.index) || p.index < 0) return std::nullopt;
    p.field = p.field.substr(0, open);
  }
  // "Type." and "Type.[3]" both come to an empty field name here.
  if (p.field.empty()) return std::nullopt;
  return p;
}

}  // namespace

// Works from the text to the live component: the path, the registered type, its field, an index
// only on an array, then the active component in the scene. The upper bound of the index is not
// checked here, so callers must handle a refusal by format or parse.
Console::FieldRef Console::resolveField(std::string_view ref) {
  const auto path = parseFieldPath(ref);
  if (!path) fail(2, "\"" + std::string(ref) + "\" is not Type.field or Type.field[i]");
  const ComponentType* type = componentRegistry().find(path->type);
  if (!type) fail(2, "unknown component type \"" + std::string(path->type) + "\"");
  const FieldAccess* field = type->fields().field(path->field);
  if (!field) fail(2, type->name() + " has no field \"" + std::string(path->field) + "\"");
  if (path->index >= 0 && !field->isArray())
    fail(2, type->name() + "." + field->name() + " is not an array");
  Component* c = activeComponent(*type);
  return {c, field, path->index};
}

// Never returns null: having no scene and having no such component both end in fail.
Component* Console::activeComponent(const ComponentType& type) {
  Scene* scene = game_.runtime().scene();
  Component* c = scene ? scene->find(type) : nullptr;
  if (!c)
    fail(2, "no active " + type.name() + " in scene \"" + (scene ? scene->name() : "") + "\"");
  return c;
}

SceneObject* Console::resolveObject(std::string_view ref) {
  Scene* scene = game_.runtime().scene();
  // A reference is read as Type.field only if Type is registered; otherwise it is an object path,
  // so a path with a dot in it can still be found. A registered type before the first dot takes
  // precedence, and a mistake in its field is then an error, not a second try as a path.
  if (const auto path = parseFieldPath(ref); path && componentRegistry().find(path->type)) {
    const FieldRef f = resolveField(ref);
    const auto value = f.field->format(*f.component, f.index);
    if (!value) fail(2, std::string(ref) + ": index out of range");
    if (*value == "none") fail(2, std::string(ref) + " holds no object");
    // scene cannot be null here, as resolveField has found a component in it. The formatted value
    // serves as the path to look up, so a field of another kind is turned down when no object
    // answers to its text.
    SceneObject* o = scene->findObject(*value);
    if (!o) fail(2, std::string(ref) + " does not hold an object");
    return o;
  }
  SceneObject* o = scene ? scene->findObject(ref) : nullptr;
  if (!o) fail(2, "no object at \"" + std::string(ref) + "\"");
  return o;
}

void Console::call(const Args& args) {
  if (args.empty() || args.size() > 2) fail(2, "usage: call Type.method [INT]");
  const size_t dot = args[0].find('.');
  if (dot == std::string_view::npos) fail(2, "\"" + std::string(args[0]) + "\" is not Type.method");
  const std::string_view typeName = args[0].substr(0, dot), method = args[0].substr(dot + 1);
  const ComponentType* type = componentRegistry().find(typeName);
  if (!type) fail(2, "unknown component type \"" + std::string(typeName) + "\"");
  const HandlerAccess* handler = type->fields().handler(method);
  if (!handler) fail(2, type->name() + " has no handler \"" + std::string(method) + "\"");
  int32_t arg = 0;
  // Both sides are true or false: a handler that takes an integer needs exactly two words and one
  // that takes none exactly one, so an argument is never dropped unnoticed.
  if (handler->takesInt() != (args.size() == 2)) {
    fail(2, type->name() + "." + handler->name() +
                (handler->takesInt() ? " takes one integer" : " takes no argument"));
  }
  if (args.size() == 2 && !parseNumber(args[1], arg))
    fail(2, "\"" + std::string(args[1]) + "\" is not a 32-bit integer");
  // Like a tap, a call between a load and the first frame meets a started scene.
  game_.runtime().startScene();
  // The component is looked up only now, so the handler runs on one that is active after the scene
  // has started.
  handler->invoke(*activeComponent(*type), arg);
}

void Console::get(const Args& args) {
  need(args, 1, "get Type.field[i]");
  const FieldRef f = resolveField(args[0]);
  const auto value = f.field->format(*f.component, f.index);
  if (!value) fail(2, std::string(args[0]) + ": index out of range");
  print(*value);
}

void Console::set(const Args& args) {
  if (args.size() < 2) fail(2, "usage: set Type.field[i] VALUE");
  const FieldRef f = resolveField(args[0]);
  if (f.field->isArray() && f.index < 0)
    fail(2, "set one element of an array: " + std::string(args[0]) + "[i]");
  // The value is the rest of the line, so strings and vectors may hold blanks.
  const std::string_view value(
      args[1].data(),
      static_cast<size_t>(currentLine_.data() + currentLine_.size() - args[1].data()));
  // scene() is not null, since resolveField found a component in it. The length of value holds
  // only because args and currentLine_ view the same text: "set A.b 1, 2, 3" passes "1, 2, 3"
  // whole.
  if (!f.field->parse(*f.component, f.index, value, *game_.runtime().scene())) {
    fail(2, "\"" + std::string(value) + "\" is not a value for " + std::string(args[0]));
  }
}

void Console::active(const Args& args) {
  need(args, 1, "active REF");
  print(resolveObject(args[0])->activeSelf() ? "true" : "false");
}

void Console::flag(const Args& args) {
  need(args, 2, "flag REF NAME");
  SceneObject* o = resolveObject(args[0]);
  auto* animator = o->getComponent<AnimatorComponent>();
  if (!animator) fail(2, o->path() + " has no Animator");
  print(animator->getBool(args[1]) ? "true" : "false");
}

void Console::state(const Args& args) {
  need(args, 1, "state REF");
  SceneObject* o = resolveObject(args[0]);
  auto* animator = o->getComponent<AnimatorComponent>();
  if (!animator) fail(2, o->path() + " has no Animator");
  print(std::string(animator->currentState()));
}

void Console::enabled(const Args& args) {
  need(args, 2, "enabled REF Type");
  SceneObject* o = resolveObject(args[0]);
  const ComponentType* type = componentRegistry().find(args[1]);
  if (!type) fail(2, "unknown component type \"" + std::string(args[1]) + "\"");
  Component* c = o->getComponent(*type);
  if (!c) fail(2, o->path() + " has no " + type->name());
  print(c->enabled() ? "true" : "false");
}

void Console::joystick(const Args& args) {
  need(args, 2, "joystick H V");
  float h = 0, v = 0;
  if (!parseNumber(args[0], h) || !parseNumber(args[1], v))
    fail(2, "joystick axes are numbers from -1 to 1");
  // h and v are copied into the closure, which runs after this handler has returned.
  game_.queueInput([h, v](InputState& input) { input.setJoystick({h, v}); });
}

glm::vec2 Console::windowPoint(std::string_view x, std::string_view y, std::string_view usage) {
  glm::vec2 at{0.0f};
  if (!parseNumber(x, at.x) || !parseNumber(y, at.y) || !std::isfinite(at.x) ||
      !std::isfinite(at.y)) {
    fail(2, std::string(usage) + " takes window pixels from the top left, such as " +
                std::string(usage) + " 960 540");
  }
  return at;
}

void Console::tap(const Args& args) {
  need(args, 2, "tap X Y");
  const glm::vec2 at = windowPoint(args[0], args[1], "tap");
  // Both edges go into one queued step, so no frame can fall between them; a press held over
  // several frames takes separate mouse lines.
  game_.queueInput([at](InputState& input) {
    input.pointerDown(kMousePointer, at);
    input.pointerUp(kMousePointer, at);
  });
}

void Console::mouse(const Args& args) {
  need(args, 3, "mouse down|move|up X Y");
  const std::string_view what = args[0];
  // The word is checked in full first, so its first letter alone tells the three apart below.
  if (what != "down" && what != "move" && what != "up") fail(2, "usage: mouse down|move|up X Y");
  const glm::vec2 at = windowPoint(args[1], args[2], "mouse " + std::string(what));
  // The line's text is gone by the frame that applies it.
  const char edge = what[0];
  game_.queueInput([at, edge](InputState& input) {
    if (edge == 'd') {
      input.pointerDown(kMousePointer, at);
    } else if (edge == 'u') {
      input.pointerUp(kMousePointer, at);
    } else {
      input.pointerMove(kMousePointer, at);
    }
  });
}

void Console::key(const Args& args) {
  need(args, 2, "key NAME down|up");
  const auto k = keyFromName(args[0]);
  if (!k) {
    std::string names;
    for (const KeyName& entry : kKeyNames)
      names += (names.empty() ? "" : ", ") + std::string(entry.name);
    fail(2, "unknown key \"" + std::string(args[0]) + "\" (" + names + ")");
  }
  if (args[1] != "down" && args[1] != "up") fail(2, "usage: key NAME down|up");
  const bool down = args[1] == "down";
  // The arrows steer as they do at the keyboard.
  const auto stick = stickKeyOf(*k);
  // Done before the closure is built: the capture reads axes() at once, so the event carries the
  // stick with this key counted, and later key lines do not alter it.
  if (stick) steering_.setKey(*stick, down);
  game_.queueInput(
      [k = *k, down, steer = stick.has_value(), axes = steering_.axes()](InputState& input) {
        down ? input.keyDown(k) : input.keyUp(k);
        if (steer) input.setJoystick(axes);
      });
}

void Console::ads(const Args& args) {
  need(args, 2, "ads FORMAT ready|nofill|displayfail|close|loads|showing");
  const auto format = adFormatNamed(args[0]);
  if (!format)
    fail(2, "unknown ad format \"" + std::string(args[0]) +
                "\" (interstitial, rewarded, banner, mrec)");
  // loads and showing are queries that print; the remaining words script the network and print
  // nothing.
  if (args[1] == "loads") {
    print(std::to_string(game_.adNetwork().loadsRequested(*format)));
    return;
  }
  if (args[1] == "showing") {
    print(game_.adNetwork().formatShowing(*format) ? "true" : "false");
    return;
  }
  const auto state = scriptStateNamed(args[1]);
  if (!state)
    fail(2, "unknown ad state \"" + std::string(args[1]) +
                "\" (ready, nofill, displayfail, close, loads, showing)");
  game_.adNetwork().script(*format, *state);
}

void Console::capture(const Args& args) {
  need(args, 1, "capture PATH");
  if (auto error = game_.captureFrame(std::filesystem::path(std::string(args[0])))) {
    fail(2, *error);
  }
}

void Console::focus(const Args& args) {
  need(args, 1, "focus lost|gained");
  if (args[0] == "lost") {
    game_.wentAway();
  } else if (args[0] == "gained") {
    game_.cameBack();
  } else {
    fail(2, "usage: focus lost|gained");
  }
}

void Console::keyFocus(const Args& args) {
  need(args, 0, "keyfocus");
  const Button* focused = game_.keyboardFocus();
  print(focused ? focused->object().path() : "none");
}

void Console::position(const Args& args) {
  need(args, 1, "position REF | position tag:TAG");
  print(FieldCodec<glm::vec3>::format(objectOrTagged(args[0])->transform().position()));
}

SceneObject* Console::objectOrTagged(std::string_view ref) {
  // rfind from position 0 can match only at the start, which makes it a prefix test; "tag:Player"
  // leaves "Player" after its first 4 characters.
  if (ref.rfind("tag:", 0) != 0) return resolveObject(ref);
  SceneObject* o = game_.runtime().scene()->findWithTag(Name(ref.substr(4)));
  if (!o) fail(2, "no active object tagged \"" + std::string(ref.substr(4)) + "\"");
  return o;
}

void Console::phone(const Args& args) {
  need(args, 0, "phone");
  print(std::string(game_.services().phone->lastRequest()));
}

template <class Widget>
Widget& Console::widget(std::string_view ref, std::string_view kind) {
  SceneObject* o = resolveObject(ref);
  auto* w = o->getComponent<Widget>();
  if (!w) fail(2, o->path() + " has no " + std::string(kind));
  return *w;
}

void Console::press(const Args& args) {
  need(args, 1, "press REF");
  // press, release and click reach the button itself at once, with no hit test and no wait for a
  // frame, unlike tap.
  Button& b = widget<Button>(args[0], "Button");
  game_.runtime().startScene();
  b.pointerDown();
}

void Console::release(const Args& args) {
  need(args, 1, "release REF");
  Button& b = widget<Button>(args[0], "Button");
  game_.runtime().startScene();
  // true lets go as a click, where KeyboardControls::cancel passes false to let go without one.
  b.pointerUp(true);
}

void Console::click(const Args& args) {
  need(args, 1, "click REF");
  Button& b = widget<Button>(args[0], "Button");
  game_.runtime().startScene();
  b.pointerDown();
  b.pointerUp(true);
}

void Console::text(const Args& args) {
  need(args, 1, "text REF");
  print(FieldCodec<std::string>::format(widget<Text>(args[0], "Text").text));
}

void Console::fill(const Args& args) {
  need(args, 1, "fill REF");
  print(FieldCodec<float>::format(widget<Image>(args[0], "Image").fillAmount()));
}
void Console::goTo(const Args& args) {
  need(args, 1, "goto REF | goto tag:TAG");
  Scene* scene = game_.runtime().scene();
  SceneObject* target = objectOrTagged(args[0]);
  if (!teleportToObject(*scene, *target)) fail(2, "no active object tagged \"Player\" to move");
}

void Console::expect(const Args&) {
  // For "expect get A.b == 3" sep is 14, so the 8 characters after "expect", trimmed, are the
  // query "get A.b", and the text from 18 on is the value "3". The first " == " splits, so the
  // value may contain another but the query may not.
  const size_t sep = currentLine_.find(" == ");
  if (sep == std::string_view::npos) fail(2, "usage: expect QUERY == VALUE");
  const std::string_view q = trim(currentLine_.substr(std::string_view("expect").size(), sep - 6));
  const std::string_view wanted = currentLine_.substr(sep + 4);
  if (q.empty()) fail(2, "usage: expect QUERY == VALUE");
  const std::string saved(currentLine_);
  // The inner command must see its own text as currentLine_: set measures its value to the end of
  // that view and would otherwise take in the " == VALUE" part too.
  currentLine_ = q;
  const std::string got = query(q);
  currentLine_ = saved;
  // Compared as text, not as numbers: "1" does not match "1.0", and a second blank after "=="
  // counts as part of the value.
  if (got != wanted)
    fail(1, "expected " + std::string(q) + " == " + std::string(wanted) + ", got " + got);
}

}  // namespace qv
