#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input/sdl_input.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation in this test program is counted, so a frame of input handling can be shown to
// allocate nothing.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace qv {
namespace {

TEST(SteadyFrame, InputHandlingAllocatesNothing) {
  SdlInput sdl(1280, 720);
  InputState input;
  KeyboardJoystick stick;
  SDL_Event events[6]{};
  events[0].type = SDL_KEYDOWN;
  events[0].key.keysym.sym = SDLK_w;
  events[1].type = SDL_KEYDOWN;
  events[1].key.keysym.sym = SDLK_SPACE;
  events[2].type = SDL_FINGERDOWN;
  events[2].tfinger.fingerId = 3;
  events[3].type = SDL_FINGERMOTION;
  events[3].tfinger.fingerId = 3;
  events[3].tfinger.x = 0.2f;
  events[4].type = SDL_FINGERUP;
  events[4].tfinger.fingerId = 3;
  events[5].type = SDL_KEYUP;
  events[5].key.keysym.sym = SDLK_SPACE;

  const long before = allocations.load();
  ASSERT_GT(before, 0) << "the counter must see the test framework's own allocations";
  for (int frame = 0; frame < 100; ++frame) {
    input.beginFrame();
    for (const SDL_Event& event : events) sdl.handle(event, input, stick);
    stick.drag({10.0f * static_cast<float>(frame), 5.0f}, 90.0f);
    input.setJoystick(stick.axes());
    stick.endDrag();
  }
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_TRUE(input.pressed(Key::Jump) && input.released(Key::Jump)) << "the events were handled";
}

}  // namespace
}  // namespace qv
