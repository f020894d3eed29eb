#pragma once
// libsodium is set up once, on first use, by whoever needs it first.

#include <sodium.h>

namespace varnel::shell {

inline bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace varnel::shell
