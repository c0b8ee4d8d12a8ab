/*
 * Checks the lookup between key names and Key values, first with exact and near-miss names, then
 * with a round trip through kKeyNames.
 */
#include "platform/input/keys.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(KeyNames, ConsoleNamesAreExact) {
  struct Case {
    std::string_view name;
    std::optional<Key> key;
  };
  // Matching respects case and trims nothing. The explicit length 2 keeps the NUL inside the view,
  // making it a different name from "T".
  const Case cases[] = {{"back", Key::Back}, {"T", Key::T}, {"Jump", Key::Jump},
                        {"Back", {}},        {"t", {}},     {"jump", {}},
                        {"JUMP", {}},        {"", {}},      {"back ", {}},
                        {"Escape", {}},      {"Space", {}}, {std::string_view("T\0", 2), {}}};
  for (const Case& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << "'" << c.name << "'";
  for (const KeyName& entry : kKeyNames) EXPECT_EQ(keyFromName(keyName(entry.key)), entry.key);
}

}  // namespace
}  // namespace qv
