#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>

#include "crawler/progress.hpp"
#include "riot/error.hpp"
#include "runtime/event_sink.hpp"

namespace pelorin::crawler {

// The crawls running in the process, one per player and season: a second request for the same
// puuid and season waits for the running one instead of fetching every match it has not uploaded
// yet a second time.
class RunningCrawls {
  struct Crawl {
    std::optional<std::string> last_progress;  // the payload of its last "crawl:progress"
    std::optional<AppResult<CrawlSummary>> result;
  };
  using Key = std::pair<std::string, std::string>;  // puuid, season code

 public:
  // Held by the crawl that runs. Its progress passes through `sink()`, which remembers the last
  // event for crawls that join; `finish` hands the result to every crawl that joined. Destroyed
  // unfinished (an exception), it answers them with "crawl interrupted".
  class Lease {
   public:
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&&) = delete;
    ~Lease();

    runtime::EventSink* sink() { return &sink_; }
    void finish(const AppResult<CrawlSummary>& result);

   private:
    friend class RunningCrawls;
    struct Sink final : runtime::EventSink {
      RunningCrawls* owner = nullptr;
      std::shared_ptr<Crawl> crawl;
      runtime::EventSink* page = nullptr;
      void emit(std::string_view event, std::string payload_json) override;
    };
    Lease(RunningCrawls& owner, Key key, std::shared_ptr<Crawl> crawl, runtime::EventSink* page);

    RunningCrawls* owner_;
    Key key_;
    Sink sink_;
  };

  // A crawl that found the same one running.
  class Joined {
   public:
    // Sends the page that asked again the running crawl's last progress event (or `fallback`
    // before its first), under the lock the running crawl sends its events with: no older event
    // ever reaches the page after a newer one.
    void replay(std::string fallback) const;
    // Waits for the running crawl's result; a stop request ends the wait with "cancelled".
    AppResult<CrawlSummary> wait(std::stop_token stop) const;

   private:
    friend class RunningCrawls;
    Joined(RunningCrawls& owner, std::shared_ptr<Crawl> crawl, runtime::EventSink* page)
        : owner_(&owner), crawl_(std::move(crawl)), page_(page) {}
    RunningCrawls* owner_;
    std::shared_ptr<Crawl> crawl_;
    runtime::EventSink* page_;
  };

  // Claims the crawl of this puuid and season, or joins it when one is running. `page` is where
  // the claiming crawl's progress, or the joining one's replay, goes (none: nowhere).
  std::variant<Lease, Joined> enter(const std::string& puuid, const std::string& season, runtime::EventSink* page);

 private:
  void end(const Key& key, const std::shared_ptr<Crawl>& crawl, AppResult<CrawlSummary> result);

  mutable std::mutex mutex_;
  std::condition_variable_any ended_;
  std::map<Key, std::shared_ptr<Crawl>> running_;
};

}  // namespace pelorin::crawler
