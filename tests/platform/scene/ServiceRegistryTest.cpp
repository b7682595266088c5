/*
 * Checks a registry that finds services by type, either through an installed provider function or
 * as an object the registry itself keeps alive. A lookup runs the provider, a later install for
 * the same type wins, and clear() destroys kept objects in reverse order of keeping. The witnesses
 * report their own destruction into a list owned by the test, so that list is declared before the
 * registry and outlives it.
 */
#include "platform/scene/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace esc {
namespace {

struct Clock {
  int ticks = 0;
};

// Writes its name into a shared list when it goes.
struct Witness {
  Witness(std::vector<std::string>& gone, std::string name) : gone_(gone), name_(std::move(name)) {}
  ~Witness() { gone_.push_back(name_); }
  std::vector<std::string>& gone_;
  std::string name_;
};
// A separate type with the same behaviour, so that two kept objects can be told apart by type.
struct OtherWitness : Witness {
  using Witness::Witness;
};

TEST(ServiceRegistry, FindsWhatWasInstalledByItsTypeAndNothingElse) {
  ServiceRegistry services;
  EXPECT_EQ(services.find<Clock>(), nullptr);

  Clock first, second;
  int asked = 0;
  services.install<Clock>([&]() -> Clock& {
    ++asked;
    return first;
  });
  EXPECT_EQ(asked, 0) << "a provider is asked only when the service is looked up";
  EXPECT_EQ(services.find<Clock>(), &first);
  EXPECT_EQ(&services.get<Clock>(), &first);
  // find() and get() each ran the provider once, so its answer is not cached.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(services.find<Witness>(), nullptr);

  services.install<Clock>([&]() -> Clock& { return second; });
  EXPECT_EQ(services.find<Clock>(), &second) << "a later install replaces the earlier";
  services.remove<Clock>();
  EXPECT_EQ(services.find<Clock>(), nullptr);
}

TEST(ServiceRegistry, KeepsWhatItOwnsUntilClearedThenLetsTheLastKeptGoFirst) {
  std::vector<std::string> gone;
  ServiceRegistry services;
  Witness& first = services.keep(std::make_unique<Witness>(gone, "first"));
  services.keep(std::make_unique<OtherWitness>(gone, "second"));
  EXPECT_EQ(services.find<Witness>(), &first);
  EXPECT_TRUE(gone.empty());

  services.clear();
  EXPECT_EQ(gone, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(services.find<Witness>(), nullptr);
  EXPECT_EQ(services.find<OtherWitness>(), nullptr);
}

TEST(ServiceRegistryDeathTest, AServiceNoHostInstalledStopsTheProgramWithItsName) {
  ServiceRegistry services;
  // Where find() answers null, get() ends the process, which is why this runs as a death test.
  EXPECT_DEATH_IF_SUPPORTED(services.get<Clock>(), "no service of type .*Clock.* is installed");
}

}  // namespace
}  // namespace esc
