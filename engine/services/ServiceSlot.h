#pragma once

#include <memory>

namespace engine {

// The process-wide instance of a platform service: `Default` until another is set, and again
// after it is reset to null.
template <class Service, class Default>
class ServiceSlot {
 public:
  static Service& get() {
    std::shared_ptr<Service>& s = slot();
    if (!s) s = std::make_shared<Default>();
    return *s;
  }
  static void set(std::shared_ptr<Service> service) { slot() = std::move(service); }

 private:
  static std::shared_ptr<Service>& slot() {
    static std::shared_ptr<Service> service;
    return service;
  }
};

}  // namespace engine
