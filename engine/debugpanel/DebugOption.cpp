/*
 * Builds the panel's buttons and values and guards every use of them. The two factories reject
 * missing functions before they create an option, so Invoke and Read check only the kind before
 * they call. Write tests kind, setter, type and enumeration member in turn and reaches the setter
 * only when all of them pass. FormatValue turns a value into the text for display.
 */
#include "engine/debugpanel/DebugOption.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine::debugpanel {

namespace {

// Compares the variant's alternative without converting: an int 1 is refused for a Float or a Bool
// option.
bool Holds(ValueType type, const OptionValue& value) {
    switch (type) {
        case ValueType::Bool:
            return std::holds_alternative<bool>(value);
        case ValueType::Int:
        case ValueType::Enumeration:
            return std::holds_alternative<int>(value);
        case ValueType::Float:
            return std::holds_alternative<float>(value);
        case ValueType::String:
            return std::holds_alternative<std::string>(value);
    }
    return false;
}

}  // namespace

std::shared_ptr<DebugOption> DebugOption::Button(std::string name, std::string category, int sortPriority,
                                                 Callback callback) {
    if (!callback) throw std::invalid_argument("A debug button needs a callback");
    // The constructor is private and out of reach for std::make_shared, hence the plain new.
    std::shared_ptr<DebugOption> option(new DebugOption());
    option->_name = std::move(name);
    option->_category = std::move(category);
    option->_sortPriority = sortPriority;
    option->_kind = OptionKind::Button;
    option->_callback = std::move(callback);
    return option;
}

// The getter has to return the alternative that belongs to type, because the panel's editors
// unpack the value with std::get for that type.
std::shared_ptr<DebugOption> DebugOption::Value(std::string name, std::string category, int sortPriority,
                                                ValueType type, Getter getter, Setter setter,
                                                std::vector<EnumMember> members) {
    if (!getter) throw std::invalid_argument("A debug value needs a getter");
    if (type == ValueType::Enumeration && members.empty())
        throw std::invalid_argument("A debug enumeration needs its members");
    std::shared_ptr<DebugOption> option(new DebugOption());
    option->_name = std::move(name);
    option->_category = std::move(category);
    option->_sortPriority = sortPriority;
    option->_kind = OptionKind::Value;
    option->_type = type;
    option->_getter = std::move(getter);
    option->_setter = std::move(setter);
    option->_members = std::move(members);
    return option;
}

void DebugOption::Invoke() const {
    if (_kind != OptionKind::Button) throw std::logic_error("The debug option " + _name + " is not a button");
    _callback();
}

OptionValue DebugOption::Read() const {
    if (_kind != OptionKind::Value) throw std::logic_error("The debug option " + _name + " is not a value");
    return _getter();
}

bool DebugOption::Write(const OptionValue& value) const {
    if (_kind != OptionKind::Value || !_setter || !Holds(_type, value)) return false;
    // Holds has only shown that the value is an int. With members 0 and 2, a 1 is refused here,
    // before the setter that Property wraps would cast it to the enumeration.
    if (_type == ValueType::Enumeration) {
        const int number = std::get<int>(value);
        if (std::none_of(_members.begin(), _members.end(),
                         [number](const EnumMember& member) { return member.Value == number; }))
            return false;
    }
    _setter(value);
    return true;
}

std::string FormatValue(const DebugOption& option, const OptionValue& value) {
    if (option.Type() == ValueType::Enumeration && std::holds_alternative<int>(value)) {
        for (const EnumMember& member : option.Members())
            if (member.Value == std::get<int>(value)) return member.Name;
    }
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    if (const float* real = std::get_if<float>(&value)) {
        // Six significant digits without trailing zeros: 0.1f gives 0.1, and 1234567.0f gives
        // 1.23457e+06.
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(*real));
        return text;
    }
    // The string is the only alternative left here.
    return std::get<std::string>(value);
}

}  // namespace engine::debugpanel
