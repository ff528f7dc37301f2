#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::scene::detail {

// Where the reader is inside a content file, as a chain of segments on the stack. It becomes a
// JSON pointer string (RFC 6901) only when something goes wrong, so reading a large file does not
// pay for one string per value. A path must not outlive its parent or the key it names.
class JsonPath {
  public:
    JsonPath() = default;
    JsonPath(const JsonPath& parent, std::string_view key) : _parent(&parent), _key(key) {}
    JsonPath(const JsonPath& parent, std::size_t index) : _parent(&parent), _index(index), _isIndex(true) {}

    // "" for the document, else "/objects/2/components/0/fields/_speed".
    std::string ToString() const;

  private:
    const JsonPath* _parent = nullptr;
    std::string_view _key;
    std::size_t _index = 0;
    bool _isIndex = false;
};

}  // namespace engine::scene::detail
