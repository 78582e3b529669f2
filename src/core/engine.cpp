// SPDX-License-Identifier: GPL-3.0-or-later
// The Engine context, made with its host and the default settings.
#include "core/engine.h"

namespace qv {

Engine::Engine(Host& h) : host(h), settings(default_settings()) {}

}  // namespace qv
