// SPDX-License-Identifier: GPL-3.0-or-later
// Input: expression data, run continuously. A watchdog stops the run after a
// time budget, so an endless goto loop ends like a user's cancel would.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "script/qv_exe.h"
#include "script/seq_file.h"
#include "support/fake_host.h"

namespace {

class Watchdog {
  public:
    Watchdog(qv::Engine& e, std::chrono::milliseconds budget)
        : thread_([this, &e, budget] {
              std::unique_lock lock(m_);
              if (!cv_.wait_for(lock, budget, [this] { return done_; })) e.run.stop_req = 1;
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    qv::testing::FakeHost host;
    qv::Engine e(host);
    // The first byte picks the parameter mode and the answers of the boxes.
    e.settings.after = data[0] & 1;
    for (int i = 0; i < 8; ++i)
        host.answers.push_back((data[0] >> (i % 7)) & 1 ? qv::Answer::Yes : qv::Answer::No);
    host.expression_lines =
        qv::text_lines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    host.keep_effects = false;

    e.run.run_mode = qv::RunMode::continuous;
    e.run.stop_req = 0;
    Watchdog dog(e, std::chrono::milliseconds(200));
    qv::run_seq(e);
    return 0;
}
