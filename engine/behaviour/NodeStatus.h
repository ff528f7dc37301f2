#pragma once

namespace engine::behaviour {

// What one tick of a node reports. Running: not finished, tick it again.
enum class NodeStatus { Success, Failure, Running };

const char* ToString(NodeStatus status) noexcept;

}  // namespace engine::behaviour
