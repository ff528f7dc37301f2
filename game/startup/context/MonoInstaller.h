#pragma once

#include "engine/di/Installer.h"
#include "engine/scene/Component.h"

namespace qf {

// An installer that is authored content: a component in a scene, or on the root of an installer
// asset (a template file that never wakes up). Contexts list them by reference.
class MonoInstaller : public engine::scene::Component, public engine::di::IInstaller {};

}  // namespace qf
