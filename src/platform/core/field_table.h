#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/check.h"
#include "platform/core/field_codec.h"

namespace qv {

class Component;

// One public field of a component class, under its designer-facing name: scene files and the
// console both read and write fields only through this.
class FieldAccess {
 public:
  FieldAccess(std::string name, std::string meaning)
      : name_(std::move(name)), meaning_(std::move(meaning)) {}
  virtual ~FieldAccess() = default;

  const std::string& name() const { return name_; }
  const std::string& meaning() const { return meaning_; }

  virtual bool isArray() const = 0;
  virtual int size(const Component& c) const = 0;  // elements of an array, else 1
  // Throws FieldError for bad content.
  virtual void load(Component& c, const nlohmann::json& value,
                    const ObjectResolver& objects) const = 0;
  // index -1: the whole value (arrays as "[a, b]"); else one element. Empty if out of range.
  virtual std::optional<std::string> format(const Component& c, int index) const = 0;
  virtual bool parse(Component& c, int index, std::string_view text,
                     const ObjectResolver& objects) const = 0;

 private:
  std::string name_;
  std::string meaning_;
};

// A handler a control, a timer or the console may call by name: no argument, or one integer.
class HandlerAccess {
 public:
  HandlerAccess(std::string name, bool takesInt) : name_(std::move(name)), takesInt_(takesInt) {}
  virtual ~HandlerAccess() = default;
  const std::string& name() const { return name_; }
  bool takesInt() const { return takesInt_; }
  virtual void invoke(Component& c, int32_t arg) const = 0;

 private:
  std::string name_;
  bool takesInt_;
};

class FieldTable {
 public:
  const FieldAccess* field(std::string_view name) const;
  const HandlerAccess* handler(std::string_view name) const;
  const std::vector<std::unique_ptr<FieldAccess>>& fields() const { return fields_; }

  void add(std::unique_ptr<FieldAccess> f) { fields_.push_back(std::move(f)); }
  void add(std::unique_ptr<HandlerAccess> h) { handlers_.push_back(std::move(h)); }

 private:
  std::vector<std::unique_ptr<FieldAccess>> fields_;
  std::vector<std::unique_ptr<HandlerAccess>> handlers_;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

template <class C, class T>
class MemberField final : public FieldAccess {
 public:
  MemberField(std::string name, std::string meaning, T C::*member)
      : FieldAccess(std::move(name), std::move(meaning)), member_(member) {}

  bool isArray() const override { return IsVector<T>::value; }

  int size(const Component& c) const override {
    if constexpr (IsVector<T>::value) {
      return static_cast<int>(get(c).size());
    } else {
      return 1;
    }
  }

  void load(Component& c, const nlohmann::json& value,
            const ObjectResolver& objects) const override {
    T& out = get(c);
    if constexpr (IsVector<T>::value) {
      using E = typename IsVector<T>::Element;
      if (!value.is_array()) throwFieldError("expected an array");
      out.clear();
      out.resize(value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        try {
          FieldCodec<E>::load(out[i], value[i], objects);
        } catch (FieldError& e) {
          e.where = "/" + std::to_string(i) + e.where;
          throw;
        }
      }
    } else {
      FieldCodec<T>::load(out, value, objects);
    }
  }

  std::optional<std::string> format(const Component& c, int index) const override {
    const T& v = get(c);
    if constexpr (IsVector<T>::value) {
      using E = typename IsVector<T>::Element;
      if (index >= 0) {
        if (index >= static_cast<int>(v.size())) return std::nullopt;
        return FieldCodec<E>::format(v[index]);
      }
      std::string s = "[";
      for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ", ";
        s += FieldCodec<E>::format(v[i]);
      }
      return s + "]";
    } else {
      if (index > 0) return std::nullopt;
      return FieldCodec<T>::format(v);
    }
  }

  bool parse(Component& c, int index, std::string_view text,
             const ObjectResolver& objects) const override {
    T& v = get(c);
    if constexpr (IsVector<T>::value) {
      using E = typename IsVector<T>::Element;
      if (index < 0 || index >= static_cast<int>(v.size())) return false;
      return FieldCodec<E>::parse(v[index], text, objects);
    } else {
      if (index > 0) return false;
      return FieldCodec<T>::parse(v, text, objects);
    }
  }

 private:
  T& get(Component& c) const { return static_cast<C&>(c).*member_; }
  const T& get(const Component& c) const { return static_cast<const C&>(c).*member_; }

