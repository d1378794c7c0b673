# Every dependency comes from Debian's packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

add_library(pelorin_deps INTERFACE)
target_link_libraries(pelorin_deps INTERFACE
  Threads::Threads nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog PkgConfig::CURL)
