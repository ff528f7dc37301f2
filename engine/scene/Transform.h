#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"

namespace engine::scene {

class GameObject;
class SceneManager;

enum class Space { Self, World };

// Euler angles in degrees as the content files and the inspector-minded write them: a rotation
// about z, then x, then y (the usual game-engine order; +z is forward, +y up).
glm::quat EulerDegrees(const glm::vec3& degrees);

// Position, rotation and scale of one object relative to its parent, and its place in the
// hierarchy. A transform owns its children: destroying an object destroys what hangs below it.
// Scale is applied per axis; rotated, non-uniformly scaled parents shear like anywhere else, and
// the world scale read back is then an approximation.
class Transform {
  public:
    explicit Transform(GameObject& gameObject) : _gameObject(gameObject) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const noexcept { return _gameObject; }
    // The liveness of its object: a Handle<Transform> reads as null with it.
    const std::shared_ptr<detail::Liveness>& Liveness() const noexcept;

    const glm::vec3& LocalPosition() const noexcept { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position) noexcept {
        _localPosition = position;
        MarkWorldDirty();
    }
    const glm::quat& LocalRotation() const noexcept { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation) noexcept {
        _localRotation = glm::normalize(rotation);
        MarkWorldDirty();
    }
    const glm::vec3& LocalScale() const noexcept { return _localScale; }
    void SetLocalScale(const glm::vec3& scale) noexcept {
        _localScale = scale;
        MarkWorldDirty();
    }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 LossyScale() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns +z towards the point.
    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = {0, 1, 0});

    Transform* Parent() const noexcept { return _parent; }
    Transform& Root() noexcept;
    // Null parent: a root of the scene the object is in. Keeping the world position, rotation
    // and scale is the default. Throws std::invalid_argument for a parent below this transform
    // or a parent on the other side of the template/scene divide.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const noexcept;

    std::size_t ChildCount() const noexcept { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    // A child by name, or a path of names separated by '/'; null when there is none.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

  private:
    friend class SceneManager;
    friend class GameObject;

    std::vector<std::unique_ptr<GameObject>>* Siblings() const;
    // The world matrix is kept until this transform or one above it changes. A dirty transform
    // has only dirty ones below it, so marking stops where the subtree already is.
    void MarkWorldDirty() noexcept;

    GameObject& _gameObject;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _worldDirty = true;
};

}  // namespace engine::scene
