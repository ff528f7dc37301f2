#pragma once

#include <memory>

namespace qf {

// A process-wide instance created on first use. The root container binds this very
// instance, so code that runs before the container exists and code that gets it injected
// talk to the same object.
//
// The instance is deliberately never destroyed: static destructors of other objects may
// still log during shutdown. Derive as `class Logger : public SingletonBase<Logger>`; a
// private constructor needs `friend class SingletonBase<Logger>`.
template <class T>
class SingletonBase {
  public:
    static const std::shared_ptr<T>& Instance() {
        static const auto* instance = new std::shared_ptr<T>(new T());
        return *instance;
    }

  protected:
    SingletonBase() = default;
    ~SingletonBase() = default;
};

}  // namespace qf
