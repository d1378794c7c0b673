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

# The window: GTK 3 and WebKitGTK 4.1; the embedded front end is stored as brotli streams.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
target_link_libraries(pelorin_deps INTERFACE PkgConfig::WEBKIT PkgConfig::BROTLIDEC)
