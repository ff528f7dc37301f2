/*
 * Builds the pointer by recursing up to the root, which gives an empty string, then appending
 * segments.
 */
#include "engine/scene/JsonPath.h"

namespace engine::scene::detail {

std::string JsonPath::ToString() const {
    if (!_parent) return {};
    std::string text = _parent->ToString();
    text += '/';
    if (_isIndex) {
        text += std::to_string(_index);
        return text;
    }
    // The key "a/b~c" becomes "a~1b~0c".
    for (char c : _key) {
        if (c == '~') {
            text += "~0";
        } else if (c == '/') {
            text += "~1";
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace engine::scene::detail
