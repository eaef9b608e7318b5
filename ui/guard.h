#pragma once
// The one place where errors of a command end: every menu action, button and
// field exit runs its body through runGuarded, so no exception ever crosses
// the event loop and the program keeps running after a failed command.

#include "platform/messages.h"

#include <functional>

namespace kv::ui {

inline constexpr QLatin1StringView kErrorCaption{"Chyba"};

// Runs `body`; a KvError is shown with its text (message and file name), any
// other exception with what is known of it, each in a warning box captioned
// "Chyba". False when the body ended with an exception.
bool runGuarded(platform::Messages& messages, const std::function<void()>& body);

} // namespace kv::ui
