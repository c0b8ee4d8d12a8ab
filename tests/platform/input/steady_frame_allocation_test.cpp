/*
 * Runs a hundred frames of key, finger and drag input through SdlInput, InputState and
 * KeyboardJoystick, and checks with an allocation counter that the loop makes no heap allocation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/sdl_input.h"
#include "support/allocation_counter.h"

namespace qv {
namespace {

TEST(SteadyFrame, InputHandlingAllocatesNothing) {
  SdlInput sdl(1280, 720);
  InputState input;
  KeyboardJoystick stick;
  const test::AllocationCounter setup;
  // The vector's storage is the allocation that setup has to notice. It is made before the frames
  // counter starts, so it does not count against the loop.
  std::vector<SDL_Event> events(6);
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

  ASSERT_GT(setup.count(), 0u) << "the counter must see the events being set up";
  const test::AllocationCounter frames;
  // Finger 3 and Space go down and up again within each round, so every frame starts with them
  // released, while W stays down throughout.
  for (int frame = 0; frame < 100; ++frame) {
    input.beginFrame();
    for (const SDL_Event& event : events) sdl.handle(event, input, stick);
    stick.drag({10.0f * static_cast<float>(frame), 5.0f}, 90.0f);
    input.setJoystick(stick.axes());
    stick.endDrag();
  }
  EXPECT_EQ(frames.count(), 0u);
  // Space goes down and up after the last beginFrame(), so both edges of Jump are set in the same
  // frame.
  EXPECT_TRUE(input.pressed(Key::Jump) && input.released(Key::Jump)) << "the events were handled";
}

}  // namespace
}  // namespace qv
