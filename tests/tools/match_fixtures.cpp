// Writes the match page's fixtures from the real Riot samples in tests/fixtures/riot/, through the
// program's own code: each sample match goes up to the fake back-end as the crawler uploads it and
// comes back from its match-detail endpoint through the back-end client (detail-<id>.json); each
// sample timeline goes through the summariser as get_match_timeline runs it (timeline-<id>.json).
//
// Regenerate (from the repository root, after scripts/build.sh release):
//   build/release/tests/match_fixtures tests/fixtures/riot ui/tests/fixtures/match
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "api/client.hpp"
#include "api/operations.hpp"
#include "api/records/match_detail.hpp"
#include "api/records/match_sync.hpp"
#include "fakes/fake_backend.hpp"
#include "json/json.hpp"
#include "riot/records/match.hpp"
#include "riot/records/timeline.hpp"
#include "riot/timeline_summary.hpp"

namespace fs = std::filesystem;
using namespace pelorin;

namespace {

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// "match-EUW1_1.json" with prefix "match-" gives "EUW1_1"; any other name gives "".
std::string sample_id(const fs::path& path, std::string_view prefix) {
  const auto name = path.filename().string();
  if (!name.starts_with(prefix) || path.extension() != ".json") return "";
  return name.substr(prefix.size(), name.size() - prefix.size() - 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: match_fixtures RIOT_SAMPLES_DIR OUTPUT_DIR\n";
    return 2;
  }
  const fs::path samples = argv[1];
  const fs::path output = argv[2];
  try {
    fs::create_directories(output);
    test::FakeBackend backend;
    const api::ApiClient client(backend.base_url(), std::string(backend.app_key()));
    int written = 0;
    for (const auto& entry : fs::directory_iterator(samples)) {
      if (const auto id = sample_id(entry.path(), "match-"); !id.empty()) {
        const auto match = json::read<riot::MatchDto>(read_text(entry.path()));
        if (!match) throw std::runtime_error(entry.path().string() + ": not a Riot match");
        if (auto uploaded = api::sync_match(client, api::build_match_sync_request(match->info, id)); !uploaded) {
          throw std::runtime_error("upload of " + id + ": " + uploaded.error().message());
        }
        const auto detail = api::fetch_match_detail(client, id);
        if (!detail) throw std::runtime_error("detail of " + id + ": " + detail.error().message());
        write_text(output / ("detail-" + id + ".json"), api::write_match_detail(detail.value()));
        ++written;
      } else if (const auto timeline_id = sample_id(entry.path(), "timeline-"); !timeline_id.empty()) {
        // The command re-writes Riot's document compactly before summarising it; so does this.
        const auto document = json::read<nlohmann::json>(read_text(entry.path()));
        if (!document) throw std::runtime_error(entry.path().string() + ": not JSON");
        const auto timeline = riot::summarise_timeline(json::write(document.value()));
        if (!timeline) throw std::runtime_error("timeline " + timeline_id + ": " + timeline.error().message());
        write_text(output / ("timeline-" + timeline_id + ".json"), json::write(timeline.value()));
        ++written;
      }
    }
    std::cout << written << " fixtures written to " << output.string() << '\n';
  } catch (const std::exception& failure) {
    std::cerr << "match_fixtures: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
