#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace esc {

// The services a host installs for the game to reach (stores, web, ads, ...). The scene core
// knows none of them by type: each is found by the type it was installed as.
class ServiceRegistry {
public:
  // Later installs of the same type replace earlier ones. The provider may make the service
  // on first use.
  template <class T>
  void install(std::function<T&()> provider) {
    remove<T>();
    entries_.push_back({key<T>(), [provider = std::move(provider)]() -> void* { return &provider(); }});
  }
  // Installs a service that the registry keeps until it is cleared.
  template <class T>
  T& keep(std::unique_ptr<T> service) {
    T& kept = *service;
    kept_.push_back(std::shared_ptr<void>(std::shared_ptr<T>(std::move(service))));
    install<T>([&kept]() -> T& { return kept; });
    return kept;
  }
  template <class T>
  void remove() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.key == key<T>(); });
  }
  template <class T>
  T* find() const {
    for (const Entry& entry : entries_) {
      if (entry.key == key<T>()) return static_cast<T*>(entry.provide());
    }
    return nullptr;
  }
  // Forgets every service; those it kept go, the last kept first.
  void clear();
  // A service the game needs but no host installed is a fault of the program's setup.
  template <class T>
  T& get() const {
    if (T* found = find<T>()) return *found;
    missing(typeid(T).name());
  }

private:
  using Key = const void*;
  struct Entry {
    Key key;
    std::function<void*()> provide;
  };
  template <class T>
  static Key key() {
    static const char tag = 0;
    return &tag;
  }
  [[noreturn]] static void missing(std::string_view type);

  std::vector<Entry> entries_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace esc
