/*
 * Keeps a registry of running crawls keyed by puuid and season. Under one mutex, enter either
 * creates a shared Crawl record and hands back a Lease, or returns a Joined bound to the record
 * that already exists. The Lease's Sink stores each progress payload in that record and forwards
 * it to the page. A Joined replays the last payload and waits on ended_ until end stores the
 * result. The shared_ptr keeps the record alive for joined callers after end has removed it from
 * the map.
 */
#include "crawler/running.hpp"

namespace pelorin::crawler {

RunningCrawls::Lease::Lease(RunningCrawls& owner, Key key, std::shared_ptr<Crawl> crawl, runtime::EventSink* page)
    : owner_(&owner), key_(std::move(key)) {
  sink_.owner = &owner;
  sink_.crawl = std::move(crawl);
  sink_.page = page;
}

// The moved-from lease gets a null owner_, so only one of the two destructors ends the crawl. The
// sink's owner and page pointers are copied, not cleared.
RunningCrawls::Lease::Lease(Lease&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), key_(std::move(other.key_)), sink_() {
  sink_.owner = other.sink_.owner;
  sink_.crawl = std::move(other.sink_.crawl);
  sink_.page = other.sink_.page;
}

RunningCrawls::Lease::~Lease() {
  // A lease destroyed before finish still removes its key and wakes joined callers, giving them an
  // error instead of leaving them waiting.
  if (owner_ != nullptr) owner_->end(key_, sink_.crawl, fail(AppError::Other{"crawl interrupted"}));
}

void RunningCrawls::Lease::finish(const AppResult<CrawlSummary>& result) {
  if (owner_ == nullptr) return;
  // Exchanging owner_ for null means a second finish, and the later destructor, both do nothing.
  std::exchange(owner_, nullptr)->end(key_, sink_.crawl, result);
}

void RunningCrawls::Lease::Sink::emit(std::string_view event, std::string payload_json) {
  // Sent under the lock, so that a replay to a joining page falls between two events, never across one.
  std::lock_guard lock(owner->mutex_);
  // The payload is stored before it is forwarded, so a crawl that has no page still keeps its last
  // event for callers that join later.
  crawl->last_progress = payload_json;
  if (page != nullptr) page->emit(event, std::move(payload_json));
}

void RunningCrawls::Joined::replay(std::string fallback) const {
  std::lock_guard lock(owner_->mutex_);
  // The fallback is sent only when the running crawl has not yet emitted any event.
  emit_crawl_payload(page_, crawl_->last_progress.value_or(std::move(fallback)));
}

AppResult<CrawlSummary> RunningCrawls::Joined::wait(std::stop_token stop) const {
  std::unique_lock lock(owner_->mutex_);
  // The wait returns false only when a stop is requested before the result is present; end stores
  // the result under this same mutex before notifying.
  if (!owner_->ended_.wait(lock, stop, [this] { return crawl_->result.has_value(); })) {
    return fail(AppError::Other{"cancelled"});
  }
  return *crawl_->result;
}

std::variant<RunningCrawls::Lease, RunningCrawls::Joined> RunningCrawls::enter(const std::string& puuid,
                                                                                const std::string& season,
                                                                                runtime::EventSink* page) {
  std::lock_guard lock(mutex_);
  Key key{puuid, season};
  // A joined caller's page gets only the replay, not the running crawl's later events.
  if (auto found = running_.find(key); found != running_.end()) return Joined(*this, found->second, page);
  auto crawl = std::make_shared<Crawl>();
  running_.emplace(key, crawl);
  return Lease(*this, std::move(key), std::move(crawl), page);
}

void RunningCrawls::end(const Key& key, const std::shared_ptr<Crawl>& crawl, AppResult<CrawlSummary> result) {
  {
    std::lock_guard lock(mutex_);
    // Once the key is erased, a new enter for the same player and season starts a fresh crawl,
    // while joined callers still read this record's result.
    running_.erase(key);
    crawl->result = std::move(result);
  }
  // Notifying after the lock is released lets woken waiters take the mutex at once.
  ended_.notify_all();
}

}  // namespace pelorin::crawler
