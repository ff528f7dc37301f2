#pragma once

#include <stdexcept>
#include <string>

namespace engine::scene {

// Bad content: the file (relative to the content folder), where in it (a JSON pointer such as
// /objects/2/components/0/fields/_speed; empty for the file as a whole) and what is wrong.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string pointer, std::string problem);

    const std::string& File() const noexcept { return _file; }
    const std::string& Pointer() const noexcept { return _pointer; }
    const std::string& Problem() const noexcept { return _problem; }

  private:
    std::string _file;
    std::string _pointer;
    std::string _problem;
};

}  // namespace engine::scene
