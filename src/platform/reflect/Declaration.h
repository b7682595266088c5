/*
 * Turns member pointers and functions into the type-erased closures of a TypeInfo, through which
 * components are read, set, compared, copied and called with Json values. typeInfo<T>() makes a
 * Declaration over an empty TypeInfo, adds what components have in common, then lets T::declare
 * append fields and operations in the order written. The closures capture only pointers, accessors
 * and defaults, never the Declaration, which is gone once the description is built. For a call,
 * score rates the arguments against the parameter types, and invoke fills in defaults, converts
 * and calls.
 */
#pragma once

#include "platform/reflect/Codec.h"
#include "platform/reflect/KindName.h"
#include "platform/reflect/Record.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace esc {

namespace detail {

// Takes a function pointer type apart into its result and its parameter types, the latter without
// references and const so that they can be stored and looked up as codecs. A noexcept function
// matches none of the forms below.
template <class Fn>
struct FunctionTraits;
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<std::decay_t<A>...>;
};

// Rates how well the arguments fit the parameters: the sum of the codecs' match values, or noMatch
// when one does not fit. Parameters with no argument add nothing, and arguments beyond the last
// parameter are not looked at.
template <class Args, std::size_t... I>
int scoreArgs(std::span<const Json> args, std::index_sequence<I...>) {
  int total = 0;
  bool fits = true;
  auto one = [&](std::size_t i, int match) {
    if (i >= args.size()) return;
    if (match == noMatch) fits = false;
    total += match;
  };
  (one(I, I < args.size() ? Codec<std::tuple_element_t<I, Args>>::match(args[I]) : 0), ...);
  (void)one;  // unused for operations without parameters
  return fits ? total : noMatch;
}

template <class Args, std::size_t... I>
std::vector<std::string> paramKinds(std::index_sequence<I...>) {
  return {kindName<std::tuple_element_t<I, Args>>()...};
}

// Converts the arguments (filled up with the declared defaults) and makes the call.
template <class Fn, class Self, std::size_t... I>
OpResult callWith(Fn fn, Self* self, std::span<const Json> args, ResolveContext& context, std::index_sequence<I...>) {
  using Traits = FunctionTraits<Fn>;
  using Args = typename Traits::Args;
  // One value per parameter, so that a reference parameter binds to storage that lasts for the
  // call.
  Args values{};
  Status converted;
  auto convert = [&](auto index, auto& value) {
    // The fold runs left to right, so the first failure is the one reported: a bad second argument
    // gives "argument 2: ..." and later ones are not read.
    if (!converted) return;
    if (Status status = Codec<std::decay_t<decltype(value)>>::read(args[index], value, context); !status) {
      converted = Error{"argument " + std::to_string(index + 1) + ": " + status.error()};
    }
  };
  (convert(I, std::get<I>(values)), ...);
  (void)convert;
  if (!converted) return Error{converted.error()};
  auto invoke = [&] {
    if constexpr (std::is_member_function_pointer_v<Fn>) {
      return std::invoke(fn, *self, std::get<I>(values)...);
    } else {
      return std::invoke(fn, std::get<I>(values)...);
    }
  };
  using R = typename Traits::Result;
  if constexpr (std::is_void_v<R>) {
    invoke();
    // An empty optional says there is no result, which differs from a result that is null.
    return std::optional<Json>();
  } else {
    return std::optional<Json>(Codec<std::decay_t<R>>::write(invoke()));
  }
}

}  // namespace detail

// Builds a TypeInfo from a class's declaration of its editor-facing fields and public operations:
//   static void declare(Declaration<MyLifeManager>& d) {
//     d.field("remainingLifes", &MyLifeManager::remainingLifes)
//      .op("AddLifes", &MyLifeManager::AddLifes);
//   }
template <class T>
class Declaration {
public:
  explicit Declaration(TypeInfo& info) : info_(info) {}

