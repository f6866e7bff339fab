#pragma once

// The expression field tells when it is full: at its largest length its tool tip and the
// description a screen reader hears say so, and a character typed into the full field
// shows that tool tip at once instead of vanishing without a word.

namespace tolvane {

namespace platform {
class TextBox;
}

// Watches `box` (whose maxLength() is the expression's largest length) for as long as it lives.
void tell_when_full(platform::TextBox& box);

}  // namespace tolvane
