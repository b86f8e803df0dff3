// The synchronisation word: five mixed-case ASCII letters that the panel sends
// after the sync command byte and that the controller's answer must contain.
// It has to equal the value in the controller firmware, so it is kept here,
// in one place, for the panel and for the simulated controller alike.
#pragma once

namespace ctrl {
constexpr char kSyncWord[] = "TaVuM";
constexpr int kSyncWordLength = 5;
static_assert(sizeof(kSyncWord) == kSyncWordLength + 1, "the sync word has five letters");
}  // namespace ctrl
