// Saves the Riot key through the program's settings store in a loop, for the durability check that
// kills it at random moments:
//   settings_saver DATA_DIR PREFIX
// Saves PREFIX1, PREFIX2, ... as the key in DATA_DIR/settings.json, one after the other, and prints
// "saved N" once save N has returned, until it is killed. Whatever moment it dies, the file must
// hold the last key it reported or the next one.
#include <iostream>
#include <string>

#include "riot/settings_store.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: settings_saver DATA_DIR PREFIX\n";
    return 2;
  }
  const std::filesystem::path data_dir = argv[1];
  const std::string prefix = argv[2];
  for (unsigned long n = 1;; ++n) {
    if (auto saved = pelorin::store_api_key(data_dir, prefix + std::to_string(n)); !saved) {
      std::cerr << "settings_saver: " << saved.error().message() << '\n';
      return 1;
    }
    std::cout << "saved " << n << std::endl;
  }
}
