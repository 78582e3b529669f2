// SPDX-License-Identifier: GPL-3.0-or-later
// Input: expression data, run twice: from statements read and analysed once
// with loops compiled (the plans) and along the reference route that reads,
// analyses and computes each statement where the run meets it. Both must leave the same observable
// state: parameters, results, boxes with their texts, status texts, line
// numbers, plot points and the files written (in a directory of the
// process's own; an input whose write() or read() names a file elsewhere is
// skipped). A run ends after a budget of
// statements shown, the same point on both routes; a watchdog ends one that
// makes no effects (a compiled loop shows nothing while it runs), and such a
// run is not compared. Inputs of one kind are choices among the shapes of
// indexed names instead (indexed_shapes); into the others the mutator
// splices whole loops now and then whose bodies hold statements the compiled
// passes run on the statement path.
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "script/qv_exe.h"
#include "script/seq_file.h"
#include "support/fake_host.h"
#include "support/run_outcome.h"

namespace {

namespace fs = std::filesystem;

constexpr int effect_budget = 2000;

// Stops the run at its effect_budget-th statement shown in the expression
// box: the same statement on both routes while they agree. A host that shows
// the last texts gets fewer texts from the plans, so only the watchdog ends
// its runs.
class CountingHost : public qv::testing::FakeHost {
  public:
    qv::Engine* engine = nullptr;
    int count = 0;

