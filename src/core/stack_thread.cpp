/*
 * Runs a callable on a new POSIX thread with a chosen stack size and blocks until it ends. It
 * reports whether the thread could not be created, finished, or threw. The Job lives on the
 * caller's stack and is read only after the join. run_job catches every exception, so none leaves
 * the thread.
 */
#include "core/stack_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>

namespace pelorin::core {
namespace {

struct Job {
  const std::function<void()>* body;
  ThreadOutcome outcome{ThreadOutcome::Status::Finished, {}};
};

void* run_job(void* raw) {
  auto* job = static_cast<Job*>(raw);
  try {
    (*job->body)();
  } catch (const std::exception& e) {
    job->outcome = {ThreadOutcome::Status::Failed, e.what()};
  } catch (...) {
    job->outcome = {ThreadOutcome::Status::Failed, "unknown exception"};
  }
  return nullptr;
}

}  // namespace

ThreadOutcome run_with_stack(std::size_t stack_bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes); error != 0) {
    // pthread functions return their error code rather than setting errno, so that code is what
    // strerror describes.
    return {ThreadOutcome::Status::NotCreated, std::strerror(error)};
  }
  Job job{&body};
  pthread_t thread;
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  if (error == 0) error = pthread_create(&thread, &attributes, &run_job, &job);
  // The attributes are destroyed whether or not creation succeeded.
  pthread_attr_destroy(&attributes);
  if (error != 0) return {ThreadOutcome::Status::NotCreated, std::strerror(error)};
  pthread_join(thread, nullptr);
  return job.outcome;
}

}  // namespace pelorin::core
