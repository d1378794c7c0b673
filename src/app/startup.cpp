#include "app/startup.hpp"

#include "app/logging.hpp"
#include "http/client.hpp"

namespace pelorin {

int run(int, char**) {
  log::install(log::filter_from_environment(), log::colour_from_environment());
  http::global_init();
  log::info("pelorin_lib", "starting", {{"version", PELORIN_VERSION}});
  return 0;
}

}  // namespace pelorin
