#pragma once
// Big runs on several threads: the indexes of a run cut into contiguous slices in order, one
// worker thread each, and every result handed to the calling thread in index order, as if one
// thread had worked them all. The calling thread decides (asks, counts, keeps records); the
// workers only work. A stop on the calling thread stops every worker before its next index.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace stamping {

// How many worker threads a big run uses: the processors minus one, at most 4; the environment
// setting STEMPELIX_STAMP_WORKERS (1 to 64) forces a count, also for small runs, so tests and
// machines with few processors run the threaded path; 0 forces one thread (a benchmark's
// baseline). workers 0: run on one thread.
struct WorkerCount {
    unsigned workers = 0;
    bool forced = false;
};
WorkerCount workerCount();

// Runs the indexes [first, last) on `workers` threads. `producerFrom(begin)` is called on each
// worker thread and gives the function that works the slice's indexes one after another from
// `begin` on (it keeps what the slice needs, such as handles of its own). On the calling thread:
// `keepGoing(index)` before each index is taken (also again while its result is awaited), false
// stops before it; `take(index, result)` in index order, false stops after it. Results worked
// past the stop are handed to `leftOver` in index order. Returns the index the run stopped at
// (`last` when it ran to the end).
template <class Result>
std::size_t runSliced(std::size_t first, std::size_t last, unsigned workers,
                      const std::function<std::function<Result()>(std::size_t begin)>& producerFrom,
                      const std::function<bool(std::size_t index)>& keepGoing,
                      const std::function<bool(std::size_t index, Result&& result)>& take,
                      const std::function<void(std::size_t index, Result&& result)>& leftOver)
{
    constexpr std::size_t kBlock = 1024;  // results are kept in blocks, let go once taken
    struct Slice {
        std::size_t begin = 0, end = 0;
        std::vector<std::unique_ptr<Result[]>> blocks;
        std::atomic<std::size_t> produced{0};
    };
    const std::size_t count = last - first;
    workers = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(workers, count)));
    std::vector<Slice> slices(workers);
    for (unsigned k = 0; k < workers; ++k) {
        slices[k].begin = first + count * k / workers;
        slices[k].end = first + count * (k + 1) / workers;
        slices[k].blocks.resize((slices[k].end - slices[k].begin + kBlock - 1) / kBlock);
    }
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable produced;
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned k = 0; k < workers; ++k) {
        threads.emplace_back([&, k] {
            Slice& slice = slices[k];
            const std::function<Result()> next = producerFrom(slice.begin);
            const std::size_t size = slice.end - slice.begin;
            for (std::size_t at = 0; at < size; ++at) {
                if (stop.load(std::memory_order_relaxed))
                    break;
                if (at % kBlock == 0)
                    slice.blocks[at / kBlock] = std::make_unique<Result[]>(std::min(kBlock, size - at));
                slice.blocks[at / kBlock][at % kBlock] = next();
                slice.produced.store(at + 1, std::memory_order_release);
                if (at % 64 == 63 || at + 1 == size) {
                    std::lock_guard<std::mutex> lock(mutex);
                    produced.notify_all();
                }
            }
        });
    }
    // Whatever leaves the calling thread's loop, an exception from what it calls too, first stops
    // and joins every worker.
    const auto stopWorkers = [&] {
        stop.store(true, std::memory_order_relaxed);
        for (std::thread& t : threads)
            if (t.joinable())
                t.join();
    };
    std::size_t stoppedAt = last;
    std::size_t k = 0;  // the slice of the index taken next
    try {
        for (std::size_t index = first; index < last && stoppedAt == last; ++index) {
            while (index >= slices[k].end)
                ++k;
            Slice& slice = slices[k];
            const std::size_t at = index - slice.begin;
            if (keepGoing && !keepGoing(index)) {
                stoppedAt = index;
                break;
            }
            while (slice.produced.load(std::memory_order_acquire) <= at) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    produced.wait_for(lock, std::chrono::milliseconds(2),
                                      [&] { return slice.produced.load(std::memory_order_acquire) > at; });
                }
                if (slice.produced.load(std::memory_order_acquire) <= at && keepGoing && !keepGoing(index)) {
                    stoppedAt = index;
                    break;
                }
            }
            if (stoppedAt != last)
                break;
            Result result = std::move(slice.blocks[at / kBlock][at % kBlock]);
            if (at % kBlock == kBlock - 1 || at + 1 == slice.end - slice.begin)
                slice.blocks[at / kBlock].reset();
            if (!take(index, std::move(result)))
                stoppedAt = index + 1;
        }
    } catch (...) {
        stopWorkers();
        throw;
    }
    stopWorkers();
    if (stoppedAt < last && leftOver) {
        for (Slice& slice : slices) {
            const std::size_t done = slice.produced.load(std::memory_order_acquire);
            for (std::size_t at = stoppedAt > slice.begin ? stoppedAt - slice.begin : 0; at < done; ++at)
                leftOver(slice.begin + at, std::move(slice.blocks[at / kBlock][at % kBlock]));
        }
    }
    return stoppedAt;
}

}  // namespace stamping