    void set_expr_box(const std::string& t) override {
        FakeHost::set_expr_box(t);
        if (++count == effect_budget && engine && !last_texts) engine->run.stop_req = 1;
    }
};

class Watchdog {
  public:
    Watchdog(qv::Engine& e, std::chrono::milliseconds budget)
        : thread_([this, &e, budget] {
              std::unique_lock lock(m_);
              if (!cv_.wait_for(lock, budget, [this] { return done_; })) {
                  fired = true;
                  e.run.stop_req = 1;
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    std::atomic<bool> fired{false};

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

// The process's own directory, removed when it ends (the handler is
// registered after the path is made, so it runs before the path goes).
const fs::path& base_dir() {
    static const fs::path base =
        fs::temp_directory_path() / ("qv_fuzz_plans_" + std::to_string(::getpid()));
    static const bool removed_at_exit = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(base_dir(), ec);
        });
        return true;
    }();
    (void)removed_at_exit;
    return base;
}

// The directory of a route's files, made empty. The routes run one after
// the other in the same one, so that messages naming a file name it alike.
fs::path route_dir() {
    const fs::path& base = base_dir();
    const fs::path d = base / "route";
    std::error_code ec;
    fs::remove_all(d, ec);
    fs::create_directories(d, ec);
    return d;
}

bool run_once(const uint8_t* data, size_t size, bool plans, qv::testing::RunOutcome& o) {
    CountingHost host;
    qv::Engine e(host);
    host.engine = &e;
    // The first byte picks the parameter mode, the digits, the host's kind
    // and the answers of the boxes.
    e.settings.after = data[0] & 1;
    e.settings.digit = (data[0] & 2) ? 14 : 4;
    host.last_texts = (data[0] & 4) != 0;
    for (int i = 0; i < 8; ++i)
        host.answers.push_back((data[0] >> (i % 7)) & 1 ? qv::Answer::Yes : qv::Answer::No);
    host.expression_lines =
        qv::text_lines(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const fs::path dir = route_dir();
    e.settings.path = dir.string();
    e.run.seq_plans = plans;
    e.run.compiled_loops = plans;
    e.run.run_mode = qv::RunMode::continuous;
    e.run.stop_req = 0;
    bool fired = false;
    {
        Watchdog dog(e, std::chrono::milliseconds(300));
        o.codes.push_back(qv::run_seq(e));
        fired = dog.fired;
    }
    qv::testing::note_state(e, host, o);
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir, ec))
        files.push_back(f.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        o.state.push_back("file " + f.filename().string() + " " + text.str());
    }
    // (libFuzzer may end the process without its exit handlers.)
    fs::remove_all(dir, ec);
    return !fired;
}

// A write() or read() whose file name holds a separator could name a file
// outside the run's directory: such inputs are skipped.
bool names_elsewhere(std::string_view text) {
    for (std::string_view kw : {"write(", "WRITE(", "read(", "READ("}) {
        for (size_t at = text.find(kw); at != std::string_view::npos; at = text.find(kw, at + 1)) {
            const std::string_view rest = text.substr(at + kw.size());
            const std::string_view name = rest.substr(0, rest.find_first_of(",)\n"));
            if (name.find_first_of("/\\") != std::string_view::npos) return true;
        }
    }
    return false;
}

// Loops whose bodies hold read() of a file the input wrote, ln_solv() solved
// and unsolvable, nroot(), a for() or sigma() under an if() block, a goto out
// of such a block, and elements beside them, in for() and goto loops. Each
// is a whole statement.
constexpr std::string_view loop_pieces[] = {
    "for(i=0; i<9; i=i+1){ write(d.txt, \"%g,%g\\n\", i, i*i/7); }\n",
    "for(i=0; i<12; i=i+1){ x = read(d.txt, 2, i); s = s + x; }\n",
    "for(i=0; i<5; i=i+1){ c = c + 1; if(c > 2){ x = read(d.txt, 1, c*2); } s = s - x; }\n",
    "for(i=0; i<4; i=i+1){ ln_solv(x,y){ x + y = 3; x - y = 1; } c = c + i; }\n",
    "for(i=0; i<4; i=i+1){ c = c + i; ln_solv(x,y){ x + y = 3; 2*x + 2*y = 6; } }\n",
    "for(i=0; i<6; i=i+1){ nroot(2, z){ 1; -3; 2; } c = c + i; }\n",
    "for(i=0; i<6; i=i+1){ if(i > 2){ nroot(0, z){ 1; } } }\n",
    "for(i=0; i<20; i=i+1){ if(i%3 == 0){ for(j=0; j<i; j=j+1){ s = s + j; } } c = c + i; }\n",
    "for(i=0; i<20; i=i+1){ if(i > 4){ t = sigma(k, k=1, k<=i, +1, k/(i-8)); s = s + t; } }\n",
    "for(i=0; i<30; i=i+1){ if(i == 7){ x = read(d.txt, 2, 3); goto out; } c = c + 1; }\n",
    "for(j=0; j<3; j=j+1){ for(i=0; i<4; i=i+1){ if(i > j){ for(k=0; k<2; k=k+1){ s = s + k; "
    "} } } }\n",
    "i = 0;\nL1: i = i + 1;\nx = read(d.txt, 2, i);\nif(i % 2 == 0){ for(j=0; j<i; j=j+1){ s "
    "= s + j; } }\nif(i < 14) goto L1;\n",
    "i = 0;\nL1: i = i + 1;\nnroot(2, z){ 1; -3; 2; }\nif(i > 3){ t = sigma(k, k=1, k<=i, +1, "
    "k); goto out; }\ngoto L1;\n",
    "for(i=0; i<8; i=i+1){ a[i] = i; nroot(2, z){ 1; -3; 2; } s = s + a[i]*m[i%2][i%3]; }\n",
    "for(i=0; i<6; i=i+1){ a[i] = read(d.txt, 2, i); m[i][1] = sigma(k, k=0, k<=i, +1, a[k]); "
    "}\n",
    "out: s = s + c;\n",
};

// An input whose first byte is 0x80 to 0x87 is a list of choices: the
// script is made of the shapes of indexed names (matrices, several indexed
// names in one expression, Fibonacci, dot products, sigma() into or over
// elements) with the indices that matter (not integers, negative, past five
// and 18 digits, failing, without a value) and bounds past the batch store's
// limit; the first byte's low bits are the settings byte.
bool chooses_shapes(const uint8_t* data, size_t size) {
    return size > 1 && (data[0] & 0xF8) == 0x80;
}

std::string indexed_shapes(const uint8_t* data, size_t size) {
    static const char* const indices[] = {"i",   "j",   "i-1",      "i*0.5",  "-i",
                                          "i%3", "j%2", "i*100001", "i*1E18", "1/(i-3)",
                                          "q",   "i+j", "k",        "2-j",    "i*j"};
    static const char* const bounds[] = {"3", "7", "20", "130"};
    static const char* const shapes[] = {
        "for(i=0; i<@N; i=i+1){ for(j=0; j<4; j=j+1){ m[@I][@J] = i*10 + j; } }",
        "for(i=0; i<@N; i=i+1){ for(j=0; j<3; j=j+1){ s = s + m[@I][@J]*m[@J][@I]; } }",
        "for(i=0; i<@N; i=i+1){ a[@I] = i; b[@J] = 2*i + 1; }",
        "for(i=0; i<@N; i=i+1){ s = s + a[@I]*b[@J]; }",
        "for(i=0; i<@N; i=i+1){ c = s + a[@I] + b[@J]; }",
        "a[0] = 1; a[1] = 1;",
        "for(i=2; i<@N; i=i+1){ a[i] = a[i-1] + a[@I]; }",
        "for(i=0; i<@N; i=i+1){ b[@I] = sigma(k, k=0, k<3, +1, a[k]*m[k][@J]); }",
        "for(i=0; i<@N; i=i+1){ t = sigma(k, k=0, k<4, +1, a[@I]*a[k]); s = s + t; }",
        "t = sigma(k, k=0, k<@N, +1, k*a[@I]);",
        "for(i=0; i<@N; i=i+1){ m[@I][@J] = m[@I][@J] + 1; if(m[@I][@J] > 2) c = c + a[@J]; }",
        "for(i=0; i<@N; i=i+1){ q[i][@I][@J] = -a[@I] + POW(b[@J], 2); }",
        "s = m[1][2] + a[2]*b[1];",
        "m[01][2] = 5; a[05] = 3; m[2][-0] = 1;",
    };
    std::string text;
    size_t at = 1;
    auto next = [&] { return at < size ? data[at++] : 0; };
    while (at < size) {
        std::string shape = shapes[next() % std::size(shapes)];
        for (size_t p = shape.find('@'); p != std::string::npos; p = shape.find('@', p)) {
            const char what = shape[p + 1];
            const std::string piece = what == 'N' ? bounds[next() % std::size(bounds)]
                                                  : indices[next() % std::size(indices)];
            shape.replace(p, 2, piece);
            p += piece.size();
        }
        text += shape;
        text += '\n';
    }
    return text;
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

// libFuzzer's own mutations, and one in four times a loop piece put in at the
// start of a line (after the mode byte) of a script; a list of choices has no
// lines to put one in.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
    std::minstd_rand rng(seed);
    if (size == 0 || chooses_shapes(data, size) || rng() % 4 != 0)
        return LLVMFuzzerMutate(data, size, max_size);
    const std::string_view piece = loop_pieces[rng() % std::size(loop_pieces)];
    if (size + piece.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::vector<size_t> starts{1};
    for (size_t i = 1; i < size; ++i)
        if (data[i] == '\n') starts.push_back(i + 1);
    const size_t at = starts[rng() % starts.size()];
    std::memmove(data + at + piece.size(), data + at, size - at);
    std::memcpy(data + at, piece.data(), piece.size());
    return size + piece.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string made;
    if (chooses_shapes(data, size)) {
        made = static_cast<char>(data[0] & 0x07);
        made += indexed_shapes(data, size);
        data = reinterpret_cast<const uint8_t*>(made.data());
        size = made.size();
    }
    if (names_elsewhere(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    qv::testing::RunOutcome reference, planned;
    const bool a = run_once(data, size, false, reference);
    const bool b = run_once(data, size, true, planned);
    if (a && b && !(reference == planned)) {
        const size_t n = std::min(reference.state.size(), planned.state.size());
        size_t i = 0;
        while (i < n && reference.state[i] == planned.state[i])
            ++i;
        std::fprintf(stderr, "routes differ at %zu:\n  reference: %s\n  plans:     %s\n", i,
                     i < reference.state.size() ? reference.state[i].c_str() : "(end)",
                     i < planned.state.size() ? planned.state[i].c_str() : "(end)");
        std::abort();
    }
    return 0;
}
