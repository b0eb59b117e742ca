// The threads of one read, kept for all of it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace NSim::VcdDetail {

// Threads kept for the whole read; Run calls fn(i) on each of them, the
// calling thread being 0, and returns when every one is done.
class Crew
{
  public:
    explicit Crew(unsigned n)
    {
        for (unsigned i = 1; i < n; ++i)
            m_pool.emplace_back([this, i] { Work(i); });
    }
    ~Crew()
    {
        {
            std::lock_guard<std::mutex> lk(m_m);
            m_quit = true;
        }
        m_go.notify_all();
        for (auto& t : m_pool)
            t.join();
    }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // An exception of any thread (running out of memory) is thrown again
    // here once every thread is done.
    template <class F> void Run(const F& fn)
    {
        {
            std::lock_guard<std::mutex> lk(m_m);
            m_job = [&fn](unsigned i) { fn(i); };
            m_busy = m_pool.size();
            m_error = nullptr;
            ++m_gen;
        }
        m_go.notify_all();
        std::exception_ptr mine;
        try {
            fn(0u);
        } catch (...) {
            mine = std::current_exception();
        }
        std::unique_lock<std::mutex> lk(m_m);
        m_done.wait(lk, [&] { return m_busy == 0; });
        m_job = nullptr;
        if (!mine)
            mine = m_error;
        m_error = nullptr;
        if (mine)
            std::rethrow_exception(mine);
    }

  private:
    void Work(unsigned i)
    {
        std::uint64_t seen = 0;
        while (true) {
            std::function<void(unsigned)> job;
            {
                std::unique_lock<std::mutex> lk(m_m);
                m_go.wait(lk, [&] { return m_quit || m_gen != seen; });
                if (m_quit)
                    return;
                seen = m_gen;
                job = m_job;
            }
            std::exception_ptr err;
            try {
                job(i);
            } catch (...) {
                err = std::current_exception();
            }
            std::lock_guard<std::mutex> lk(m_m);
            if (err && !m_error)
                m_error = err;
            if (--m_busy == 0)
                m_done.notify_one();
        }
    }

    std::vector<std::thread> m_pool;
    std::mutex m_m;
    std::condition_variable m_go, m_done;
    std::function<void(unsigned)> m_job;
    std::size_t m_busy = 0;
    std::uint64_t m_gen = 0;
    bool m_quit = false;
    std::exception_ptr m_error;
};

} // namespace NSim::VcdDetail