  T C::*member_;
};

// One element of a fixed array member, as a field of its own: numbered families (`isRunFast`,
// `isRunFast1`, ... `isRunFast5`) are one array in code and one named field per element in scene
// files and on the console.
template <class C, class E, size_t N>
class ElementField final : public FieldAccess {
 public:
  ElementField(std::string name, std::string meaning, std::array<E, N> C::*member, size_t index)
      : FieldAccess(std::move(name), std::move(meaning)), member_(member), index_(index) {}

  bool isArray() const override { return false; }
  int size(const Component&) const override { return 1; }
  void load(Component& c, const nlohmann::json& value,
            const ObjectResolver& objects) const override {
    FieldCodec<E>::load(get(c), value, objects);
  }
  std::optional<std::string> format(const Component& c, int index) const override {
    if (index > 0) return std::nullopt;
    return FieldCodec<E>::format((static_cast<const C&>(c).*member_)[index_]);
  }
  bool parse(Component& c, int index, std::string_view text,
             const ObjectResolver& objects) const override {
    if (index > 0) return false;
    return FieldCodec<E>::parse(get(c), text, objects);
  }

 private:
  E& get(Component& c) const { return (static_cast<C&>(c).*member_)[index_]; }

  std::array<E, N> C::*member_;
  size_t index_;
};

template <class C>
class MemberHandler final : public HandlerAccess {
 public:
  MemberHandler(std::string name, void (C::*m0)())
      : HandlerAccess(std::move(name), false), m0_(m0) {}
  MemberHandler(std::string name, void (C::*m1)(int32_t))
      : HandlerAccess(std::move(name), true), m1_(m1) {}
  void invoke(Component& c, int32_t arg) const override {
    C& self = static_cast<C&>(c);
    if (m1_) {
      (self.*m1_)(arg);
    } else {
      (self.*m0_)();
    }
  }

 private:
  void (C::*m0_)() = nullptr;
  void (C::*m1_)(int32_t) = nullptr;
};

}  // namespace detail

// What a component class's static `describe` receives: it lists its fields and handlers once.
template <class C>
class FieldTableBuilder {
 public:
  FieldTableBuilder(FieldTable& table, const void* variant, const std::type_info* variantType)
      : table_(table), variant_(variant), variantType_(variantType) {}

  // A member may be declared in a base class of C: a narrow view of a component that other
  // folders see (the level controller's, the player's) keeps its fields in the class's table.
  template <class T, class Owner>
  requires std::is_base_of_v<Owner, C> FieldTableBuilder& field(std::string name, T Owner::*member,
                                                                std::string meaning = {}) {
    table_.add(std::make_unique<detail::MemberField<C, T>>(std::move(name), std::move(meaning),
                                                           static_cast<T C::*>(member)));
    return *this;
  }
  // Element `index` of a fixed array member under its own name.
  template <class E, size_t N, class Owner>
  requires std::is_base_of_v<Owner, C> FieldTableBuilder& element(std::string name,
                                                                  std::array<E, N> Owner::*member,
                                                                  size_t index,
                                                                  std::string meaning = {}) {
    QV_CHECK(index < N, "a named element lies inside its array");
    table_.add(std::make_unique<detail::ElementField<C, E, N>>(
        std::move(name), std::move(meaning), static_cast<std::array<E, N> C::*>(member), index));
    return *this;
  }
  // Every element of a numbered family: `first` names element 0, `first` followed by k names
  // element k (`isRunFast`, `isRunFast1`, ...), or, with `firstNumber` 1, `first` followed by
  // k + 1 (`isPause1`, `isPause2`, ...).
  template <class E, size_t N, class Owner>
  requires std::is_base_of_v<Owner, C> FieldTableBuilder& family(std::string_view first,
                                                                 std::array<E, N> Owner::*member,
                                                                 std::string meaning = {},
                                                                 int firstNumber = 0) {
    for (size_t k = 0; k < N; ++k) {
      const int number = static_cast<int>(k) + firstNumber;
      std::string name(first);
      if (number > 0) name += std::to_string(number);
      element(std::move(name), member, k, meaning);
    }
    return *this;
  }
  FieldTableBuilder& handler(std::string name, void (C::*method)()) {
    table_.add(std::make_unique<detail::MemberHandler<C>>(std::move(name), method));
    return *this;
  }
  FieldTableBuilder& handler(std::string name, void (C::*method)(int32_t)) {
    table_.add(std::make_unique<detail::MemberHandler<C>>(std::move(name), method));
    return *this;
  }
  // The table row of a family member registered with one, for classes shared by a family.
  template <class Row>
  const Row& variant() const {
    QV_CHECK(variantType_ && *variantType_ == typeid(Row),
             "a family row is read as the type it was registered with");
    return *static_cast<const Row*>(variant_);
  }

 private:
  FieldTable& table_;
  const void* variant_;
  const std::type_info* variantType_;
};

}  // namespace qv