  // A data member; base-class members are welcome.
  template <class B, class M>
  Declaration& field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    FieldInfo f;
    f.name = std::move(name);
    // The cast is unchecked here and in the closures below, so the component passed in must be a
    // T.
    f.get = [member](const Component& c) { return Codec<M>::write(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Json& j, ResolveContext& context) {
      return Codec<M>::read(j, static_cast<T&>(c).*member, context);
    };
    f.equals = [member](const Component& c, const Json& j, ResolveContext& context) {
      return codecEquals(static_cast<const T&>(c).*member, j, context);
    };
    f.copy = [member](const Component& from, Component& to, const CloneMap& map) {
      M& target = static_cast<T&>(to).*member;
      // Duplicated before remapping, so that the remap changes the copy's own value and leaves the
      // source as it was. References to objects in the map then point to their copies.
      target = codecDuplicate(static_cast<const T&>(from).*member);
      codecRemap(target, map);
    };
    f.kind = kindName<M>();
    f.schema = &schemaOf<M>;
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A value read and written through the class's own accessors (a setter may clamp).
  template <class Get, class Set>
  Declaration& property(std::string name, Get getter, Set setter) {
    info_.fields.push_back(accessorField(std::move(name), getter, setter, true));
    return *this;
  }

  // Like a property, but a view over other fields: settable and comparable, not copied.
  template <class Get, class Set>
  Declaration& derived(std::string name, Get getter, Set setter) {
    info_.fields.push_back(accessorField(std::move(name), getter, setter, false));
    return *this;
  }

  template <class Get>
  Declaration& readOnly(std::string name, Get getter) {
    using M = std::decay_t<std::invoke_result_t<Get, const T&>>;
    FieldInfo f;
    f.name = std::move(name);
    f.copied = false;
    f.readOnly = true;
    f.get = [getter](const Component& c) { return Codec<M>::write(std::invoke(getter, static_cast<const T&>(c))); };
    f.equals = [getter](const Component& c, const Json& j, ResolveContext& context) {
      return codecEquals(M(std::invoke(getter, static_cast<const T&>(c))), j, context);
    };
    f.kind = kindName<M>();
    f.schema = &schemaOf<M>;
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A public operation; trailing parameters may have defaults: op("ToggleFade", &T::ToggleFade, 0.3f).
  template <class Fn, class... Defaults>
  Declaration& op(std::string name, Fn fn, Defaults... defaults) {
    addOp(std::move(name), fn, false, defaults...);
    return *this;
  }

  template <class Fn, class... Defaults>
  Declaration& staticOp(std::string name, Fn fn, Defaults... defaults) {
    addOp(std::move(name), fn, true, defaults...);
    return *this;
  }

private:
  // Builds the closures for both property() and derived(). copy is filled in either way, so code
  // that copies components has to go by `copied`.
  template <class Get, class Set>
  static FieldInfo accessorField(std::string name, Get getter, Set setter, bool copied) {
    using M = std::decay_t<std::invoke_result_t<Get, const T&>>;
    FieldInfo f;
    f.name = std::move(name);
    f.copied = copied;
    f.get = [getter](const Component& c) { return Codec<M>::write(std::invoke(getter, static_cast<const T&>(c))); };
    f.set = [setter](Component& c, const Json& j, ResolveContext& context) {
      M value{};
      Status status = Codec<M>::read(j, value, context);
      // Runs only after a successful read, so a value that does not fit never reaches the setter.
      if (status) std::invoke(setter, static_cast<T&>(c), value);
      return status;
    };
    f.equals = [getter](const Component& c, const Json& j, ResolveContext& context) {
      return codecEquals(M(std::invoke(getter, static_cast<const T&>(c))), j, context);
    };
    f.copy = [getter, setter](const Component& from, Component& to, const CloneMap& map) {
      M value = codecDuplicate(M(std::invoke(getter, static_cast<const T&>(from))));
      codecRemap(value, map);
      std::invoke(setter, static_cast<T&>(to), value);
    };
    f.kind = kindName<M>();
    f.schema = &schemaOf<M>;
    return f;
  }

  template <class Fn, class... Defaults>
  void addOp(std::string name, Fn fn, bool isStatic, Defaults... defaults) {
    using Args = typename detail::FunctionTraits<Fn>::Args;
    constexpr std::size_t arity = std::tuple_size_v<Args>;
    static_assert(sizeof...(Defaults) <= arity);
    OpInfo op;
    op.name = std::move(name);
    op.isStatic = isStatic;
    op.maxArgs = arity;
    op.minArgs = arity - sizeof...(Defaults);
    op.paramKinds = detail::paramKinds<Args>(std::make_index_sequence<arity>{});
    op.score = [](std::span<const Json> args) {
      return detail::scoreArgs<Args>(args, std::make_index_sequence<arity>{});
    };
    using R = std::decay_t<typename detail::FunctionTraits<Fn>::Result>;
    if constexpr (!std::is_void_v<R>) op.resultKind = kindName<R>();
    // Defaults belong to the last parameters and are kept as Json, so that they pass through the
    // same conversion as arguments given by a caller.
    std::vector<Json> fallback;
    if constexpr (sizeof...(Defaults) > 0) {
      std::size_t index = arity - sizeof...(Defaults);
      auto add = [&](const auto& value) {
        (void)index;
        fallback.push_back(writeDefault(value));
        ++index;
      };
      (add(defaults), ...);
    }
    op.defaults = fallback;
    op.invoke = [fn, fallback](Component* self, std::span<const Json> args, ResolveContext& context) {
      std::vector<Json> full(args.begin(), args.end());
      // Needs between minArgs and maxArgs arguments, else these unsigned subtractions wrap. With
      // three parameters, two of them defaulted, and two arguments given, missing is 1, so the
      // loop starts at 1 and adds only the last default.
      const std::size_t missing = arity - full.size();
      for (std::size_t i = fallback.size() - missing; i < fallback.size(); ++i) full.push_back(fallback[i]);
      // A static operation may belong to a class that is no component: it gets no object.
      T* object = nullptr;
      if constexpr (std::is_member_function_pointer_v<Fn>) object = static_cast<T*>(self);
      return detail::callWith(fn, object, std::span<const Json>(full), context, std::make_index_sequence<arity>{});
    };
    info_.ops.push_back(std::move(op));
  }

  // A string literal arrives as const char* and a null as nullptr_t; neither type has a codec, so
  // both become Json directly.
  template <class V>
  static Json writeDefault(const V& value) {
    if constexpr (std::is_same_v<V, const char*>) {
      return std::string(value);
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
      return nullptr;
    } else {
      return Codec<V>::write(value);
    }
  }

  TypeInfo& info_;
};

namespace detail {

// Whether T or a class between it and Component declares the hook. &T::start has the type of a
// Component member when nothing nearer declares start; any other class in the type means an
// override.
template <class T, class Hook>
constexpr bool overrides(Hook) {
  return !std::is_same_v<Hook, void (Component::*)()>;
}

}  // namespace detail

// The TypeInfo of T, declared from T::declare the first time it is asked for; this alone makes
// no name known (registerType does). Never inlined, so that the registration of a type emits
// the one definition that code which only sees the declaration (in TypeInfo.h) links against.
template <class T>
[[gnu::noinline, gnu::used]] const TypeInfo& typeInfo() {
  // Built once and kept until the program ends, so references to it stay valid. T::declare must
  // not ask for typeInfo<T>() itself: entering this initialisation again is undefined.
  static const TypeInfo info = [] {
    TypeInfo type;
    type.name = std::string(T::typeName);
    Declaration<T> d(type);
    if constexpr (std::is_base_of_v<Component, T>) {
      type.isComponent = true;
      type.isInstance = [](const Component& c) {
        if constexpr (std::is_same_v<T, Component>) {
          (void)c;
          return true;
        } else {
          return dynamic_cast<const T*>(&c) != nullptr;
        }
      };
      // An abstract class or one without a default constructor gets no create function, yet its
      // fields and operations are still described.
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        type.create = [] { return std::unique_ptr<Component>(new T()); };
      }
      type.hasStart = detail::overrides<T>(&T::start);
      type.hasFixedUpdate = detail::overrides<T>(&T::fixedUpdate);
      type.hasUpdate = detail::overrides<T>(&T::update);
      type.hasLateUpdate = detail::overrides<T>(&T::lateUpdate);
      type.hasLayout = detail::overrides<T>(&T::layoutContent) || detail::overrides<T>(&T::layoutArrange);
      // Added before T::declare runs, so it is the first field, and set through setEnabled rather
      // than written directly.
      d.property("enabled", &Component::enabled, &Component::setEnabled);
    }
    // Optional. An inherited declare that takes a base's Declaration does not fit here, so a class
    // that wants its base's fields lists them itself.
    if constexpr (requires { T::declare(d); }) T::declare(d);
    return type;
  }();
  return info;
}

// For a library's register...Types(): makes T known by its name to scene files and scenarios.
template <class T>
void registerType() {
  // Builds the description now if nothing has asked for it yet.
  TypeRegistry::global().add(typeInfo<T>());
}

}  // namespace esc
