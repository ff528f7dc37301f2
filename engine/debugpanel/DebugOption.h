#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine::debugpanel {

enum class OptionKind { Button, Value };
enum class ValueType { Bool, Int, Float, String, Enumeration };

// What a value option holds; enumerations travel as their integer.
using OptionValue = std::variant<bool, int, float, std::string>;

// One member of an enumeration as the panel lists it.
struct EnumMember {
    int Value;
    std::string Name;
};

// The members of an enumeration the panel can show: specialise for each enumeration offered as a
// value option.
template <class T>
struct EnumMembers;

// One entry of the debug options panel: a button that runs a callback, or a value read through a
// getter and, unless it is read only, written through a setter.
class DebugOption {
  public:
    using Callback = std::function<void()>;
    using Getter = std::function<OptionValue()>;
    using Setter = std::function<void(const OptionValue&)>;

    static std::shared_ptr<DebugOption> Button(std::string name, std::string category, int sortPriority,
                                               Callback callback);
    // A null setter makes the value read only. Enumerations need their members.
    static std::shared_ptr<DebugOption> Value(std::string name, std::string category, int sortPriority,
                                              ValueType type, Getter getter, Setter setter,
                                              std::vector<EnumMember> members = {});

    // Typed front for bool, int, float, std::string and enumerations with EnumMembers.
    template <class T>
    static std::shared_ptr<DebugOption> Property(std::string name, std::string category, int sortPriority,
                                                 std::function<T()> getter, std::function<void(T)> setter);

    const std::string& Name() const noexcept { return _name; }
    const std::string& Category() const noexcept { return _category; }
    int SortPriority() const noexcept { return _sortPriority; }
    OptionKind Kind() const noexcept { return _kind; }
    ValueType Type() const noexcept { return _type; }
    bool IsReadOnly() const noexcept { return _kind == OptionKind::Value && !_setter; }
    const std::vector<EnumMember>& Members() const noexcept { return _members; }

    // Buttons only.
    void Invoke() const;
    // Values only.
    OptionValue Read() const;
    // Values only; false for a read-only value or a value of another type (an enumeration takes an
    // int naming one of its members).
    bool Write(const OptionValue& value) const;

  private:
    DebugOption() = default;

    std::string _name;
    std::string _category;
    int _sortPriority = 0;
    OptionKind _kind = OptionKind::Button;
    ValueType _type = ValueType::Bool;
    Callback _callback;
    Getter _getter;
    Setter _setter;
    std::vector<EnumMember> _members;
};

// The text a value shows in the panel; an enumeration's member name, or its number when it names
// none.
std::string FormatValue(const DebugOption& option, const OptionValue& value);

template <class T>
std::shared_ptr<DebugOption> DebugOption::Property(std::string name, std::string category, int sortPriority,
                                                   std::function<T()> getter, std::function<void(T)> setter) {
    Setter write;
    if constexpr (std::is_enum_v<T>) {
        if (setter)
            write = [setter](const OptionValue& value) { setter(static_cast<T>(std::get<int>(value))); };
        return Value(
            std::move(name), std::move(category), sortPriority, ValueType::Enumeration,
            [getter] { return OptionValue(static_cast<int>(getter())); }, std::move(write),
            EnumMembers<T>::Get());
    } else {
        constexpr ValueType type = std::is_same_v<T, bool>    ? ValueType::Bool
                                   : std::is_same_v<T, int>   ? ValueType::Int
                                   : std::is_same_v<T, float> ? ValueType::Float
                                                              : ValueType::String;
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                          std::is_same_v<T, std::string>,
                      "Debug options hold bool, int, float, std::string or an enumeration");
        if (setter) write = [setter](const OptionValue& value) { setter(std::get<T>(value)); };
        return Value(
            std::move(name), std::move(category), sortPriority, type,
            [getter] { return OptionValue(getter()); }, std::move(write));
    }
}

}  // namespace engine::debugpanel
