#pragma once

#include <string>

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace qf {

// Keeps one copy of a persistent object: when created, if another active object already carries
// a component of exactly the referenced component's type, this object destroys itself at the
// end of the frame and the first copy stays. Without a reference it does nothing.
//
// Authored fields: "_componentObject" (the object of the referenced component) and
// "_componentType" (its type's content name), since a reference field names one component type.
class DestroyIfAlreadyExists : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<DestroyIfAlreadyExists>& fields);

    // Before the object wakes up (objects built in code).
    void SetComponent(engine::scene::Component* component);
    engine::scene::Component* ReferencedComponent() const;

  protected:
    void Awake() override;

  private:
    engine::scene::Handle<engine::scene::GameObject> _componentObject;
    std::string _componentType;
};

// Removes its object the moment it is created (editor-only helpers left in content).
class DestroyOnCreate : public engine::scene::Component {
  protected:
    void Awake() override;
};

}  // namespace qf
