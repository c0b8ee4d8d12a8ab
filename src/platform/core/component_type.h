#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/callbacks.h"
#include "platform/core/check.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace qv {

// Execution order: lower runs first, for creation, scene start and every callback. The level
// controller runs first so the active level group exists before others look for creatures.
namespace order {
constexpr int kLevelController = -100;
constexpr int kDefault = 0;
constexpr int kAnimation = 50;  // after gameplay has set this frame's flags
constexpr int kCamera = 100;
}  // namespace order

// One registered component class: its scene-file name, execution order, the callbacks it
// implements, and its field table. Families that share one C++ class (nineteen fighting
// animals) register one type each, with a pointer to their row of the family table.
class ComponentType {
 public:
  const std::string& name() const { return name_; }
  int order() const { return order_; }
  bool implements(Callback c) const { return (callbacks_ & bit(c)) != 0; }
  const FieldTable& fields() const { return fields_; }
  template <class Row>
  const Row& variant() const {
    QV_CHECK(variantType_ && *variantType_ == typeid(Row),
             "a family row is read as the type it was registered with");
    return *static_cast<const Row*>(variant_);
  }
  bool isA(const std::type_info& t) const { return *cppType_ == t; }
  std::unique_ptr<Component> create() const { return factory_(); }

 private:
  friend class ComponentRegistry;

  std::string name_;
  int order_ = 0;
  CallbackMask callbacks_ = 0;
  FieldTable fields_;
  const void* variant_ = nullptr;
  const std::type_info* variantType_ = nullptr;
  const std::type_info* cppType_ = nullptr;
  std::unique_ptr<Component> (*factory_)() = nullptr;
};

namespace detail {

template <class T, class M>
constexpr bool overrides(M T::*) {
  return !std::is_same_v<T, Component>;
}

template <class T>
CallbackMask callbacksOf() {
  CallbackMask m = 0;
#define QV_CALLBACK(method, flag) \
  if (overrides(&T::method)) m |= bit(Callback::flag);
  QV_CALLBACK(onCreate, Create)
  QV_CALLBACK(onStart, Start)
  QV_CALLBACK(onActivated, Activated)
  QV_CALLBACK(onDeactivated, Deactivated)
  QV_CALLBACK(onPhysicsStep, PhysicsStep)
  QV_CALLBACK(onUpdate, Update)
  QV_CALLBACK(onAfterUpdate, AfterUpdate)
  QV_CALLBACK(onTriggerEnter, TriggerEnter)
  QV_CALLBACK(onTriggerExit, TriggerExit)
  QV_CALLBACK(onCollisionEnter, CollisionEnter)
  QV_CALLBACK(onControllerHit, ControllerHit)
#undef QV_CALLBACK
  return m;
}

template <class T>
concept Describable = requires(FieldTableBuilder<T>& b) {
  T::describe(b);
};

}  // namespace detail

// Every component class the scenes may name. Each layer registers its classes once at start-up
// (registerPlatformComponents, registerGameComponents); scene files and the console find them here.
class ComponentRegistry {
 public:
  template <class T, class Row = std::nullptr_t>
  ComponentType& add(std::string name, int executionOrder = order::kDefault,
                     const Row* variant = nullptr) {
    auto type = std::make_unique<ComponentType>();
    type->name_ = std::move(name);
    type->order_ = executionOrder;
    type->callbacks_ = detail::callbacksOf<T>();
    type->variant_ = variant;
    type->variantType_ = variant ? &typeid(Row) : nullptr;
    type->cppType_ = &typeid(T);
    type->factory_ = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (detail::Describable<T>) {
      FieldTableBuilder<T> builder(type->fields_, type->variant_, type->variantType_);
      T::describe(builder);
    }
    types_.push_back(std::move(type));
    return *types_.back();
  }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(const std::type_info& cppType) const;
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
};

ComponentRegistry& componentRegistry();

}  // namespace qv
