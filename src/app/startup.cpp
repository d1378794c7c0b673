#include "app/startup.hpp"

#include "app/logging.hpp"

namespace pelorin {

int run(int, char**) {
  log::install(log::filter_from_environment(), log::colour_from_environment());
  log::info("pelorin_lib", "starting", {{"version", PELORIN_VERSION}});
  return 0;
}

}  // namespace pelorin
