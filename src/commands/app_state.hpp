#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "api/client.hpp"
#include "runtime/event_sink.hpp"
#include "core/result.hpp"
#include "crawler/running.hpp"
#include "riot/client.hpp"

namespace pelorin {

// The one application state every command borrows: the two clients, where the settings live and
// where the crawl's progress events go. Built once at start-up and kept for the life of the process.
struct AppState {
  AppState(api::ApiClient api, riot::RiotClient riot, Result<std::filesystem::path, std::string> data_folder,
           runtime::EventSink& event_sink)
      : api_client(std::move(api)),
        riot_client(std::move(riot)),
        data_dir(std::move(data_folder)),
        events(event_sink) {}

  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const api::ApiClient api_client;
  const riot::RiotClient riot_client;
  // The settings folder, or why it could not be found (then saving the key fails with that text).
  const Result<std::filesystem::path, std::string> data_dir;
  runtime::EventSink& events;
  // One crawl per player and season at a time: a second request joins the running one.
  crawler::RunningCrawls running_crawls;
  // Held across the save and the slot update of set_api_key, so the file and the slot always end
  // with the same key.
  std::mutex api_key_mutex;
};

// Fills the key slot from the settings file. Start-up calls it before any command can run, so no
// command ever finds the slot empty while a key is stored. A failure is logged and leaves it empty.
void load_stored_api_key(AppState& state);

}  // namespace pelorin
