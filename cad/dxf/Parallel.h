#pragma once
// Work on large drawings spread over the cores this process may use: numbered jobs run on worker
// threads, each job's failure kept apart so that the caller can treat the first failing
// job as the sequential code would.
#include "cad/dxf/ReadProgress.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <exception>
#include <thread>
#include <vector>

namespace Zel::cad::dxf::detail {

inline std::atomic<std::size_t> worker_limit{0};

// The cores this process may run on (its affinity, which may be fewer than the machine has).
inline std::size_t usable_cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
        if (const int n = CPU_COUNT(&set); n > 0)
            return static_cast<std::size_t>(n);
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads to use: the limit when one is set, else the cores this process may use; at least one.
inline std::size_t worker_count()
{
    const std::size_t limit = worker_limit.load();
    return limit > 0 ? limit : usable_cores();
}

// Sets the number of threads to use, whatever the amount of work (0: as the work suits, up to
// the usable cores).
inline void limit_workers(std::size_t threads) { worker_limit.store(threads); }

// Threads for `amount` of work when each thread should have at least `share` of it (with less,
// starting the threads and faulting in their memory costs more than they save): at least one,
// at most the usable cores; the limit when one is set.
inline std::size_t workers_for(std::size_t amount, std::size_t share)
{
    if (const std::size_t limit = worker_limit.load(); limit > 0)
        return limit;
    return std::clamp<std::size_t>(amount / std::max<std::size_t>(share, 1), 1, worker_count());
}

// Whether the calling thread takes jobs too, or only waits for the workers (then what the jobs
// allocate comes from the workers' heaps, not the caller's).
enum class caller { works, waits };

// Runs job(0) .. job(count - 1) on up to `threads` threads (the calling thread among them
// unless it waits; it works all the same when no thread can be started). The returned list
// holds, by job, what the job threw (null when it finished). With a monitor, the calling thread
// asks its hook between its jobs or, when it waits, every 10 ms; once the read is stopped no
// further job starts, and read_cancelled is thrown when the threads have ended.
template <typename Job>
std::vector<std::exception_ptr> run_jobs(std::size_t count, const Job& job, std::size_t threads = worker_count(),
                                         caller role = caller::works, progress_monitor* monitor = nullptr)
{
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    std::mutex m;
    std::condition_variable ended;
    std::size_t running = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            if (monitor && monitor->stopped())
                break;
            try {
                job(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
            if (monitor)
                monitor->poll();
        }
    };
    threads = std::min(threads, count);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    try {
        for (std::size_t t = role == caller::works ? 1 : 0; t < threads; ++t) {
            {
                const std::lock_guard<std::mutex> lock(m);
                ++running;
            }
            try {
                pool.emplace_back([&] {
                    work();
                    const std::lock_guard<std::mutex> lock(m);
                    --running;
                    ended.notify_all();
                });
            } catch (...) {
                const std::lock_guard<std::mutex> lock(m);
                --running;
                throw;
            }
        }
    } catch (...) {
        // No more threads: the ones started share the jobs.
    }
    if (role == caller::works || pool.empty()) {
        work();
    } else if (monitor && monitor->active()) {
        std::unique_lock<std::mutex> lock(m);
        while (running > 0) {
            ended.wait_for(lock, std::chrono::milliseconds(10));
            lock.unlock();
            monitor->poll();
            lock.lock();
        }
    }
    for (auto& t : pool)
        t.join();
    if (monitor && monitor->stopped())
        throw read_cancelled();
    return failures;
}

// Runs job(0) .. job(count - 1) on worker threads while the calling thread hands every
// finished job, in order, to consume(i). A job starts only when fewer than two per thread
// are done and not yet consumed, so that what the jobs make is consumed (and its memory
// can serve again) while it is fresh. The first failure in that order, of a job or of
// `consume`, ends the work and is thrown once the threads have stopped.
template <typename Job, typename Consume>
void run_jobs_in_order(std::size_t count, const Job& job, const Consume& consume)
{
    enum : int { pending, done, failed };
    std::vector<std::atomic<int>> state(count);
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> consumed{0};
    std::atomic<bool> stop{false};
    const std::size_t window = 2 * worker_count();
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            for (std::size_t c = consumed.load(); i >= c + window && !stop.load(); c = consumed.load())
                consumed.wait(c);
            if (stop.load())
                return;
            int outcome = done;
            try {
                job(i);
            } catch (...) {
                failures[i] = std::current_exception();
                outcome = failed;
            }
            state[i].store(outcome);
            state[i].notify_all();
        }
    };
    const std::size_t threads = std::min(worker_count(), count);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    try {
        for (std::size_t t = 0; t < threads; ++t)
            pool.emplace_back(work);
    } catch (...) {
        // Fewer threads: the ones started share the jobs.
    }
    if (pool.empty()) {
        // No thread: each job and its consumption here, in turn.
        for (std::size_t i = 0; i < count; ++i) {
            job(i);
            consume(i);
        }
        return;
    }
    std::exception_ptr failure;
    for (std::size_t i = 0; i < count && !failure; ++i) {
        state[i].wait(pending);
        if (state[i].load() == failed) {
            failure = failures[i];
            break;
        }
        try {
            consume(i);
        } catch (...) {
            failure = std::current_exception();
        }
        consumed.store(i + 1);
        consumed.notify_all();
    }
    if (failure) {
        // No further jobs start; waiting ones give up.
        next.store(count);
        stop.store(true);
        consumed.fetch_add(1);
        consumed.notify_all();
    }
    for (auto& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace Zel::cad::dxf::detail
