// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/host.h"

namespace qv {

const char* buttons_name(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return "ok";
        case Buttons::OkCancel:
            return "okcancel";
        case Buttons::YesNo:
            return "yesno";
    }
    return "ok";
}

const char* answer_name(Answer a) {
    switch (a) {
        case Answer::Ok:
            return "ok";
        case Answer::Cancel:
            return "cancel";
        case Answer::Yes:
            return "yes";
        case Answer::No:
            return "no";
    }
    return "ok";
}

}  // namespace qv
