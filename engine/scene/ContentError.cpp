/*
 * Joins file, pointer and problem into the what() text, skipping an empty pointer; the base class
 * is initialised first, before the strings are moved into the members.
 */
#include "engine/scene/ContentError.h"

namespace engine::scene {

namespace {

std::string Compose(const std::string& file, const std::string& pointer, const std::string& problem) {
    return pointer.empty() ? file + ": " + problem : file + ": " + pointer + ": " + problem;
}

}  // namespace

ContentError::ContentError(std::string file, std::string pointer, std::string problem)
    : std::runtime_error(Compose(file, pointer, problem)),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _problem(std::move(problem)) {}

}  // namespace engine::scene
