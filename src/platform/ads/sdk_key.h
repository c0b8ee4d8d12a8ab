#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::size_t kSdkKeyLength = 86;

// What is wrong with an SDK key, or nothing if it has the right shape: 86 characters, each a
// letter, a digit, '-' or '_'. The message never quotes the key, since it is a credential.
std::optional<std::string> sdkKeyProblem(std::string_view key);

}  // namespace qv
