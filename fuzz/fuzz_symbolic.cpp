// SPDX-License-Identifier: GPL-3.0-or-later
// Input: an expression data selection. It is expanded, cleaned of zeros and
// brought into normal form with Forming (the variables are the first names
// the dialog offers), and substituted with its own first expression.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/fake_host.h"
#include "symbolic/commands.h"
#include "symbolic/del0trm.h"
#include "symbolic/expand.h"

namespace {

struct FirstNames : qv::VariableDialog {
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>& c) override {
        return std::vector<std::string>(
            c.begin(), c.begin() + static_cast<long>(std::min<size_t>(c.size(), 2)));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    qv::testing::FakeHost host;
    qv::Engine e(host);
    host.answers.assign(3, qv::Answer::Ok);

    std::string t = text;
    qv::expand(e, t, 4096);
    t = text;
    qv::del0trm(e, t);

    FirstNames dialog;
    host.selection = text;
    qv::forming(e, dialog);
    qv::sq_copy(e);
    qv::subst(e, dialog);
    return 0;
}
