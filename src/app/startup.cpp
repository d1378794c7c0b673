#include "app/startup.hpp"

namespace pelorin {

int run(int, char**) { return 0; }

}  // namespace pelorin
