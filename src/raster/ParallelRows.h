#pragma once
// Splits a range of rows into one contiguous band per core and runs them at once.
// Bands are contiguous so that each worker streams through its own part of memory;
// small ranges stay on the calling thread, where a thread would cost more than it saves.
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>
#include <QtGlobal>

namespace qzs {

inline int WorkerCount()
{
    static const int n = std::max(1u, std::thread::hardware_concurrency());
    return n;
}

// fn(first, last) handles rows first .. last-1; it runs on count / minRows workers at most.
// An exception in any band is raised again on the calling thread after all bands ended.
template <class Fn>
void ParallelRows(int count, int minRows, Fn&& fn)
{
    if (count <= 0)
        return;
    const int workers = std::clamp(count / std::max(1, minRows), 1, WorkerCount());
    if (workers == 1) {
        fn(0, count);
        return;
    }
    std::vector<std::exception_ptr> errors(static_cast<size_t>(workers));
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    auto band = [&](int i) {
        const int first = int(qint64(count) * i / workers);
        const int last = int(qint64(count) * (i + 1) / workers);
        try {
            fn(first, last);
        } catch (...) {
            errors[size_t(i)] = std::current_exception();
        }
    };
    for (int i = 1; i < workers; ++i) {
        try {
            threads.emplace_back(band, i);
        } catch (...) {
            // No thread to be had: that band runs here instead.
            band(i);
        }
    }
    band(0);
    for (auto& t : threads)
        t.join();
    for (auto& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace qzs
