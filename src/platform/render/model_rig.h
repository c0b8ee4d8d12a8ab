#pragma once

#include <span>
#include <string_view>

#include "platform/render/model.h"

namespace qv {

// The joint names each rig's poses know, and the ones a model of that rig must have.
JointRole roleForName(Rig rig, std::string_view jointName);
std::string_view roleName(JointRole role);
std::string_view rigName(Rig rig);
std::span<const JointRole> requiredRoles(Rig rig);

// Fills the bounds and the measures the poses use, from the joints at rest.
void measureModel(ModelDef& model);

}  // namespace qv
